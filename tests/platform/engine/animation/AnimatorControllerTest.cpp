/*
 * Checks that an animator controller described in JSON behaves as written when played, and that a
 * definition with a mistake is refused with an error that points at it. The fixture makes a
 * temporary folder the content root, so each test first writes an asset there and then loads it by
 * its path without folder prefix or extension. A loaded controller is given to an animator and
 * driven by triggers and simulated time. A refused one shows up as an empty result plus captured
 * log messages.
 */
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"

#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class AnimatorControllerTest : public testing_support::EngineTest {
protected:
    engine::EngineConfig Config() override {
        auto c = EngineTest::Config();
        c.contentPath = content_.path();
        return c;
    }
    // The path is relative to Resources and has no extension. Only the Animators folder is
    // created, so an asset anywhere else needs its folder made first. The temporary stream closes
    // at the end of the statement, so the text is on disk before a Load that follows, and writing
    // the same path again replaces the old content.
    void WriteAsset(const std::string& path, const std::string& json) {
        std::filesystem::create_directories(content_.path() + "/Resources/Animators");
        std::ofstream(content_.path() + "/Resources/" + path + ".json") << json;
    }

    testing_support::TempFolder content_;
};

// Turn On leads from Button Idle Off to Grow, which leaves by itself for Button Idle On. The exit
// time is a fraction of the state's length, so 1 means after 0.25 s, the same moment at which the
// Grown event is due. Turn Off works from whichever state is current.
const char* kButtonAnimator = R"({
  "parameters": [{"name": "Turn On", "type": "Trigger"}, {"name": "Turn Off", "type": "Trigger"}],
  "layers": [{"defaultState": "Button Idle Off",
    "states": [
      {"name": "Button Idle On", "length": 1, "loop": true},
      {"name": "Button Idle Off", "length": 1, "loop": true},
      {"name": "Grow", "length": 0.25,
       "tracks": [{"type": "Transform", "property": "localScale", "keys": [[0, 1, 1, 1], [0.25, 1.5, 1.5, 1.5]]}],
       "events": [{"time": 0.25, "function": "Grown", "stringParameter": "big"}]}],
    "transitions": [
      {"from": "Button Idle Off", "to": "Grow", "conditions": [{"parameter": "Turn On", "mode": "If"}]},
      {"from": "Grow", "to": "Button Idle On", "hasExitTime": true, "exitTime": 1},
      {"anyState": true, "to": "Button Idle Off", "conditions": [{"parameter": "Turn Off"}]}]}]
})";

TEST_F(AnimatorControllerTest, JsonAssetPlaysLikeItsDefinitionSays) {
    WriteAsset("Animators/Button", kButtonAnimator);
    auto controller = AnimatorController::Load("Animators/Button");
    ASSERT_TRUE(controller);
    Animator* animator = SceneObject::Create("button")->AddComponent<Animator>();
    animator->SetController(controller);
    std::string grown;
    animator->BindEvent("Grown", [&](const AnimationEvent& e) { grown = e.stringParameter; });
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Button Idle Off"));
    animator->SetTrigger("Turn On");
    // 0.3 s is longer than Grow's 0.25 s, so this one call covers the trigger's transition, the
    // event on the last key and the exit to Button Idle On.
    Advance(0.3f);
    EXPECT_EQ(grown, "big");
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Button Idle On"));
    // Button Idle On has no tracks, so the scale stays where Grow's last key left it.
    EXPECT_NEAR(animator->transform().localScale().x, 1.5f, 1e-5f);
    animator->SetTrigger("Turn Off");
    Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Button Idle Off"));
}

TEST_F(AnimatorControllerTest, FaultyDefinitionGivesNothingAndAnErrorNamingFileAndField) {
    struct Case {
        const char* json;
        const char* field;
        const char* reason = "";
    };
    // Each definition carries one mistake, and the path beside it is where the error must point,
    // with indices counted from 0. For example, a localScale key needs a time and three values, so
    // [0, 1] is too short, and 1e39 is beyond the largest 32-bit float, about 3.4e38.
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})",
         "layers[0].transitions[0].to"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "layers[0].states[0].length"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"type": "Transform", "property": "size", "keys": [[0, 1]]}]}]}]})",
         "layers[0].states[0].tracks[0].property"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"type": "Transform", "property": "localScale", "keys": [[0, 1]]}]}]}]})",
         "layers[0].states[0].tracks[0].keys[0]"},
        {R"({"parameters": [{"name": "n", "type": "Int"}], "layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "n", "mode": "If"}]}]}]})",
         "layers[0].transitions[0].conditions[0].mode"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
         "layers[0].transitions[0].conditions"},
        {R"({"parameters": [{"name": "p", "type": "Colour"}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters[0].type"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 2, "function": "f"}]}]}]})",
         "layers[0].states[0].events[0].time"},
        {R"({"layers": [{"states": [{"name": "A", "length": "long"}]}]})", "layers[0].states[0].length"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B", "length": 1e39}]}]})", "layers[0].states[1].length",
         "out of range for a 32-bit float"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"function": "f", "intParameter": 2.5}]}]}]})",
         "layers[0].states[0].events[0].intParameter", "expected a whole number"},
        {R"({"layers": []})", "layers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        WriteAsset("Animators/Faulty", c.json);
        // All cases share one asset name, so what the previous case may have left loaded is
        // dropped before the rewritten file is read.
        Resources::UnloadUnusedAssets();
        Step();
        LogCapture log;
        EXPECT_FALSE(AnimatorController::Load("Animators/Faulty"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Faulty.json"));
        // The quotes make the match cover the whole path: an error about 'layers[0].states' would
        // not pass for 'layers'.
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("'") + c.field + "'"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
    }
    LogCapture log;
    EXPECT_FALSE(AnimatorController::Load("Animators/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
}

}  // namespace
