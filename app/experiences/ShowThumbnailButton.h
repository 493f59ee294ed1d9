#pragma once
// The preview that an open button pops up while it is looked at: opened without starting,
// shown and played once the player can play, unloaded when the gaze leaves.
#include "app/gaze/GazeButton.h"
#include "app/tween/TransformTweeners.h"
#include "platform/engine.h"
#include "platform/video.h"

#include <string>

namespace app {

class ShowThumbnailButton : public GazeButton {
public:
    video::FileLocation thumbnailLocation = video::FileLocation::StreamingAssets;
    std::string thumbnailFolder;
    std::string thumbnailName;  // the preview is thumbnailFolder + "/" + thumbnailName
    engine::Ref<ScaleTweener> thumbnailScaler;  // optional
    engine::Ref<video::MediaPlayer> thumbnailMedia;
    engine::Ref<engine::SceneObject> thumbnailVisual;
    engine::RoutineHandle waitToPlayRoutine;
    engine::RoutineHandle waitToClearRoutine;

    std::string PreviewPath() const { return thumbnailFolder + "/" + thumbnailName; }

    // Hides the preview and unloads it at the end of the frame.
    void DeactivateObject();
    void StartWaitToPlay();
    void StopWaitToPlay();

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void ResetButton() override;

private:
    engine::Routine WaitToPlay();
    engine::Routine ClearAtEndOfFrame();
};

}  // namespace app
