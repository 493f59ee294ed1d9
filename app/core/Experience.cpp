/*
 * Turns enum values into fixed names for the log and the version label. The switches have no
 * default case, so a compiler that checks enum coverage can point out a missing name, while a
 * value outside the enum still ends at "Unknown".
 */
#include "app/core/Experience.h"

namespace app {

std::string_view ExperienceName(Experience experience) {
    switch (experience) {
        case Experience::None: return "None";
        case Experience::Menu: return "Menu";
        case Experience::Anatomy_Humpback: return "Anatomy_Humpback";
        case Experience::Natural_Habitat: return "Natural_Habitat";
        case Experience::Hungry_Hungry_Whale: return "Hungry_Hungry_Whale";
        case Experience::VRVideoPlayer: return "VRVideoPlayer";
        case Experience::PhotoOp: return "PhotoOp";
        case Experience::Anatomy_Shark: return "Anatomy_Shark";
        case Experience::Quiz: return "Quiz";
        case Experience::InitialUI: return "InitialUI";
    }
    return "Unknown";
}

std::string_view ControlTypeName(ExperienceControlType type) {
    // There is no unknown name here: whatever is not Goggles, even a value outside the enum, reads
    // as Phone.
    return type == ExperienceControlType::Goggles ? "Goggles" : "Phone";
}

std::string_view ReleaseTypeName(ReleaseType type) {
    switch (type) {
        case ReleaseType::None: return "None";
        case ReleaseType::Recording: return "Recording";
        case ReleaseType::Alpha: return "Alpha";
        case ReleaseType::Beta: return "Beta";
        case ReleaseType::Published: return "Published";
    }
    return "Unknown";
}

}  // namespace app
