/*
 * Takes a photo from the user's viewpoint and reports how the save went. A press passes the
 * teleport and repeat checks, then the photo camera copies the current view and is handed to
 * ImageSaving, and only after that do the sound, the flash and onPhotoTaken follow. The result
 * arrives through a callback into Saved, which writes the status line.
 */
#include "app/experiences/ScreenshotManager.h"

#include "app/camera/CameraRig.h"
#include "app/experiences/ImageSaving.h"
#include "app/experiences/PhotoOPManager.h"
#include "platform/tween.h"

namespace app {
namespace {

engine::Camera* CurrentCamera() {
    return CameraRig::IsAvailable() ? CameraRig::Instance()->currentCamera.get() : nullptr;
}

}  // namespace

void ScreenshotManager::OnEnable() {
    if (screenshotButton) screenshotButton->onClick.Add(this, &ScreenshotManager::TakeScreenshot);
}

void ScreenshotManager::OnDisable() {
    if (screenshotButton) screenshotButton->onClick.Remove(this, &ScreenshotManager::TakeScreenshot);
}

void ScreenshotManager::OnFirstFrame() {
    // Remembers the mask the view starts with; TweenOverlay writes it back when the flash ends.
    // With no current camera the default, every layer, stays.
    if (engine::Camera* camera = CurrentCamera()) currentLayerMask = camera->cullingMask;
}

void ScreenshotManager::TakeScreenshot() {
    if ((manager && manager->IsTeleporting()) || takingScreenshot) return;
    ScreenshotInit();
    if (clickSource) clickSource->Play();
    TweenOverlay();
    onPhotoTaken.Invoke();
}

void ScreenshotManager::ScreenshotInit() {
    takingScreenshot = true;
    engine::Ref<ScreenshotManager> self(this);
    // The block is lifted by time alone, not by the save finishing, so a refused or failed save
    // cannot leave the shutter locked.
    tween::Tweens::Shared()
        .DelayedCall(kBlockSeconds, [self] {
            if (self) self->takingScreenshot = false;
        })
        .SetTarget({&takingScreenshot, self});
    if (!screenshotCamera) return;

    engine::SceneObject* cameraObject = screenshotCamera->sceneObject();
    cameraObject->SetActive(true);
    // The photo shows what the user sees.
    if (engine::Camera* view = CurrentCamera()) {
        cameraObject->transform().SetPosition(view->transform().position());
        cameraObject->transform().SetRotation(view->transform().rotation());
        screenshotCamera->fieldOfView = view->fieldOfView;
        screenshotCamera->nearClipPlane = view->nearClipPlane;
        screenshotCamera->farClipPlane = view->farClipPlane;
    }
    saveLocation = engine::Application::persistentDataPath() + "/StreamingAssets";
    const int width = engine::Screen::width(), height = engine::Screen::height();
    screenshotResolution = {static_cast<float>(width), static_cast<float>(height)};
    const platform::GalleryPermission permission = ImageSaving::SaveScreenshot(
        *screenshotCamera, width, height, fileExtention, saveLocation,
        [self](const platform::GallerySaveOutcome& outcome) {
            if (self) self->Saved(outcome);
        });
    // The camera is switched off as soon as the call returns, whatever the permission; the outcome
    // callback does not need it.
    if (screenshotCamera) screenshotCamera->sceneObject()->SetActive(false);
    if (permission != platform::GalleryPermission::Granted)
        ShowStatus("Photos can't be saved: access to your pictures was refused.");
}

void ScreenshotManager::Saved(const platform::GallerySaveOutcome& outcome) {
    // Only the folder's name is shown, not the full path: Pictures/Trip/a.png gives "Trip".
    if (outcome.saved) ShowStatus("Photo saved to " + outcome.path.parent_path().filename().string());
    else ShowStatus("The photo could not be saved: " + outcome.error);
}

void ScreenshotManager::ShowStatus(std::string text) {
    engine::Log::Info("{}", text);
    if (!statusLabel) return;
    statusLabel->text = std::move(text);
    engine::Ref<engine::Text> label = statusLabel;
    // The timer clears the label only if it still holds this text. A different message shown 2 s
    // later is therefore not wiped when the first one's 3 s run out.
    const std::string shown = label->text;
    tween::Tweens::Shared()
        .DelayedCall(kStatusSeconds, [label, shown] {
            if (label && label->text == shown) label->text.clear();
        })
        .SetTarget({label.get(), label});
}

void ScreenshotManager::TweenOverlay() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Ends an earlier flash first, so that two sequences do not both write the overlay's alpha.
    tweens.Kill(this, true);
    engine::Ref<engine::Image> overlay = screenShotOverlay;
    if (!overlay) return;
    auto alpha = [overlay](float to) {
        return tween::Tweens::Shared().To<float>(
            [overlay] { return overlay ? overlay->color.a : 0.f; },
            [overlay](const float& a) {
                if (overlay) overlay->color.a = a;
            },
            to, 0.25f);
    };
    overlay->color.a = 0;
    engine::Ref<ScreenshotManager> self(this);
    // The overlay fades in from 0 to 0.25 s, stays full until 0.35 s and is clear again at 0.6 s,
    // well within the 2 s block.
    tweens.NewSequence()
        .Insert(0, alpha(1))
        .Insert(0.35f, alpha(0))
        .SetId(this)
        .SetTarget({this, self})
        .OnComplete([self] {
            if (!self) return;
            if (engine::Camera* camera = CurrentCamera()) {
                camera->cullingMask |= 1u << engine::Layers::kUI;
                camera->cullingMask = self->currentLayerMask;
            }
        });
}

}  // namespace app
