/*
 * Exercises input from script entry to what game code reads. Most tests load or add entries on a
 * scripted input, step the engine frame by frame and compare the polled state or the commands
 * received with the frame in which each entry was due. Others check that bad scripts, entries and
 * device values are refused without disturbing what was already there. Frame numbers in entries
 * start at 1, so an entry for frame N takes effect in the Nth step of a test.
 */
#include "tests/support/EngineTest.h"

#include <limits>

using namespace engine;

namespace {

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, KeysAreDownHeldAndUpInTheirFrames) {
    // Down in frame 2 and up in frame 4 leave frame 3 as the one where the key is held without an
    // edge, which separates GetKey from GetKeyDown.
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
    // One pointer entry makes a whole tap: the press in its own frame and the release in the next.
    // The ended touch is still counted in that frame and disappears in the one after, so code that
    // polls once a frame sees both edges.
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
    // Entries can be due by frame or by time, mixed in one script. With steps of 0.02 s the text
    // due at 0.05 s is not reached after two steps (0.04 s) and arrives in the third (0.06 s).
    ASSERT_TRUE(script_.LoadText(R"({"events":[
        {"frame":1,"attitude":[0,90,0]},
        {"time":0.05,"text":"hi"},
        {"frame":2,"command":"capture","arg":"menu"}]})"));
    std::string command, arg;
    // The listener captures locals by reference, so it must not be called once the test body has
    // returned.
    script_.onCommand.Add(this, [&](const std::string& c, const std::string& a) {
        command = c;
        arg = a;
    });
    Step(0.02f);
    // A yaw of 90 degrees turns forward into right, which checks both the angle's unit and its
    // direction.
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
    // Events are numbered from 0 in messages: the first entry is valid and the second, event 1,
    // has the unknown key.
    EXPECT_FALSE(script_.LoadText(R"({"events":[{"frame":1,"key":"Escape"},{"frame":2,"key":"Nope"}]})", "demo.json"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "demo.json: event 1: unknown key name"));
    // Valid JSON, but the top level has to be an object holding the events.
    EXPECT_FALSE(script_.LoadText("[]"));
}

TEST_F(InputTest, ScriptEntriesOutsideTheRulesAreRefusedNamingTheEvent) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The values sit where a careless conversion would go wrong: 18446744073709551615 is the
    // largest unsigned 64-bit number, and 1e39 fits a double but not a float, while 1e38 beside it
    // fits both. 1e400 is too large even for a double, so the text is refused as a whole and no
    // event is named. For syntax errors the position is that of the unexpected character: in the
    // last case the closing brace is the 13th.
    const Case cases[] = {
        {R"({"events":[{"frame":0,"key":"Escape"}]})", "s.json: event 0: \"frame\" is a whole number from 1 to 216000"},
        {R"({"events":[{"frame":1000000000000,"key":"Escape"}]})", "event 0: \"frame\" is a whole number from 1"},
        {R"({"events":[{"frame":18446744073709551615,"key":"Escape"}]})", "event 0: \"frame\" is a whole number"},
        {R"({"events":[{"frame":2.5,"key":"Escape"}]})", "event 0: \"frame\" is a whole number"},
        {R"({"events":[{"frame":-3,"key":"Escape"}]})", "event 0: \"frame\" is a whole number"},
        {R"({"events":[{"time":1e300,"key":"Escape"}]})", "event 0: \"time\" is a number of seconds from 0 to 3600"},
        {R"({"events":[{"time":-1,"key":"Escape"}]})", "event 0: \"time\" is a number of seconds"},
        {R"({"events":[{"frame":1,"key":"Escape"},{"frame":2,"attitude":[0,1e39,0]}]})",
         "event 1: \"attitude\" is [x, y, z] in degrees, finite numbers"},
        {R"({"events":[{"frame":1,"pointer":[1e38,1e39]}]})", "event 0: \"pointer\" is [x, y], finite numbers"},
        {R"({"events":[{"frame":1,"pointer":[1e400,0]}]})", "s.json: a number is out of range"},
        {"{\"events\":[\n  {\"frame\":1,\n   \"key\":\"Escape\"\n  ]}", "s.json: JSON syntax error at line 4, column 3"},
        {"{\"events\": [}", "s.json: JSON syntax error at line 1, column 13"},
    };
    for (const Case& c : cases) {
        // A new script and a new capture for each case, so neither entries nor messages of an
        // earlier one can satisfy the checks.
        ScriptedInput script;
        LogCapture capture;
        EXPECT_FALSE(script.LoadText(c.script, "s.json")) << c.script;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error)) << c.script << "\n  got: "
                                                               << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
        // Loading is all or nothing: the attitude case has a valid event 0, and that one is not
        // kept either.
        EXPECT_EQ(script.size(), 0u);
    }
}

