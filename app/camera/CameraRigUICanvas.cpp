/*
 * Switches one group's root and its per-mode variants on and off. The root and the variants are
 * independent, so hiding the root leaves each variant's own flag as it was. Empty references are
 * skipped throughout.
 */
#include "app/camera/CameraRigUICanvas.h"

#include "VantorelUtils/TransformExtensions.h"
#include "app/core/BuildSetup.h"

namespace app {

void CameraRigUICanvas::ActivateUI() {
    if (uiParent) uiParent->SetActive(true);
}

void CameraRigUICanvas::DeactivateUI() {
    if (uiParent) uiParent->SetActive(false);
}

void CameraRigUICanvas::DisableAllOverlayUI() {
    for (const auto& canvas : canvases)
        if (canvas) canvas->SetActive(false);
}

void CameraRigUICanvas::SetParent(engine::Transform* newParent) {
    if (!uiParent) return;
    uiParent->transform().SetParent(newParent);
    Vantorel::Utils::TransformExtensions::Identity(uiParent->transform());
}

bool CameraRigUICanvas::AnyCanvasesTurnedOn() const {
    // Each variant's own flag is tested, so a variant that is on still counts while its root is
    // hidden.
    for (const auto& canvas : canvases)
        if (canvas && canvas->activeSelf()) return true;
    return false;
}

void CameraRigUICanvas::ToggleBetweenCanvases() {
    for (const auto& canvas : canvases)
        if (canvas) canvas->SetActive(!canvas->activeSelf());
}

void CameraRigUICanvas::ToggleOverlayUI(bool enable) {
    // Clearing all variants first keeps the previous mode's variant from staying on beside the new
    // one.
    DisableAllOverlayUI();
    // The control mode doubles as the list index, so the order of the variants must match the
    // enum.
    const auto index = static_cast<std::size_t>(BuildSetup::Instance()->controlType());
    if (index >= canvases.size()) {
        engine::Log::Error("Interface group {} has no variant for control mode {}",
                           static_cast<int>(uiCanvasType),
                           ControlTypeName(BuildSetup::Instance()->controlType()));
        return;
    }
    if (canvases[index]) canvases[index]->SetActive(enable);
}

}  // namespace app
