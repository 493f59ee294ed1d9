#pragma once
// The video experience's scene: the sphere and the flat display fed by the player, the Phone
// overlay and the Goggles panel with their controls and time lines, the buffering indicators
// and labels, and the developer test panel.
namespace content {

inline constexpr const char* kVideoScene = "Video";

void RegisterVideoScene();

}  // namespace content
