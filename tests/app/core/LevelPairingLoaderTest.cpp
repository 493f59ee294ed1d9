/*
 * Checks how a level name is turned into a pairing, a JSON file listing scenes, and how those
 * scenes are loaded over several frames. The fixture registers small scenes, writes pairing files
 * into a temporary content folder and starts the engine on it. The loader keeps its queue,
 * listeners and load screens in static state, so tests drive it through static calls, then step
 * frames and look at which scenes are in. Load screens, handlers and the finish listener append to
 * one shared event list, which lets a test check the order between them. A load runs its
 * completion callback first and sends the finished notifications a frame later.
 */
#include "app/core/IPairingLoadedHandler.h"
#include "app/core/LevelPairingLoader.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <functional>

using namespace engine;
using app::ILoadScreen;
using app::IPairingLoadedHandler;
using app::LevelPairing;
using app::LevelPairingLoader;

namespace {

// One list for all sources, so that their relative order can be compared. SetUp clears it, since
// globals outlive a single test.
std::vector<std::string> g_events;
// Counts how often LoaderBase is built, which tells a base scene that was kept (1) from one that
// was loaded again (2). Checking that the scene is loaded could not show the difference.
int g_baseBuilds = 0;

class Handler : public Component, public IPairingLoadedHandler {
public:
    void OnPairingLoaded(const LevelPairing& level) override { g_events.push_back("handler:" + level.name); }
};

class TestLoadScreen : public Component, public ILoadScreen {
public:
    float delay = 0.f;
    float GetRequiredDelay() override { return delay; }
    void Show() override { g_events.push_back("show"); }
    void Hide() override { g_events.push_back("hide"); }
};

class LevelPairingLoaderTest : public testing_support::EngineTest {
protected:
    // Reads content_ and editor_ at the time it is called, so a test can change editor_ and
    // restart the engine to get the new setting.
    EngineConfig Config() override {
        auto c = EngineTest::Config();
        c.contentPath = content_.path();
        c.editor = editor_;
        return c;
    }
    void SetUp() override {
        g_events.clear();
        g_baseBuilds = 0;
        SceneManager::RegisterScene("LoaderBase", [](Scene&) {
            ++g_baseBuilds;
            SceneObject::Create("base");
        });
        SceneManager::RegisterScene("LoaderLone", [](Scene&) { SceneObject::Create("lone"); });
        // The lambda captures name by value because it runs long after the loop variable is gone.
        for (const char* name : {"LoaderA", "LoaderB", "LoaderC"})
            SceneManager::RegisterScene(name, [name](Scene&) { SceneObject::Create(std::string(name) + "-root"); });
        // Written before the engine starts, so the pairings are on disk for the first lookup.
        WritePairings();
        EngineTest::SetUp();
        LevelPairingLoader::onLoadFinished().Add(this, [] { g_events.push_back("finished"); });
    }
    // The listener and the load screen list are static and would carry over into the next test.
    // The list holds plain pointers to components, so it is emptied before the engine that owns
    // them is torn down.
    void TearDown() override {
        LevelPairingLoader::onLoadFinished().Remove(this);
        LevelPairingLoader::loadScreens().clear();
        EngineTest::TearDown();
    }
    void WritePairings() {
        std::filesystem::create_directories(content_.path() + "/Resources/Scenes/Editor");
        // The base scene is listed with a folder prefix here and without one in the other
        // pairings. Both forms have to lead to the scene registered as LoaderBase.
        Write("LoaderBase", R"({"scenes": ["Scenes/LoaderBase", "LoaderA", "LoaderB"]})");
        Write("Fresh", R"({"scenes": ["LoaderBase", "LoaderA"], "freshLoad": true})");
        Write("Second", R"({"scenes": ["LoaderBase", "LoaderB"]})");
        Write("Third", R"({"scenes": ["LoaderBase", "LoaderC"]})");
        Write("Default", R"({"scenes": ["LoaderBase"]})");
        Write("Editor/EditorOnly", R"({"scenes": ["LoaderBase", "LoaderC"]})");
    }
    void Write(const std::string& pairing, const std::string& json) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so it is complete when Write returns. Opening it this way also replaces
        // earlier contents.
        std::ofstream(content_.path() + "/Resources/Scenes/" + pairing + ".json") << json;
    }
    void LoadFirstScene(const char* name) {
        SceneManager::LoadScene(name);
        // LoadScene only requests the scene; the step brings it in.
        Step();
    }
    static bool Loaded(std::string_view scene) { return LevelPairingLoader::SceneIsLoaded(scene); }
    // Steps until the loader is idle; returns the frames it took.
    int StepUntilIdle() {
        int frames = 0;
        // The limit of 100 frames lets a load that never ends fail in the test's later checks
        // instead of hanging the run.
        while (LevelPairingLoader::isAsyncLoading() && frames < 100) {
            Step();
            ++frames;
        }
        return frames;
    }