TEST_F(InputTest, EntriesAddedFromCodeWithNonFiniteValuesOrPastTheBoundsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture capture;
    ScriptedInput script;
    // A refused entry does not break the chain: the calls after it are still made, and each logs
    // its own refusal. The frame limit itself is 216000, so one more gives the 216001 in the
    // message.
    script.Attitude(3, {0, inf, 0}).Pointer(4, {nan, 1}).Key(ScriptedInput::kMaxFrame + 1, KeyCode::Escape);
    script.Add({.time = -0.5, .kind = ScriptedInput::Entry::Kind::Key, .key = KeyCode::Escape});
    script.Add({.time = 1e300, .kind = ScriptedInput::Entry::Kind::Key, .key = KeyCode::Escape});
    EXPECT_EQ(script.size(), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the attitude entry at frame 3 is refused: its attitude is not three finite numbers"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the pointer entry at frame 4 is refused"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the key entry at frame 216001 is refused: its frame is past"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the key entry at -0.5 s is refused"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is refused: its time is past the last allowed (3600 s)"));
}

TEST_F(InputTest, HeldTimelineMovesLaterEntriesOnByTheWait) {
    bool ready = false;
    std::vector<std::pair<std::uint64_t, std::string>> ran;  // engine frame, command
    script_.onCommand.Add(this, [&](const std::string& c, const std::string&) {
        ran.emplace_back(Time::frameCount(), c);
        // The hold starts from inside the command's own handler, in the middle of frame 2's
        // entries. The condition reads ready by reference, so setting it below releases the
        // timeline at the next frame's check; 100 is the limit in frames, far above what this test
        // needs.
        if (c == "wait") script_.Hold([&] { return ready; }, 100, "the door");
    });
    // "after" shares the holding frame, so it waits with "later".
    script_.Command(2, "wait").Command(2, "after").Command(4, "later").Add(
        {.time = 4.5 / 60.0, .kind = ScriptedInput::Entry::Kind::Command, .text = "timed"});
    Steps(10);  // held since frame 3
    EXPECT_TRUE(script_.holding());
    EXPECT_FALSE(script_.finished());
    ready = true;
    Steps(4);
    EXPECT_FALSE(script_.holding());
    EXPECT_EQ(script_.heldFrames(), 8u);  // frames 3 to 10 asked and found it not ready
    // The wait of 8 frames is added to what was still to come: "later" moves from frame 4 to 12.
    // "timed" is due at 4.5 frames, so first reached in frame 5, and moves to 13. The half frame
    // keeps it clear of rounding at a frame boundary.
    const std::vector<std::pair<std::uint64_t, std::string>> expected = {
        {2, "wait"}, {11, "after"}, {12, "later"}, {13, "timed"}};
    EXPECT_EQ(ran, expected);
    EXPECT_TRUE(script_.finished());
}

TEST_F(InputTest, HoldThatNeverEndsGivesUpAfterItsLimitAndTheTimelineGoesOn) {
    LogCapture capture;
    std::uint64_t laterAt = 0;
    script_.onCommand.Add(this, [&](const std::string& c, const std::string&) {
        // The condition never holds, so only the limit of 5 frames can end this wait. "later" then
        // runs at 2 + 5 = 7.
        if (c == "wait") script_.Hold([] { return false; }, 5, "a screen that never comes");
        if (c == "later") laterAt = Time::frameCount();
    });
    script_.Command(1, "wait").Command(2, "later");
    Steps(10);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "gave up waiting for a screen that never comes after 5 frames"));
    EXPECT_EQ(laterAt, 7u);  // frames 2 to 6 held, the seventh gives up: its entries are due then
    EXPECT_TRUE(script_.finished());
}

TEST_F(InputTest, DescriptionSaysWhereTheScriptEnds) {
    ScriptedInput script;
    EXPECT_EQ(script.Describe("s.json"), "Input script s.json: 0 entries, nothing to run");
    script.Key(30, KeyCode::Escape);
    EXPECT_EQ(script.Describe("s.json"), "Input script s.json: 1 entries, the last at frame 30");
    // Entries by frame and entries by time have no common scale until frame lengths are known, so
    // the description gives the last of each kind.
    script.Add({.time = 2.5, .kind = ScriptedInput::Entry::Kind::Text, .text = "a"});
    EXPECT_EQ(script.Describe("s.json"), "Input script s.json: 2 entries, the last at frame 30 and at 2.5 s");
}

TEST_F(InputTest, NonFiniteDeviceValuesAreIgnoredAndTheLastGoodOnesStay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    InputState& state = engine_->input();
    const Quaternion good = Math::Euler({0, 30, 0});
    // Good values go in first; otherwise the checks could not tell an ignored value from an
    // untouched default.
    state.SetAttitude(good);
    state.SetPointer({10, 20});
    state.SetScroll({0, 1});
    state.SetAxis("Horizontal", 0.5f);
    state.SetAttitude(Quaternion(nan, 0, 0, 1));
    // One bad component refuses the whole value: y stays 20 and does not become the finite 0 given
    // here.
    state.SetPointer({inf, 0});
    state.SetScroll({0, nan});
    state.SetAxis("Horizontal", nan);
    // There is no earlier position to fall back on, so the touch does not begin at all.
    state.BeginTouch(3, {nan, nan});
    EXPECT_TRUE(Math::ApproxEqual(state.attitude(), good));
    EXPECT_EQ(state.pointer(), Vector2(10, 20));
    EXPECT_EQ(state.scroll(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(state.Axis("Horizontal"), 0.5f);
    EXPECT_TRUE(state.touches().empty());
}

TEST_F(InputTest, OpenUrlIsRecorded) {
    // The space shows that the address is recorded as given, without percent-encoding.
    Application::OpenURL("https://example.org/a b");
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls()[0], "https://example.org/a b");
}

}  // namespace
