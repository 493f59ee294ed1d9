#pragma once
// A two-canvas thumbnail: looked at, it grows, turns half a turn and swaps its front canvas for
// its back one, where the preview plays once the player can play; looked away, it shrinks back
// and swaps the canvases again. The half turn stays: each later look turns it by another.
#include "app/gaze/GazeButton.h"
#include "app/tween/TransformTweeners.h"
#include "platform/engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/video.h"

#include <array>
#include <string>

namespace app {

class PreviousThumbnails : public GazeButton {
public:
    static constexpr const char* TWEEN_ID_SCALE = "scaleTween";
    static constexpr const char* TWEEN_ID_SCALE_BACK = "scaleTweenBack";
    static constexpr const char* TWEEN_ID_ROTATE = "rotateTween";
    static constexpr const char* TWEEN_ID_CANVAS_FLIP = "delayCanvasFlip";

    video::FileLocation thumbnailLocation = video::FileLocation::StreamingAssets;
    std::string thumbnailFolder;
    std::string thumbnailName;
    engine::Ref<ScaleTweener> thumbnailScaler;
    engine::Ref<RotationTweener> thumbnailRotater;
    float tweenTime = 0.4f;
    std::array<engine::Ref<engine::Canvas>, 2> thumbnailCanvases;  // front, back
    std::array<int, 2> storedCanvasOrders{};                         // taken when created
    engine::Ref<video::MediaPlayer> thumbnailMedia;
    engine::Ref<engine::Graphic> videoThumbnailMask;
    engine::RoutineHandle waitToPlayRoutine;
    engine::RoutineHandle waitToClearRoutine;
    bool isFlipped = false;

    std::string PreviewPath() const { return thumbnailFolder + "/" + thumbnailName; }

    void ReverseAnimation();
    // Swaps the canvases for the current side: soon after a flip, later after a flip back.
    void TweenSortCanvas();
    void SortCanvas();
    void StartWaitToPlay();
    void StopWaitToPlay();

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void ResetButton() override;
    void OnCreate() override;

private:
    engine::Routine WaitToPlay();
    engine::Routine UnloadAtEndOfFrame();
    void ResetCanvases();
    void ScaleTo(float scale, const char* id);
    void SetMaskAlpha(float alpha);
};

}  // namespace app