    testing_support::TempFolder content_;
    // Takes effect only when Config runs again, so changing it calls for RestartEngine.
    bool editor_ = false;
};

TEST_F(LevelPairingLoaderTest, ParseSceneArgsSplitsOffExtraArguments) {
    struct Case {
        std::string name;
        std::string pairing;
        std::vector<std::string> args;
    };
    // The text before the first semicolon is the pairing and the rest are arguments. "Menu" gives
    // no arguments, but "Menu;" gives one empty argument, and ";x" gives an empty pairing name.
    // The arguments are stored statically and replaced by each parse, so nothing from the case
    // before may show up.
    for (const Case& c : {Case{"Menu;a;b", "Menu", {"a", "b"}}, Case{"Menu", "Menu", {}}, Case{"Menu;", "Menu", {""}},
                          Case{";x", "", {"x"}}}) {
        EXPECT_EQ(LevelPairingLoader::ParseSceneArgs(c.name), c.pairing) << c.name;
        EXPECT_EQ(LevelPairingLoader::sceneArgs(), c.args) << c.name;
    }
}

TEST_F(LevelPairingLoaderTest, StartupKeepsTheBaseSceneAndLoadsTheRestInTheBackground) {
    LoadFirstScene("LoaderBase");
    LogCapture capture;
    LevelPairingLoader::OnRuntimeMethodLoad();
    EXPECT_TRUE(capture.Contains("LoadLevel: LoaderBase called. Async = True"));
    EXPECT_TRUE(LevelPairingLoader::isAsyncLoading());
    EXPECT_EQ(LevelPairingLoader::loadedLevelName(), "LoaderBase");
    ASSERT_NE(SceneObject::Find("LevelPairingLoader"), nullptr);
    // The loader's object has to be persistent, or the scene unloads it carries out would destroy
    // it halfway through a load.
    EXPECT_TRUE(SceneObject::Find("LevelPairingLoader")->scene()->isPersistent());

    Step();  // the load screens' delay (none): one frame
    Step();  // the other scenes and unused assets unload
    EXPECT_FALSE(Loaded("LoaderA"));
    Step();  // LoaderA comes in
    EXPECT_TRUE(Loaded("LoaderA"));
    EXPECT_FALSE(Loaded("LoaderB"));
    Step();  // LoaderB
    EXPECT_TRUE(Loaded("LoaderB"));
    EXPECT_FALSE(LevelPairingLoader::isAsyncLoading());
    // The loader already counts as idle here, yet the finished event comes one frame later. Code
    // that waits on isAsyncLoading therefore gets ahead of the listeners.
    EXPECT_TRUE(g_events.empty());
    Step();
    EXPECT_EQ(g_events, std::vector<std::string>{"finished"});
    // Still one build, so the base scene that was already running was kept and only the other two
    // were added.
    EXPECT_EQ(g_baseBuilds, 1);
    // LoaderBase, LoaderA and LoaderB. The persistent scene that holds the loader is not part of
    // the count.
    EXPECT_EQ(SceneManager::sceneCount(), 3);

    // The entry runs once per run.
    LevelPairingLoader::OnRuntimeMethodLoad();
    EXPECT_FALSE(LevelPairingLoader::isAsyncLoading());
}

TEST_F(LevelPairingLoaderTest, StartupWithoutAPairingForTheFirstSceneUsesTheDefaultOne) {
    LoadFirstScene("LoaderLone");
    LevelPairingLoader::OnRuntimeMethodLoad();
    // There is no pairing file for LoaderLone, so the name comes from Default.json, whose entry is
    // LoaderBase.
    EXPECT_EQ(LevelPairingLoader::loadedLevelName(), "LoaderBase");
    StepUntilIdle();
    EXPECT_TRUE(Loaded("LoaderBase"));
    EXPECT_TRUE(Loaded("LoaderB"));
    EXPECT_FALSE(Loaded("LoaderLone"));  // the base scene was not loaded, so it replaced everything
}

