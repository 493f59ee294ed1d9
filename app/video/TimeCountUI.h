#pragma once
// The time line of both control panels: current time and duration labels and a slider each,
// updated every frame while the video plays; dragging the Phone slider scrubs the video.
#include "app/video/VRVideoPlayerManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/video.h"

#include <string>

namespace app {

class TimeCountUI : public engine::Component {
public:
    engine::Ref<video::MediaPlayer> media;
    engine::Ref<VRVideoPlayerManager> experienceManager;
    engine::Ref<engine::Slider> vrSlider;
    engine::Ref<engine::Slider> phoneSlider;
    engine::Ref<engine::Text> vrCurrentTimeText;
    engine::Ref<engine::Text> vrDurationLabel;
    engine::Ref<engine::Text> phoneCurrentTimeText;
    engine::Ref<engine::Text> phoneDurationLabel;
    engine::RoutineHandle timerRoutine;
    float currentTime = 0;  // milliseconds
    bool isDragging = false;
    float duration = 0;     // milliseconds

    void OnEnable() override;
    void OnDisable() override;

    // Bound to the Phone slider's drag begin (true) and end (false).
    void ToggleDragging(bool newState);
    // Bound to the Phone slider's value change: seeks while dragging.
    void ScrubTimeline();
    void UpdateSlider(float milliseconds);
    // "mm:ss", or "hh:mm:ss" from one hour up.
    static std::string GetTimeString(float milliseconds);

private:
    void RegisterDelegates(bool add);
    void ResetTimeline();
    void StartTimer();
    void StopTimer();
    void Skip();
    void SeekToSlider();
    void SetCurrentLabels(const std::string& text);
    engine::Routine Timer();
};

}  // namespace app
