#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, KeysAreDownHeldAndUpInTheirFrames) {
    script_.Key(2, KeyCode::Escape, ScriptedInput::Entry::Action::Down).Key(4, KeyCode::Escape, ScriptedInput::Entry::Action::Up);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TapTouchesBeginThenEndNextFrame) {
    script_.Pointer(1, {100, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptFileDrivesAttitudeTextAndCommands) {
    ASSERT_TRUE(script_.LoadText(R"({"events":[
        {"frame":1,"attitude":[0,90,0]},
        {"time":0.05,"text":"hi"},
        {"frame":2,"command":"capture","arg":"menu"}]})"));
    std::string command, arg;
    script_.onCommand.Add(this, [&](const std::string& c, const std::string& a) {
        command = c;
        arg = a;
    });
    Step(0.02f);
    EXPECT_TRUE(Math::ApproxEqual(Input::gyroAttitude() * Vec3::forward, Vec3::right));
    Step(0.02f);
    EXPECT_EQ(command, "capture");
    EXPECT_EQ(arg, "menu");
    Step(0.02f);
    EXPECT_EQ(Input::inputString(), "hi");
    EXPECT_TRUE(script_.finished());
}

TEST_F(InputTest, MalformedScriptNamesTheEntry) {
    LogCapture capture;
    EXPECT_FALSE(script_.LoadText(R"({"events":[{"frame":1,"key":"Escape"},{"frame":2,"key":"Nope"}]})", "demo.json"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "demo.json: event 1: unknown key name"));
    EXPECT_FALSE(script_.LoadText("[]"));
}

TEST_F(InputTest, OpenUrlIsRecorded) {
    Application::OpenURL("https://example.org/a b");
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls()[0], "https://example.org/a b");
}

}  // namespace