TEST_F(LevelPairingLoaderTest, StartupWithoutAUsablePairingSaysWhatIsWrongOnce) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // These are compared as beginnings of the logged lines, so a case can leave out the
        // parser's own wording.
        std::vector<std::string> errors;  // every error line, in order
    };
    const std::string base = content_.path() + "/Resources/Scenes/LoaderBase.json";
    const std::string fallback = content_.path() + "/Resources/Scenes/Default.json";
    const Case cases[] = {
        {"no pairing files",
         [&] {
             std::filesystem::remove(base);
             std::filesystem::remove(fallback);
         },
         {"No start-up pairing: neither Scenes/LoaderBase.json nor Scenes/Default.json is present."}},
        {"a malformed base pairing",
         [&] { Write("LoaderBase", R"({"scenes": 3})"); },
         {"Resources: " + base + ": field 'scenes': ",
          "The pairing for LoaderBase could not be read: nothing is loaded at start-up."}},
        {"a default naming a malformed pairing",
         [&] {
             std::filesystem::remove(base);
             Write("Default", R"({"scenes": ["Third"]})");
             Write("Third", R"({"scenes": [1]})");
         },
         {"Resources: " + content_.path() + "/Resources/Scenes/Third.json: field 'scenes",
          "The pairing for Third was required but could not be read!"}},
        {"a malformed default and no base pairing",
         [&] {
             std::filesystem::remove(base);
             Write("Default", "{");
         },
         {"Resources: " + fallback,
          "No start-up pairing: Scenes/Default.json names no pairing and Scenes/LoaderBase.json is missing."}},
    };
    for (const Case& c : cases) {
        // Puts back the files that the previous case removed or overwrote, so each case starts
        // from the full set.
        WritePairings();
        c.arrange();
        RestartEngine();  // nothing cached from the case before
        LoadFirstScene("LoaderBase");
        LogCapture capture;
        LevelPairingLoader::OnRuntimeMethodLoad();
        StepUntilIdle();
        std::vector<std::string> errors;
        for (const LogLine& line : capture.Lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        // Must stop the test on a mismatch, because the loop below indexes c.errors by the number
        // of logged errors.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.name << ": " << fmt::format("{}", fmt::join(errors, " | "));
        // rfind with position 0 can match only at the start of the string, so a result of 0 means
        // that the line begins with the expected text.
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << c.name << ": " << errors[i];
    }
}

