#pragma once
// The gaze ray of Goggles mode. Every frame it casts from the centre of the active camera's view
// (or through the pointer) and tells the gaze buttons it reaches, nearest first up to the first
// object tagged as a blocker, that focus started, is held or ended. Several buttons can have
// focus at once.
#include "VantorelUtils/MonoSingleton.h"
#include "app/gaze/GazeButton.h"
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

class GazeInputManager : public Vantorel::Utils::MonoSingleton<GazeInputManager> {
public:
    float gazeDistance = 1000;
    bool mousePos = false;  // cast through the mouse or first touch instead of the view centre
    unsigned inputMask = engine::Layers::kEverything;
    std::string blockTag = "GazeBlocker";
    bool debugRay = false;  // logs each cast's ray in development builds

    engine::Ray ray;                   // the last cast's ray
    engine::RaycastHit singleHit{};    // never filled: what focus end receives
    std::vector<engine::RaycastHit> hits;  // the last cast's hits, nearest first
    std::vector<engine::Ref<GazeButton>> hitButtons;    // this frame's, cleared after it
    std::vector<engine::Ref<GazeButton>> focusButtons;  // buttons that have focus
    engine::Ref<engine::Camera> mainCamera;

    // False: nothing is cast and no button is called; focus stays as it was. Nothing here
    // resets it.
    bool AllowInput() const { return allowInput_; }
    void SetAllowInput(bool allow) { allowInput_ = allow; }

    void CameraSwitched(engine::Camera* camera);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void RegisterDelegates(bool add);
    void ProcessHits();
    bool HasFocus(const GazeButton* button) const;
    bool HitThisFrame(const GazeButton* button) const;

    bool allowInput_ = true;
    std::vector<engine::Ref<engine::SceneObject>> hitObjects_;  // of `hits`, reused every frame
};

}  // namespace app
