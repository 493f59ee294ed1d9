#pragma once
// A small scene that shows the interface kit end to end: buttons and toggles on an overlay
// canvas, with colour states, click animations, a submit button that needs a choice, and a
// typewriter label that reports each click.
namespace content {

inline constexpr const char* kKitDemoScene = "KitDemo";

// Registers the scene under kKitDemoScene.
void RegisterKitDemoScene();

}  // namespace content
