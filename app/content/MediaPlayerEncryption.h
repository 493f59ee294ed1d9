#pragma once
// Keeps a video player's media folder plain while the player exists: decodes it when the
// player is created and encodes it again when the player goes away.
#include "platform/engine.h"
#include "platform/video.h"

#include <string>

namespace app {

class MediaPlayerEncryption : public engine::Component {
public:
    engine::Ref<video::MediaPlayer> media;  // the player on this object (found there when not set)
    std::string actualDirectory;            // the folder the player loads files from

    void OnCreate() override;
    void OnDestroy() override;

    // Closes the video once it has finished, and stops listening.
    void OnVideoEvent(video::MediaPlayer* mp, video::MediaPlayerEvent et, video::ErrorCode errorCode);
};

}  // namespace app
