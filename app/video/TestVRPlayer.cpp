/*
 * Toggles the test panel and sends test videos to the video manager. Taps are counted within a
 * window opened by the first one, and a full count flips the panel.
 */
#include "app/video/TestVRPlayer.h"

namespace app {

void TestVRPlayer::OnFirstFrame() { ToggleTestUI(); }

void TestVRPlayer::ToggleTestUI() {
    if (!testUIObject) return;
    bool shown = !testUIObject->activeSelf();
    testUIObject->SetActive(shown);
    if (testButtonON) testButtonON->SetActive(shown);
    if (testButtonOFF) testButtonOFF->SetActive(!shown);
}

void TestVRPlayer::TestButtonTap() {
    ++screenTaps;
    // Only the first tap starts the clock: with the defaults, taps at 0, 1 and 1.4 seconds toggle,
    // while one at 1.6 counts as a new first.
    if (screenTaps == 1) tapsRoutine = StartRoutine(ResetTapsAfterDelay());
    if (screenTaps < requiredScreenTaps) return;
    // Otherwise the old reset could cut short a new count.
    StopRoutine(tapsRoutine);
    screenTaps = 0;
    ToggleTestUI();
}

engine::Routine TestVRPlayer::ResetTapsAfterDelay() {
    co_await engine::Seconds{screenTapResetTime};
    screenTaps = 0;
    tapsRoutine = {};
}

void TestVRPlayer::PlayTestVideo() {
    if (!videoPlayer) return;
    std::string address = inputField ? inputField->text() : std::string();
    videoPlayer->SetVideo_URL(address);
    videoPlayer->SetVideoData(address, videoLocation, stereoPacking, alphaPacking);
    // SetVideoData blanks both labels, so the details come after it.
    videoPlayer->SetVideoDetails("TestVideo", "testLocation");
    videoPlayer->SetReturnExperience(Experience::Menu);
    videoPlayer->PlayOnlineVideo();
}

void TestVRPlayer::PlayFixedTestVideo() {
    if (!videoPlayer) return;
    videoPlayer->SetVideoData(FIXED_TEST_VIDEO, video::FileLocation::AppPackage, stereoPacking, alphaPacking);
    videoPlayer->SetVideoDetails("TestVideo", "testLocation");
    videoPlayer->SetReturnExperience(Experience::Menu);
    videoPlayer->OpenExperience();
}

}  // namespace app
