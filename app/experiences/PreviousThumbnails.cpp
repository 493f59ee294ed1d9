/*
 * Plays a preview on the back of a thumbnail while it is looked at. Focus opens the preview and
 * starts a routine that grows and turns the object at once, then waits for the player before it
 * schedules the canvas swap. Loss of focus stops that routine, shrinks the object and schedules
 * the swap back, which stops the video and resets the button. The delayed swap reads isFlipped
 * when it fires, not when it is scheduled, so the flag decides which side ends up showing.
 */
#include "app/experiences/PreviousThumbnails.h"

#include "VantorelUtils/Memory.h"
#include "platform/tween.h"

namespace app {

void PreviousThumbnails::OnCreate() {
    for (std::size_t i = 0; i < 2; ++i)
        if (thumbnailCanvases[i]) storedCanvasOrders[i] = thumbnailCanvases[i]->sortingOrder;
    ResetCanvases();
}

void PreviousThumbnails::ResetCanvases() {
    // A swap still pending would fire later and overwrite the front-side state set here.
    tween::Tweens::Shared().Kill(TWEEN_ID_CANVAS_FLIP);
    for (std::size_t i = 0; i < 2; ++i) {
        if (!thumbnailCanvases[i]) continue;
        thumbnailCanvases[i]->SetEnabled(i == 0);
        thumbnailCanvases[i]->sortingOrder = storedCanvasOrders[i];
    }
}

void PreviousThumbnails::OnFocusStart(engine::RaycastHit) {
    // A look that starts while either tweener is running is ignored. isFlipped keeps its value, so
    // the matching OnFocusEnd does nothing if it was false.
    if ((thumbnailScaler && thumbnailScaler->isPlaying()) || (thumbnailRotater && thumbnailRotater->isPlaying())) return;
    StartWaitToPlay();
    if (thumbnailMedia && thumbnailMedia->VideoPath() == PreviewPath()) {
        // The player still holds this preview when the user looks back before the delayed swap has
        // run. The pending unload and swap are cancelled, as they would stop the video that is
        // about to play.
        StopRoutine(waitToClearRoutine);
        tween::Tweens::Shared().Kill(TWEEN_ID_CANVAS_FLIP);
    } else if (thumbnailMedia) {
        thumbnailMedia->OpenVideoFromFile(thumbnailLocation, PreviewPath(), false);
    }
    isFlipped = true;
}

void PreviousThumbnails::OnFocusEnd(engine::RaycastHit) {
    if (!isFlipped) return;
    StopWaitToPlay();
    ReverseAnimation();
}

void PreviousThumbnails::StartWaitToPlay() {
    if (!IsRunning(waitToPlayRoutine)) waitToPlayRoutine = StartRoutine(WaitToPlay());
}

void PreviousThumbnails::StopWaitToPlay() { StopRoutine(waitToPlayRoutine); }

void PreviousThumbnails::ScaleTo(float scale, const char* id) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(id);
    if (!thumbnailScaler) return;
    engine::Ref<ScaleTweener> scaler = thumbnailScaler;
    tweens.To<engine::Vector3>([scaler] { return scaler->transform().localScale(); },
                               [scaler](const engine::Vector3& s) { scaler->transform().SetLocalScale(s); },
                               engine::Vector3(scale), tweenTime)
        .SetId(id)
        .SetTarget({scaler.get(), scaler});
}

engine::Routine PreviousThumbnails::WaitToPlay() {
    ScaleTo(1.2f, TWEEN_ID_SCALE);
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(TWEEN_ID_ROTATE);
    engine::Ref<PreviousThumbnails> self = this;
    tweens.To<engine::Quaternion>([self] { return self->transform().localRotation(); },
                                  [self](const engine::Quaternion& q) { self->transform().SetLocalRotation(q); },
                                  transform().localRotation() * engine::Math::Euler(0, 0, 180), tweenTime)
        .SetId(TWEEN_ID_ROTATE)
        .SetTarget({self.get(), self});
    // Polls once a frame. Until the player is ready the front canvas stays visible, and
    // StopWaitToPlay is what ends the wait if the user looks away first.
    for (;;) {
        if (thumbnailMedia && thumbnailMedia->CanPlay()) {
            TweenSortCanvas();
            SetMaskAlpha(1);
            thumbnailMedia->Play();
            waitToPlayRoutine = {};
            co_return;
        }
        co_await engine::EndOfFrame{};
    }
}

void PreviousThumbnails::ReverseAnimation() {
    // On the front side only the canvases need putting right. This branch also ends the loop from
    // SortCanvas through ResetButton back to here, which would otherwise keep scheduling swaps.
    if (!isFlipped) {
        ResetCanvases();
        return;
    }
    isFlipped = false;
    TweenSortCanvas();
    ScaleTo(1.f, TWEEN_ID_SCALE_BACK);
}

void PreviousThumbnails::TweenSortCanvas() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(TWEEN_ID_CANVAS_FLIP);
    engine::Ref<PreviousThumbnails> self = this;
    // With tweenTime at 0.4 the swap comes after 0.04 s for a flip and after 0.2 s, halfway
    // through the shrink, for a flip back.
    tweens.DelayedCall(tweenTime * (isFlipped ? 0.1f : 0.5f), [self] {
              if (self) self->SortCanvas();
          }).SetId(TWEEN_ID_CANVAS_FLIP);
}

void PreviousThumbnails::SortCanvas() {
    if (thumbnailCanvases[0]) thumbnailCanvases[0]->SetEnabled(!isFlipped);
    if (thumbnailCanvases[1]) thumbnailCanvases[1]->SetEnabled(isFlipped);
    if (isFlipped) {
        SetMaskAlpha(1);
        return;
    }
    if (thumbnailMedia) {
        thumbnailMedia->Stop();
        thumbnailMedia->Seek(0);
    }
    StopRoutine(waitToClearRoutine);
    if (sceneObject()->activeInHierarchy()) waitToClearRoutine = StartRoutine(UnloadAtEndOfFrame());
    ResetButton();
}

engine::Routine PreviousThumbnails::UnloadAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    waitToClearRoutine = {};
    if (thumbnailMedia) thumbnailMedia->OpenVideoFromFile(video::FileLocation::StreamingAssets, "", false);
    Vantorel::Utils::Memory::Clear();
}

// Called while flipped, this only schedules the swap back; SortCanvas then calls it again with
// isFlipped false, and that second pass resets the canvases.
void PreviousThumbnails::ResetButton() {
    if (thumbnailMedia) {
        thumbnailMedia->Stop();
        thumbnailMedia->OpenVideoFromFile(video::FileLocation::StreamingAssets, "", false);
        SetMaskAlpha(0);
    }
    tween::Tweens::Shared().Kill(TWEEN_ID_CANVAS_FLIP);
    ReverseAnimation();
    for (Tweener<engine::Vector3>* t : {static_cast<Tweener<engine::Vector3>*>(thumbnailScaler.get()),
                                        static_cast<Tweener<engine::Vector3>*>(thumbnailRotater.get())}) {
        if (!t) continue;
        t->StopTween();
        t->SetToBeginning();
    }
    StopWaitToPlay();
}

void PreviousThumbnails::SetMaskAlpha(float alpha) {
    if (videoThumbnailMask) videoThumbnailMask->color = engine::Color(1, 1, 1, alpha);
}

}  // namespace app
