#pragma once
// Shows a media player's frames on a raw image, as large as fits inside the image's parent
// with the video's shape kept (centred; the parent's own colour shows around it).
#include "platform/engine.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/video.h"

namespace app {

class VideoImage : public engine::Component {
public:
    engine::Ref<video::MediaPlayer> mediaPlayer;
    engine::Ref<engine::RawImage> image;  // on this object when not set

    void OnCreate() override;
    void OnAfterFrame() override;
};

}  // namespace app
