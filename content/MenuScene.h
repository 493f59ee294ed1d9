#pragma once
namespace content {

// The menu world ("Menu"): the cube target, the island world under its pivot, the experience
// button panels with their thumbnails, and the bubbles.
void RegisterMenuScene();

}  // namespace content
