#pragma once
// The ears of the scene. Sound is heard only while an enabled listener exists; the master
// volume and the global pause apply to every source.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);  // 0..1
    static bool paused();
    static void SetPaused(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
