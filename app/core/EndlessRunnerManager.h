#pragma once
#include "app/core/ExperienceManager.h"

namespace app {

// The endless-runner controller: the minimal experience, shown while open.
class EndlessRunnerManager : public ExperienceManager {
public:
    void OpenExperience() override;
    void CloseExperience() override;
    void CleanupExperience() override;
};

}  // namespace app
