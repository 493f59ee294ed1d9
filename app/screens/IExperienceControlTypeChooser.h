#pragma once
// What the menu experience offers the onboarding screens: starting the menu world in the
// control type the user chose.
#include "app/core/Experience.h"

namespace app {

class IExperienceControlTypeChooser {
public:
    virtual ~IExperienceControlTypeChooser() = default;
    virtual void ChooseExperienceControlType(ExperienceControlType controlType) = 0;
};

}  // namespace app
