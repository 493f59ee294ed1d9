/*
 * Stands in for a real player in tests of code that drives one. Calls through the player interface
 * only change plain fields, which a test can read afterwards or set beforehand to shape the
 * answers. Nothing advances by itself: time moves only when a seek or the test sets it, and the
 * calls here raise no events on their own. A test that expects a reaction to an event has to raise
 * it after putting the fields in the matching state.
 */
#pragma once
// A media player that plays nothing: it records what it is asked and raises the events a
// test tells it to.
#include "platform/video.h"

#include <string>
#include <vector>

namespace testing_support {

class FakeMediaPlayer : public video::MediaPlayer {
public:
    video::FileLocation location = video::FileLocation::StreamingAssets;
    std::string path;
    bool open = false;
    bool paused = true;
    bool canPlay = true;       // while open
    // Makes opening fail, to test how the caller copes with it.
    bool refuseOpen = false;
    float duration = 0.f;
    int closeCount = 0;
    int stopCount = 0;
    std::vector<float> seeks;  // every seek asked for, in order

    bool OpenVideoFromFile(video::FileLocation at, const std::string& file, bool autoStart) override {
        // A refused open returns before it touches anything, so the earlier location, path and
        // open state remain.
        if (refuseOpen) return false;
        location = at;
        path = file;
        open = true;
        // Opening does not reset the time or the recorded seeks, so a second video starts with the
        // values of the first.
        paused = !autoStart;
        return true;
    }
    void CloseVideo() override {
        // The path stays after closing; only ClearVideoPath empties it.
        open = false;
        ++closeCount;
    }
    bool IsVideoOpen() const override { return open; }
    video::FileLocation VideoLocation() const override { return location; }
    const std::string& VideoPath() const override { return path; }
    void ClearVideoPath() override { path.clear(); }

    void Play() override { paused = false; }
    void Pause() override { paused = true; }
    void Stop() override {
        // Stopping leaves the video open and the time where it was, so the count is what tells it
        // from a pause.
        paused = true;
        ++stopCount;
    }
    // A closed player can't play, whatever the test has set `canPlay` to.
    bool CanPlay() const override { return open && canPlay; }
    bool IsPaused() const override { return paused; }

    void Seek(float milliseconds) override {
        // Recorded even while no video is open, and without a check against the duration.
        seeks.push_back(milliseconds);
        time = milliseconds;
    }
    // Lands in the same list as an exact seek, so a test can't tell the two apart.
    void SeekFast(float milliseconds) override { Seek(milliseconds); }
    float CurrentTimeMs() const override { return time; }
    float DurationMs() const override { return duration; }
    // Moves the time as playback would, without adding to the recorded seeks.
    void SetCurrentTime(float milliseconds) { time = milliseconds; }

    void SetStereoPacking(video::StereoPacking packing) override { stereo = packing; }
    video::StereoPacking stereoPacking() const override { return stereo; }
    void SetAlphaPacking(video::AlphaPacking packing) override { alpha = packing; }
    video::AlphaPacking alphaPacking() const override { return alpha; }
    void SetLooping(bool on) override { loop = on; }
    bool looping() const override { return loop; }
    void SetVolume(float v) override { level = v; }
    float volume() const override { return level; }
    std::shared_ptr<engine::Texture2D> texture() const override { return nullptr; }
    const video::Captions& captions() const override { return captionsShown; }
    video::Captions captionsShown;

    // Lets a test trigger the base class's event from outside, with no change to the fields here.
    void Raise(video::MediaPlayerEvent event) { RaiseEvent(event); }

private:
    float time = 0.f;
    video::StereoPacking stereo = video::StereoPacking::None;
    video::AlphaPacking alpha = video::AlphaPacking::None;
    bool loop = false;
    float level = 1.f;
};

}  // namespace testing_support
