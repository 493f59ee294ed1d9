#pragma once
#include "platform/engine.h"

namespace app {
class HabitatManager;
class TileGeneration;
}  // namespace app

namespace content {

inline constexpr const char* kHabitatScene = "Natural_Habitat";

// The habitat diorama's scene and its bag template.
void RegisterHabitatScene();

// Sliding floors, the habitat's and the endless runner's: `tile` (child `index` of the
// treadmill's tile list) joins the run of tiles `runFirst` to `runLast`, when it is in it; the
// treadmill on `floor` lays the children of `tiles` at the reference speed.
void JoinRun(engine::SceneObject* tile, int index, int runFirst, int runLast);
app::TileGeneration* AddTreadmill(engine::SceneObject* floor, engine::SceneObject* tiles, app::HabitatManager* settings);

}  // namespace content
