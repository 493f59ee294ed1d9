/*
 * Checks scene loading and unloading, object templates and JSON assets. SetUp registers two scene
 * builders and creates the asset folders before it starts the engine, whose content path Config
 * points at a temporary folder; WriteAsset then puts files there for Resources to read. Loads and
 * unloads are requested first and carried out during the next Step, so the tests look at the state
 * on both sides of it. g_created counts the create hooks of Counted components and starts each
 * test at 0.
 */
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {

int g_created = 0;

class Counted : public Component {
public:
    int speed = 0;
    void OnCreate() override { ++g_created; }
};

// The member defaults matter: a field absent from the JSON keeps its default, as order does when
// it stays 0.
struct LevelRecord {
    std::string name;
    std::vector<std::string> scenes;
    int order = 0;
};
// Ties the members to JSON fields of the same name. These names also appear in load errors, such
// as "field 'order'".
TW_RECORD(LevelRecord, name, scenes, order)

class SceneTest : public testing_support::EngineTest {
protected:
    // Changes only the content path and keeps the rest of the base settings. content_ is built
    // with the fixture, so its path exists before SetUp runs.
    engine::EngineConfig Config() override {
        auto c = EngineTest::Config();
        c.contentPath = content_.path();
        return c;
    }
    void SetUp() override {
        g_created = 0;
        SceneManager::RegisterScene("SceneA", [](Scene&) {
            SceneObject::Create("a-root")->AddConfigured<Counted>([](Counted& c) { c.speed = 3; });
        });
        SceneManager::RegisterScene("SceneB", [](Scene&) { SceneObject::Create("b-root"); });
        // An output stream doesn't create folders, so without this WriteAsset would write nothing.
        std::filesystem::create_directories(content_.path() + "/Resources/Levels");
        EngineTest::SetUp();
    }
    void WriteAsset(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the test loads it.
        std::ofstream(content_.path() + "/Resources/" + path) << text;
    }
    testing_support::TempFolder content_;
};

TEST_F(SceneTest, BackgroundLoadCompletesAfterAFrameAndNotifiesOnce) {
    int loaded = 0;
    Scene* seen = nullptr;
    SceneManager::sceneLoaded().Add(this, [&](Scene* s, LoadSceneMode) {
        ++loaded;
        seen = s;
    });
    // Nothing is built inside this call: the operation is not done and the root can't be found
    // until a frame has run.
    AsyncOperation op = SceneManager::LoadSceneAsync("SceneA", LoadSceneMode::Additive);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneObject::Find("a-root"), nullptr);
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->name(), "SceneA");
    EXPECT_EQ(g_created, 1);
    // More frames must not announce the same load again.
    Steps(3);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneTest, BuilderValuesAreSetBeforeHooksRun) {
    SceneManager::LoadScene("SceneA");
    Step();
    auto* c = SceneObject::Find("a-root")->GetComponent<Counted>();
    EXPECT_EQ(c->speed, 3);
    EXPECT_EQ(g_created, 1);
}

TEST_F(SceneTest, SingleLoadReplacesAndAdditiveLoadAdds) {
    SceneManager::LoadScene("SceneA");
    Step();
    SceneManager::LoadScene("SceneB", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "SceneA");
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("SceneB")));
    // New objects go into the active scene, so this one follows the switch to SceneB.
    EXPECT_EQ(SceneObject::Create("new")->scene()->name(), "SceneB");

    // Without a mode the load replaces everything: the two loaded scenes give way to a single new
    // SceneB.
    SceneManager::LoadScene("SceneB");
    Step();
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneObject::Find("a-root"), nullptr);
}

