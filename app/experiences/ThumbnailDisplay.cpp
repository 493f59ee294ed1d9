/*
 * Runs the video side of a turning thumbnail. Focus starts WaitToPlay, which turns the thumbnail
 * over and polls each frame until the player can play. Losing or completing focus turns it back,
 * and the preview is stopped when that turn completes. TweenVisial adds the mask's fade to the
 * tweens of TweenFaces.
 */
#include "app/experiences/ThumbnailDisplay.h"

#include "VantorelUtils/Memory.h"

namespace app {

void ThumbnailDisplay::SetFilePath() { thumbnailFilePath = "Thumbnails/" + thumbnailName; }

void ThumbnailDisplay::OnFirstFrame() { SetFilePath(); }

void ThumbnailDisplay::LoadVideo() {
    // Rebuilt here too, so that a call before the first frame, or a thumbnailName changed after
    // it, still gets the matching path.
    SetFilePath();
    if (thumbnailMedia) thumbnailMedia->OpenVideoFromFile(thumbnailLocation, thumbnailFilePath, false);
}

void ThumbnailDisplay::UnloadVideo() {
    if (thumbnailMedia) thumbnailMedia->CloseVideo();
}

void ThumbnailDisplay::OnFocusStart(engine::RaycastHit) {
    if (!IsRunning(waitToPlayRoutine)) waitToPlayRoutine = StartRoutine(WaitToPlay());
    if (thumbnailMedia && thumbnailMedia->VideoPath() != thumbnailFilePath)
        thumbnailMedia->OpenVideoFromFile(thumbnailLocation, thumbnailFilePath, false);
}

void ThumbnailDisplay::OnFocusEnd(engine::RaycastHit) { TweenVisial(false); }
void ThumbnailDisplay::OnFocusComplete() { TweenVisial(false); }

engine::Routine ThumbnailDisplay::WaitToPlay() {
    TweenVisial(true);
    for (;;) {
        if (thumbnailMedia && thumbnailMedia->CanPlay()) {
            thumbnailMedia->Play();
            waitToPlayRoutine = {};
            co_return;
        }
        co_await engine::EndOfFrame{};
    }
}

void ThumbnailDisplay::TweenVisial(bool forward) {
    engine::Ref<ThumbnailDisplay> self = this;
    // TweenFaces has to come first: it kills the tweens under canvasFlipID and would end the
    // delayed fade set up below. It runs the callback on a backward turn only.
    TweenFaces(forward, 1.2f, [self] {
        if (!self) return;
        self->StopPreview();
        self->StopRoutine(self->waitToPlayRoutine);
    });
    if (!videoThumbnailMask) return;
    engine::Ref<engine::Graphic> mask = videoThumbnailMask;
    const float alpha = forward ? 1.f : 0.f;
    const float duration = tweenDuration;
    const tween::Ease ease = tweenEaseType;
    const std::string id = canvasFlipID;
    // The fade starts 0.1 s late, so with a tweenDuration of 0.4 it ends at about 0.5 s. Delay and
    // fade share one identifier, so a kill ends whichever is under way.
    tween::Tweens::Shared()
        .DelayedCall(0.1f,
                     [mask, alpha, duration, ease, id] {
                         if (!mask) return;
                         tween::Tweens::Shared()
                             .To<float>([mask] { return mask->color.a; },
                                        [mask](const float& a) { mask->color.a = a; }, alpha, duration)
                             .SetEase(ease)
                             .SetId(id)
                             .SetTarget({mask.get(), mask});
                     })
        .SetId(canvasFlipID);
}

void ThumbnailDisplay::StopPreview() {
    if (!thumbnailMedia) return;
    thumbnailMedia->Stop();
    thumbnailMedia->Seek(0);
    if (videoThumbnailMask) videoThumbnailMask->color = engine::Color(1, 1, 1, 0);
    thumbnailMedia->CloseVideo();
    // With the path cleared, the comparison in OnFocusStart finds a difference and the next look
    // opens the file again.
    thumbnailMedia->ClearVideoPath();
    Vantorel::Utils::Memory::Clear();
}

}  // namespace app
