#pragma once
// The experiences, the control modes and the release kinds, with their names for the log and
// the version label.
#include <string_view>

namespace app {

enum class Experience : int {
    None = 0,
    Menu = 1,
    Anatomy_Humpback = 2,
    Natural_Habitat = 3,
    Hungry_Hungry_Whale = 4,
    VRVideoPlayer = 5,
    PhotoOp = 6,
    Anatomy_Shark = 7,
    Quiz = 8,
    InitialUI = 9,
};

// Phone: a window into the scene, gyroscope and touch. Goggles: stereo viewer, gaze selection.
enum class ExperienceControlType : int { Phone = 0, Goggles = 1 };

enum class ReleaseType : int { None = 0, Recording = 1, Alpha = 2, Beta = 3, Published = 4 };

std::string_view ExperienceName(Experience experience);
std::string_view ControlTypeName(ExperienceControlType type);
std::string_view ReleaseTypeName(ReleaseType type);

}  // namespace app