TEST_F(SceneTest, BackgroundUnloadRemovesSceneAndNotifies) {
    SceneManager::LoadScene("SceneA");
    // Both requests wait for the same Step, which carries them out in order: SceneA replaces the
    // start scene and SceneB joins it.
    SceneManager::LoadScene("SceneB", LoadSceneMode::Additive);
    Step();
    std::string unloaded;
    // Copies the name during the callback instead of keeping the pointer, because the scene is
    // gone from the manager afterwards.
    SceneManager::sceneUnloaded().Add(this, [&](Scene* s) { unloaded = s->name(); });
    AsyncOperation op = SceneManager::UnloadSceneAsync("SceneB");
    EXPECT_NE(SceneObject::Find("b-root"), nullptr);
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(unloaded, "SceneB");
    EXPECT_EQ(SceneObject::Find("b-root"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("SceneB"), nullptr);
}

TEST_F(SceneTest, UnknownSceneOrTemplateLogsItsNameAndLoadsNothing) {
    LogCapture capture;
    SceneManager::LoadScene("Nowhere");
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere2");
    // A load that can't start gives an operation that is invalid but done, so a caller polling
    // isDone doesn't wait forever.
    EXPECT_FALSE(op.valid());
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(Resources::Instantiate("Prefabs/Missing"), nullptr);
    Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere2"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Prefabs/Missing"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, TemplateInstantiatesUnderParentWithHooksAfterBuild) {
    // The builder makes a complete tree and returns its root; Instantiate is what puts that root
    // under the requested parent.
    Resources::RegisterTemplate("Prefabs/Thing", [] {
        SceneObject* root = SceneObject::Create("Thing");
        root->AddConfigured<Counted>([](Counted& c) { c.speed = 7; });
        SceneObject::Create("Part", &root->transform());
        return root;
    });
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* made = Resources::Instantiate("Prefabs/Thing", &parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &parent->transform());
    EXPECT_EQ(made->GetComponent<Counted>()->speed, 7);
    // One create hook in all, so moving the built tree under the parent doesn't run it twice.
    EXPECT_EQ(g_created, 1);
    EXPECT_NE(made->transform().Find("Part"), nullptr);
}

TEST_F(SceneTest, DataAssetLoadsIntoTypedRecord) {
    // The record has no "extra" field, and the load succeeds without it; "order" is missing and
    // keeps its default.
    WriteAsset("Levels/Default.json", R"({"name":"Default","scenes":["Menu","Quiz"],"extra":true})");
    auto level = Resources::Load<LevelRecord>("Levels/Default");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name, "Default");
    EXPECT_EQ(level->scenes, (std::vector<std::string>{"Menu", "Quiz"}));
    EXPECT_EQ(level->order, 0);
}

TEST_F(SceneTest, MalformedOrMissingAssetNamesFileAndField) {
    LogCapture capture;
    WriteAsset("Levels/Bad.json", R"({"name":"x","order":"first"})");
    WriteAsset("Levels/Broken.json", R"({"name":)");
    EXPECT_FALSE(Resources::Load<LevelRecord>("Levels/Bad"));
    EXPECT_FALSE(Resources::Load<LevelRecord>("Levels/Broken"));
    EXPECT_FALSE(Resources::Load<LevelRecord>("Levels/Absent"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Levels/Bad.json: field 'order'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Levels/Broken.json: malformed JSON"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Levels/Absent.json: not found"));

    WriteAsset("Levels/Late.json", "{\n  \"name\": \"x\",\n}");
    // Element 1 of scenes, counted from 0, is the number 3 and not a string. The order value is
    // bad as well, but the message looked for is the one about scenes.
    WriteAsset("Levels/Wide.json", R"({"scenes":["Menu",3],"order":4294967297})");
    // 4294967297 is 2^32 + 1, which cut to 32 bits would quietly become 1, so the range must be
    // checked before the value is narrowed.
    WriteAsset("Levels/Huge.json", R"({"order":4294967297})");
    EXPECT_FALSE(Resources::Load<LevelRecord>("Levels/Late"));
    EXPECT_FALSE(Resources::Load<LevelRecord>("Levels/Wide"));
    EXPECT_FALSE(Resources::Load<LevelRecord>("Levels/Huge"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Levels/Late.json: malformed JSON at line 3, column 1"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Levels/Wide.json: field 'scenes[1]': expected a string"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Levels/Huge.json: field 'order': 4294967297 is out of range"));
}

TEST_F(SceneTest, UnloadUnusedAssetsDropsCacheInTheBackground) {
    WriteAsset("Levels/Default.json", R"({"name":"Default"})");
    ASSERT_TRUE(Resources::Load<LevelRecord>("Levels/Default"));
    // Keeps the asset in use. The records loaded around it are dropped at once, so "Other" has no
    // holder left when the unload runs.
    auto held = Resources::LoadJson("Levels/Default");
    WriteAsset("Levels/Other.json", R"({"name":"Other"})");
    ASSERT_TRUE(Resources::Load<LevelRecord>("Levels/Other"));
    // Default was loaded twice but counts as one entry, next to Other.
    EXPECT_EQ(Resources::cachedAssetCount(), 2);
    AsyncOperation op = Resources::UnloadUnusedAssets();
    // The request alone frees nothing; the entry goes in the next frame.
    EXPECT_EQ(Resources::cachedAssetCount(), 2);
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(Resources::cachedAssetCount(), 1);  // the held one stays
}

}  // namespace
