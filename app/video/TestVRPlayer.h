#pragma once
// The developer test panel of the video experience: three quick taps on its hidden button show
// or hide it; it plays a typed address or a fixed test file.
#include "app/video/VRVideoPlayerManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/InputField.h"
#include "platform/video.h"

#include <string>

namespace app {

class TestVRPlayer : public engine::Component {
public:
    // The fixed test file, relative to the assets folder inside the installed app.
    static constexpr const char* FIXED_TEST_VIDEO = "Videos/TestVideo.mp4";

    engine::Ref<VRVideoPlayerManager> videoPlayer;
    engine::Ref<engine::InputField> inputField;
    video::FileLocation videoLocation = video::FileLocation::AbsolutePathOrUrl;
    std::string videoPath;
    video::StereoPacking stereoPacking = video::StereoPacking::None;
    video::AlphaPacking alphaPacking = video::AlphaPacking::None;
    float screenTapResetTime = 1.5f;
    int requiredScreenTaps = 3;
    int screenTaps = 0;
    engine::RoutineHandle tapsRoutine;
    engine::Ref<engine::SceneObject> testUIObject;
    engine::Ref<engine::SceneObject> testButtonON;
    engine::Ref<engine::SceneObject> testButtonOFF;

    void OnFirstFrame() override;

    void TestButtonTap();
    void PlayTestVideo();
    void PlayFixedTestVideo();

private:
    void ToggleTestUI();
    engine::Routine ResetTapsAfterDelay();
};

}  // namespace app
