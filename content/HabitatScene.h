#pragma once

namespace content {

inline constexpr const char* kHabitatScene = "Natural_Habitat";

// The habitat diorama's scene and its bag template.
void RegisterHabitatScene();

}  // namespace content
