/*
 * Follows the video's time into labels and sliders, and turns slider drags into seeks. Manager
 * events start and stop a routine that reads the player each frame; dragging suspends those reads
 * so the slider isn't moved under the finger. Enabling registers the events and resets the
 * display.
 */
#include "app/video/TimeCountUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace app {

std::string TimeCountUI::GetTimeString(float milliseconds) {
    // NaN, infinite and negative times read as zero, since converting a non-finite float to an
    // integer is undefined.
    if (!std::isfinite(milliseconds) || milliseconds < 0) milliseconds = 0;
    auto seconds = static_cast<long long>(std::floor(milliseconds)) / 1000;
    // 3725000 ms is 3725 s, giving 01:02:05; 65900 ms drops its fraction and gives 01:05.
    long long hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
    if (hours == 0) return fmt::format("{:02}:{:02}", minutes, secs);
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

void TimeCountUI::OnEnable() {
    RegisterDelegates(true);
    ResetTimeline();
}

void TimeCountUI::OnDisable() { RegisterDelegates(false); }

void TimeCountUI::RegisterDelegates(bool add) {
    if (!experienceManager) return;
    experienceManager->onVideoPlay.Register(add, this, &TimeCountUI::StartTimer);
    experienceManager->onVideoStopped.Register(add, this, &TimeCountUI::StopTimer);
    experienceManager->onVideoSkipped.Register(add, this, &TimeCountUI::Skip);
}

void TimeCountUI::ResetTimeline() {
    StopTimer();
    currentTime = 0;
    // Set without notifying, so the display's own updates don't reach ScrubTimeline.
    if (vrSlider) vrSlider->SetValueWithoutNotify(0);
    if (phoneSlider) phoneSlider->SetValueWithoutNotify(0);
    SetCurrentLabels("00:00");
}

void TimeCountUI::SetCurrentLabels(const std::string& text) {
    if (vrCurrentTimeText) vrCurrentTimeText->text = text;
    if (phoneCurrentTimeText) phoneCurrentTimeText->text = text;
}

void TimeCountUI::StartTimer() {
    duration = media ? media->DurationMs() : 0;
    std::string total = GetTimeString(duration);
    if (vrDurationLabel) vrDurationLabel->text = total;
    if (phoneDurationLabel) phoneDurationLabel->text = total;
    // The experience may announce a play twice; one timer is enough.
    StopTimer();
    timerRoutine = StartRoutine(Timer());
}

void TimeCountUI::StopTimer() {
    StopRoutine(timerRoutine);
    timerRoutine = {};
}

engine::Routine TimeCountUI::Timer() {
    for (;;) {
        // Waiting comes first, so the loop gives up the frame even when it skips the rest. It has
        // no exit of its own; StopTimer ends it.
        co_await engine::EndOfFrame{};
        if (isDragging || !media) continue;
        currentTime = std::max(media->CurrentTimeMs(), 0.f);
        UpdateSlider(currentTime);
        SetCurrentLabels(GetTimeString(currentTime));
    }
}

void TimeCountUI::UpdateSlider(float milliseconds) {
    // The negated tests also turn away NaN, and a zero duration never reaches the division.
    if (!(milliseconds > 0) || !(duration > 0)) return;
    float value = std::clamp(milliseconds / duration, 0.f, 1.f);
    if (vrSlider) vrSlider->SetValueWithoutNotify(value);
    if (phoneSlider) phoneSlider->SetValueWithoutNotify(value);
    SetCurrentLabels(GetTimeString(currentTime));
}

void TimeCountUI::Skip() {
    if (media) UpdateSlider(media->CurrentTimeMs());
}

void TimeCountUI::ToggleDragging(bool newState) {
    isDragging = newState;
    if (isDragging) SeekToSlider();
}

void TimeCountUI::ScrubTimeline() {
    if (isDragging) SeekToSlider();
}

void TimeCountUI::SeekToSlider() {
    if (!media || !phoneSlider) return;
    // Halfway along a 120000 ms video seeks to 60000 ms.
    currentTime = duration * phoneSlider->value();
    media->SeekFast(currentTime);
}

}  // namespace app
