#pragma once
// The shutter of the photo opportunity: renders the photo camera, stores the picture in the
// gallery, plays the shutter sound and flashes the screen. At most one photo every 2 seconds,
// and none just after a teleport. How the save went is shown in the status line.
#include "platform/engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/gallery.h"

#include <string>

namespace app {

class PhotoOPManager;

class ScreenshotManager : public engine::Component {
public:
    static inline std::string fileExtention = "png";
    // Width and height of the last capture.
    static inline engine::Vector2 screenshotResolution{0, 0};
    static constexpr float kBlockSeconds = 2.f;
    static constexpr float kStatusSeconds = 3.f;

    engine::Event<> onPhotoTaken;

    engine::Ref<PhotoOPManager> manager;
    engine::Ref<engine::Image> screenShotOverlay;
    engine::Ref<engine::AudioSource> clickSource;
    engine::Ref<engine::Button> screenshotButton;
    engine::Ref<engine::Camera> screenshotCamera;  // its object is active only while capturing
    engine::Ref<engine::Text> statusLabel;         // optional: how the last save went
    std::string saveLocation;
    unsigned currentLayerMask = engine::Layers::kEverything;
    bool takingScreenshot = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void TakeScreenshot();

private:
    void ScreenshotInit();
    void TweenOverlay();
    void ShowStatus(std::string text);
    void Saved(const platform::GallerySaveOutcome& outcome);
};

}  // namespace app
