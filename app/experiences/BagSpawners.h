#pragma once
// Plastic bags drifting into the habitat: a spawner that drops a bag at a random point of its
// box every 15 to 25 seconds, and a one-shot placeholder that becomes a random bag.
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

class SpawnObject : public engine::Component {
public:
    engine::Vector3 size{1, 1, 1};          // the spawn box, centred on the spawner
    std::vector<std::string> bagTemplates;  // template paths, one copied per spawn
    float spawnTimerMin = 15;
    float spawnTimerMax = 25;
    float driftSpeed = 2;  // how fast a bag drifts back, in the spawner's units per second

    // Copies a random template at a random point of the box, drifting, under the spawner.
    void SpawnBag();

    // The spawning starts on the first frame and again each time the spawner is shown after
    // a deactivation stopped it.
    void OnFirstFrame() override;
    void OnEnable() override;

private:
    engine::Routine SpawnRoutine();
    bool firstFrameDone_ = false;
};

class CreateRandom : public engine::Component {
public:
    std::vector<std::string> liGoSpawn;  // template paths

    void OnFirstFrame() override;
};

}  // namespace app
