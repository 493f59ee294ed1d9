/*
 * Looks up the caption for the player's current time after each frame and writes it to either the
 * flat label or the panel label, blanking the other. Without an open video the text is empty,
 * which also hides the panel. The panel then trails the camera by a smoothed step.
 */
#include "app/video/VideoCaptionsUI.h"

#include <cmath>

namespace app {

void VideoCaptionsUI::OnEnable() { Follow(true); }

void VideoCaptionsUI::OnAfterFrame() {
    std::string text = media && media->IsVideoOpen() ? media->captions().TextAt(media->CurrentTimeMs()) : std::string();
    const bool flat = experienceManager && experienceManager->UsingFlatVideo();
    if (flatCaption) flatCaption->text = flat ? text : std::string();
    if (panelCaption) panelCaption->text = flat ? std::string() : text;
    const bool panelShown = !flat && !text.empty();
    if (followPanel) {
        bool wasShown = followPanel->activeSelf();
        followPanel->SetActive(panelShown);
        // A panel that was hidden jumps straight into view; one already up glides, so it doesn't
        // sweep in from an old position.
        if (panelShown) Follow(!wasShown);
    }
}

void VideoCaptionsUI::Follow(bool snap) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !followPanel) return;
    const engine::Transform& view = camera->transform();
    engine::Vector3 target = view.position() + view.forward() * followDistance - view.up() * followDrop;
    engine::Quaternion facing = engine::Math::LookRotation(view.forward(), view.up());
    engine::Transform& panel = followPanel->transform();
    // The exponential keeps the catch-up speed independent of frame rate: at rate 3 and 1/60
    // second, t is about 0.049.
    float t = snap ? 1.f : 1.f - std::exp(-followRate * engine::Time::unscaledDeltaTime());
    panel.SetPosition(engine::Math::Lerp(panel.position(), target, t));
    panel.SetRotation(engine::Math::Slerp(panel.rotation(), facing, t));
}

}  // namespace app