TEST_F(LevelPairingLoaderTest, RequestFromACompletionCallbackStartsAfterTheQueuedOneNeverBeside) {
    LoadFirstScene("LoaderBase");
    std::vector<std::string> callbacks;
    int loadsAtOnce = 0, most = 0;
    // Second is requested while this load runs, and Third only from its completion callback. Third
    // must neither overtake Second nor push it out, and it may not start alongside it.
    LevelPairingLoader::LoadLevel("LoaderBase", false, true, [&] {
        callbacks.push_back("first");
        LevelPairingLoader::LoadLevel("Third", false, true, [&] { callbacks.push_back("third"); });
    });
    LevelPairingLoader::LoadLevel("Second", false, true, [&] { callbacks.push_back("second"); });
    for (int i = 0; i < 60; ++i) {
        Step();
        // LoaderB belongs to the pairing Second and LoaderC to Third, so a sum of 2 in any frame
        // would mean that the two loads overlapped. Sampling after each step catches this even if
        // it lasts a single frame.
        loadsAtOnce = static_cast<int>(Loaded("LoaderB")) + static_cast<int>(Loaded("LoaderC"));
        most = std::max(most, loadsAtOnce);
    }
    EXPECT_EQ(callbacks, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(Loaded("LoaderC"));
    EXPECT_FALSE(Loaded("LoaderB"));
    EXPECT_EQ(most, 1) << "the two pairings' scenes were never in together";
}

TEST_F(LevelPairingLoaderTest, KeepingTheBaseSceneUnloadsEveryOtherScene) {
    LoadFirstScene("LoaderBase");
    // Adds a scene that is not in the pairing Second, to show that it goes away although the base
    // scene stays.
    SceneManager::LoadScene("LoaderC", LoadSceneMode::Additive);
    Step();
    LevelPairingLoader::LoadLevel("Second", false, true, {});
    StepUntilIdle();
    EXPECT_FALSE(Loaded("LoaderC"));
    EXPECT_TRUE(Loaded("LoaderB"));
    EXPECT_EQ(g_baseBuilds, 1);
}

TEST_F(LevelPairingLoaderTest, FreshLoadReloadsTheBaseSceneReplacingEverything) {
    LoadFirstScene("LoaderBase");
    SceneManager::LoadScene("LoaderC", LoadSceneMode::Additive);
    Step();
    LevelPairingLoader::LoadLevel("Fresh", false, true, {});
    StepUntilIdle();
    // One build from LoadFirstScene and one from the fresh load, although the base scene was
    // already running.
    EXPECT_EQ(g_baseBuilds, 2);
    EXPECT_TRUE(Loaded("LoaderA"));
    EXPECT_FALSE(Loaded("LoaderC"));
    // The loader's object outlives a load that replaces all ordinary scenes.
    EXPECT_NE(SceneObject::Find("LevelPairingLoader"), nullptr);
}

TEST_F(LevelPairingLoaderTest, SynchronousRequestLoadsEverySceneInOneFrameAndNotifiesTheNext) {
    LoadFirstScene("LoaderLone");
    // Starting from LoaderLone means the base scene is not there to keep, so the load replaces
    // what is open. The handler has to be persistent to live long enough to be notified.
    SceneObject::Create("handler")->AddComponent<Handler>()->sceneObject()->MarkPersistent();
    int callbacks = 0;
    LevelPairingLoader::LoadLevel("LoaderBase", false, false, [&] { ++callbacks; });
    Step();  // the delay frame: all three loads are requested and complete at its end
    EXPECT_TRUE(Loaded("LoaderBase"));
    EXPECT_TRUE(Loaded("LoaderA"));
    EXPECT_TRUE(Loaded("LoaderB"));
    // The callback has already run in the frame that completed the scenes, while the finished
    // event and the handler wait for the next step.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(g_events.empty());
    Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"finished", "handler:LoaderBase"}));
}

TEST_F(LevelPairingLoaderTest, QueuedRequestReplacesAnEarlierOneAndTakesTheFinishedLoadsAsyncFlag) {
    LoadFirstScene("LoaderBase");
    std::vector<std::string> callbacks;
    LevelPairingLoader::LoadLevel("LoaderBase", false, true, [&] { callbacks.push_back("first"); });
    LevelPairingLoader::LoadLevel("Second", false, true, [&] { callbacks.push_back("dropped"); });
    // Only one request waits at a time, so this one replaces Second, whose callback is never
    // called. It asks for a synchronous load, but it will run with the flag of the load it waits
    // for, which is asynchronous.
    LevelPairingLoader::LoadLevel("Third", false, /*async=*/false, [&] { callbacks.push_back("queued"); });
    // The name follows the latest request at once, while the first load is still under way.
    EXPECT_EQ(LevelPairingLoader::loadedLevelName(), "Third");

    while (callbacks.empty()) Step();
    EXPECT_TRUE(LevelPairingLoader::isAsyncLoading());  // the queued load started at once
    Step();  // its delay frame: a synchronous load would have brought P.C in by now
    EXPECT_FALSE(Loaded("LoaderC"));
    StepUntilIdle();
    EXPECT_TRUE(Loaded("LoaderC"));
    EXPECT_EQ(callbacks, (std::vector<std::string>{"first", "queued"}));
    Step();
    // One for the first load and one for Third. The replaced request produces no finished event.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "finished"), 2);
}

TEST_F(LevelPairingLoaderTest, RequiredPairingThatDoesNotExistLogsCallsBackAndFinishesNothing) {
    LoadFirstScene("LoaderBase");
    LogCapture capture;
    int callbacks = 0;
    // The second argument makes the pairing mandatory, so the name is not tried as a scene. The
    // callback runs before LoadLevel returns, which keeps a waiting caller from being stuck, but
    // no finished event follows.
    LevelPairingLoader::LoadLevel("Nowhere", true, true, [&] { ++callbacks; });
    EXPECT_TRUE(capture.Contains("A pairing for Nowhere was required but none was found!"));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(LevelPairingLoader::isAsyncLoading());
    Steps(3);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(Loaded("LoaderBase"));
}

