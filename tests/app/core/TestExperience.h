#pragma once
// An experience controller for tests: counts its opens and closes, and can hold its close
// until told to finish (as a controller with a closing animation does).
#include "app/core/ExperienceManager.h"

#include <string>
#include <vector>

namespace app_test {

class TestExperience : public app::ExperienceManager {
public:
    bool holdClose = false;
    int opens = 0;
    int closes = 0;

    void OpenExperience() override {
        ++opens;
        ExperienceManager::OpenExperience();
    }
    void CloseExperience() override {
        ++closes;
        if (!holdClose) ExperienceManager::CloseExperience();
    }
    void FinishClose() { ExperienceManager::CloseExperience(); }
};

}  // namespace app_test
