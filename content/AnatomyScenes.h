#pragma once

namespace content {

inline constexpr const char* kHumpbackScene = "Anatomy_Humpback";
inline constexpr const char* kSharkScene = "Anatomy_Shark";

// The humpback and shark anatomy scenes.
void RegisterAnatomyScenes();

}  // namespace content