TEST_F(LevelPairingLoaderTest, NameWithoutPairingLoadsThatSceneAlone) {
    LoadFirstScene("LoaderBase");
    // With the pairing not required, a name without a file is taken as a scene name. That scene
    // replaces the base scene instead of joining it.
    LevelPairingLoader::LoadLevel("LoaderC", false, true, {});
    StepUntilIdle();
    EXPECT_TRUE(Loaded("LoaderC"));
    EXPECT_FALSE(Loaded("LoaderBase"));
}

TEST_F(LevelPairingLoaderTest, EmptyPairingIsReportedAndLoadsNothing) {
    Write("Empty", R"({"scenes": []})");
    LoadFirstScene("LoaderBase");
    LogCapture capture;
    int callbacks = 0;
    // The file exists, so the lookup succeeds even though a pairing is required. The empty list is
    // what ends the load: the callback still runs once, no finished event is sent and the open
    // scene stays.
    LevelPairingLoader::LoadLevel("Empty", true, true, [&] { ++callbacks; });
    StepUntilIdle();
    Steps(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Pairing Empty lists no scenes"));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(Loaded("LoaderBase"));
}

TEST_F(LevelPairingLoaderTest, LoadScreensAreShownForTheLongestDelayAndHiddenAfterTheHandlers) {
    LoadFirstScene("LoaderBase");
    SceneObject* persistent = SceneObject::Create("persistent");
    // Keeps the handler and both load screens alive through the scene changes, so the pointers in
    // the list stay valid until Hide is called.
    persistent->MarkPersistent();
    persistent->AddComponent<Handler>();
    auto* quick = persistent->AddConfigured<TestLoadScreen>([](TestLoadScreen& s) { s.delay = 0.1f; });
    auto* slow = persistent->AddConfigured<TestLoadScreen>([](TestLoadScreen& s) { s.delay = 0.5f; });
    LevelPairingLoader::loadScreens() = {quick, slow};

    LevelPairingLoader::LoadLevel("Second", false, true, {});
    // Both screens are shown within LoadLevel itself, before any frame has run.
    EXPECT_EQ(g_events, (std::vector<std::string>{"show", "show"}));
    // 0.45 seconds is well past the quick screen's 0.1 but short of the slow one's 0.5. LoaderB
    // still being out shows that the wait follows the longest delay.
    Advance(0.45f);
    EXPECT_FALSE(Loaded("LoaderB"));
    StepUntilIdle();
    // The idle state is reached a frame before the notifications, so one more step is needed to
    // see the handler run and the screens hide after it.
    Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"show", "show", "finished", "handler:Second", "hide", "hide"}));
}

TEST_F(LevelPairingLoaderTest, EditorPairingsAreFoundOnlyInsideTheEditor) {
    // The file is present in the Editor subfolder, but the engine runs with editor set to false,
    // so the lookup ignores it.
    EXPECT_FALSE(LevelPairing::GetLevelPairing("EditorOnly"));
    editor_ = true;
    RestartEngine();
    auto pairing = LevelPairing::GetLevelPairing("EditorOnly");
    ASSERT_TRUE(pairing);
    // The pairing's name does not include the Editor folder in which its file was found.
    EXPECT_EQ(pairing->name, "EditorOnly");
    EXPECT_EQ(pairing->GetCleanSceneNames(), (std::vector<std::string>{"LoaderBase", "LoaderC"}));
    // Inside the editor the start-up entry is skipped.
    LoadFirstScene("LoaderBase");
    LevelPairingLoader::OnRuntimeMethodLoad();
    EXPECT_FALSE(LevelPairingLoader::isAsyncLoading());
}

TEST_F(LevelPairingLoaderTest, DefaultPairingNameCanBeReplaced) {
    EXPECT_EQ(LevelPairing::GetDefaultPairingName(), "LoaderBase");
    // The new name has to reach Default.json and not just memory, as it is read again below once
    // the cached copy has been dropped.
    LevelPairing::SetDefaultPairingName("Third");
    Step();  // the cached asset goes with the unused-asset unload
    EXPECT_EQ(LevelPairing::GetDefaultPairingName(), "Third");

    std::filesystem::remove(content_.path() + "/Resources/Scenes/Default.json");
    // Deleting the file is not enough, since the cached copy would still answer. The step lets it
    // be unloaded, and then the name comes back empty.
    Step();
    LogCapture capture;
    EXPECT_EQ(LevelPairing::GetDefaultPairingName(), "");
    LevelPairing::SetDefaultPairingName("Third");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "No Default Pairing"));
}

}  // namespace
