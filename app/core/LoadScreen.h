#pragma once
#include "platform/engine.h"
#include "platform/engine/render/MeshRenderer.h"

namespace app {

// The loading screen's fade: its material's "_Opacity" is 1 when shown and, after two seconds,
// fades to 0 over one.
class LoadScreen : public engine::Component {
public:
    static constexpr const char* kOpacityProperty = "_Opacity";
    static constexpr float kHoldSeconds = 2.f;
    static constexpr float kFadeSeconds = 1.f;

    engine::Ref<engine::MeshRenderer> meshRenderer;
    int materialIndex = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetOpacity(float value);
    float Opacity() const;
};

}  // namespace app
