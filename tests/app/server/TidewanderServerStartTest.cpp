// Which server the instance chooses, and the address table it fills on its first frame.
#include "tests/app/server/ServerClientTest.h"

namespace app::test {
namespace {

// Takes the development and production addresses in that order; an empty string stands for an
// address that is not configured.
AppBuildSettings Settings(bool isDevBuild, std::string dev, std::string prod) {
    AppBuildSettings settings;
    settings.isDevBuild = isDevBuild;
    settings.devBuildServerURL = std::move(dev);
    settings.prodBuildServerURL = std::move(prod);
    return settings;
}

class AppServerStart : public ServerClientTest {
protected:
    TidewanderServer* CreateClient(AppBuildSettings settings) {
        // The settings are put in by the configuring function, so they are in place before the
        // first frame reads them.
        return engine::SceneObject::Create("Server")->AddConfigured<TidewanderServer>(
            [&](TidewanderServer& s) { s.buildSettings = std::move(settings); });
    }
};

TEST_F(AppServerStart, FirstFrameFillsTheTableFromTheChosenAddress) {
    CreateClient(Settings(true, "http://dev.example", "https://prod.example"));
    // Creating the component does not fill the table yet; requests made before the first frame
    // would find no address.
    EXPECT_EQ(TidewanderServer::SERVER_URL, "");
    Step();
    EXPECT_EQ(TidewanderServer::SERVER_URL, "http://dev.example");
    EXPECT_EQ(TidewanderServer::SERVER_URL_LOGIN, "http://dev.example/auth/login");
}

TEST_F(AppServerStart, ReleaseBuildOutsideTheEditorUsesTheProductionAddress) {
    auto* client = CreateClient(Settings(false, "http://dev.example", "https://prod.example"));
    // ServerURL works out the choice from the settings, so no frame is needed here.
    EXPECT_EQ(client->ServerURL(), "https://prod.example");
}

TEST_F(AppServerStart, NoAddressInTheSettingsFallsBackToTheLocalServer) {
    TidewanderServer::SetLocalServerURL("http://127.0.0.1:40001");
    // A development build without its own address goes to the local server and does not try the
    // production one. The second client shows that a configured address wins even while a local
    // one is set.
    auto* client = CreateClient(Settings(true, "", "https://prod.example"));
    EXPECT_EQ(client->ServerURL(), "http://127.0.0.1:40001");
    auto* configured = CreateClient(Settings(true, "http://dev.example", ""));
    EXPECT_EQ(configured->ServerURL(), "http://dev.example");
}

TEST_F(AppServerStart, DestroyingTheInstanceEmptiesTheTable) {
    auto* client = CreateClient(Settings(true, "http://dev.example", ""));
    Step();
    engine::DestroyImmediate(client->sceneObject());
    // The table is static and would outlive the instance, so its destruction has to clear it.
    EXPECT_EQ(TidewanderServer::SERVER_URL, "");
}

class AppServerStartInEditor : public AppServerStart {
protected:
    engine::EngineConfig Config() override {
        auto config = AppServerStart::Config();
        // Config supplies the engine settings for the fixture; only the editor flag differs from
        // the base, so the address rule is the one thing under test.
        config.editor = true;
        return config;
    }
};

TEST_F(AppServerStartInEditor, TheEditorUsesTheDevelopmentAddressEvenForAReleaseBuild) {
    // With isDevBuild false these same settings give the production address outside the editor, so
    // the editor flag takes precedence.
    auto* client = CreateClient(Settings(false, "http://dev.example", "https://prod.example"));
    EXPECT_EQ(client->ServerURL(), "http://dev.example");
}

}  // namespace
}  // namespace app::test
