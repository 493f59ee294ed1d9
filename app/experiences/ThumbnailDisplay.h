#pragma once
// The thumbnail of a menu experience button: looked at, it grows, turns over to its video face
// and plays its short preview as soon as the player can; looked away, it turns back and closes
// the preview.
#include "app/experiences/TurningThumbnail.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/video.h"

namespace app {

class ThumbnailDisplay : public TurningThumbnail {
public:
    video::FileLocation thumbnailLocation = video::FileLocation::StreamingAssets;
    engine::Ref<video::MediaPlayer> thumbnailMedia;
    engine::Ref<engine::Graphic> videoThumbnailMask;  // shows the preview; its alpha fades
    engine::RoutineHandle waitToPlayRoutine;
    std::string thumbnailFilePath;  // "Thumbnails/" + thumbnailName

    void LoadVideo();
    void UnloadVideo();
    // Forward: grow and turn to the video face; backward: back to the picture face, then stop
    // the preview.
    void TweenVisial(bool forward);

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void OnFirstFrame() override;

private:
    engine::Routine WaitToPlay();
    void StopPreview();
    void SetFilePath();
};

}  // namespace app
