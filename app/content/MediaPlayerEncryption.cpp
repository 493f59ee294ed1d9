/*
 * Ties the plain state of a media folder to a component's lifetime. Creation takes the folder from
 * the player's video location and decodes it, a finished video is closed on the player's event,
 * and destruction encodes the folder kept in actualDirectory.
 */
#include "app/content/MediaPlayerEncryption.h"

#include "app/content/VantorelEncryption.h"

namespace app {

void MediaPlayerEncryption::OnCreate() {
    if (!media) media = GetComponent<video::MediaPlayer>();
    if (!media) {
        engine::Log::Error("{}: MediaPlayerEncryption has no media player.", objectName());
        return;
    }
    media->Events().Add(this, &MediaPlayerEncryption::OnVideoEvent);
    actualDirectory = video::BaseFolder(media->VideoLocation());
    VantorelEncryption* encryption = VantorelEncryption::Instance();
    encryption->GetEncryptionData(actualDirectory);
    encryption->Decrypt(actualDirectory);
}

void MediaPlayerEncryption::OnVideoEvent(video::MediaPlayer*, video::MediaPlayerEvent et, video::ErrorCode) {
    if (et != video::MediaPlayerEvent::FinishedPlaying || !media) return;
    media->Events().Clear();
    media->CloseVideo();
}

void MediaPlayerEncryption::OnDestroy() {
    if (media) {
        media->Events().Clear();
        if (media->IsVideoOpen()) media->CloseVideo();
    }
    // The video is closed above first, so that the files are not encoded under an open video.
    if (VantorelEncryption::IsAvailable()) VantorelEncryption::Instance()->Encrypt(actualDirectory);
}

}  // namespace app
