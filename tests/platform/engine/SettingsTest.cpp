#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {

class SettingsTest : public testing_support::EngineTest {};

TEST_F(SettingsTest, ValuesSurviveReopeningTheStore) {
    Settings::SetString("username", "Ana");
    Settings::SetInt("loggedIn", 1);
    Settings::SetFloat("volume", 0.25f);
    Settings::SetString("temp", "x");
    Settings::DeleteKey("temp");
    ASSERT_TRUE(Settings::Flush());
    RestartEngine();
    EXPECT_EQ(Settings::GetString("username"), "Ana");
    EXPECT_EQ(Settings::GetInt("loggedIn"), 1);
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.25f);
    EXPECT_FALSE(Settings::HasKey("temp"));
}

TEST_F(SettingsTest, WrongKindOrMissingKeyGivesDefault) {
    Settings::SetString("name", "x");
    EXPECT_EQ(Settings::GetInt("name", 7), 7);
    EXPECT_EQ(Settings::GetString("none", "fallback"), "fallback");
}

TEST_F(SettingsTest, DeleteAllSurvivesReopen) {
    Settings::SetInt("a", 1);
    Settings::Flush();
    Settings::DeleteAll();
    Settings::SetInt("b", 2);
    Settings::Flush();
    RestartEngine();
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("b"), 2);
}

TEST_F(SettingsTest, CorruptDatabaseIsMovedAsideAndAFreshOneStarts) {
    engine_.reset();
    std::string db = data_ / "settings.db";
    std::ofstream(db, std::ios::binary) << std::string(4096, '\x5a');
    LogCapture capture;
    StartEngine();
    EXPECT_FALSE(Settings::HasKey("anything"));
    Settings::SetInt("after", 3);
    EXPECT_TRUE(Settings::Flush());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "moved aside"));
    bool asideExists = false;
    for (auto& entry : std::filesystem::directory_iterator(data_.path()))
        if (entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) asideExists = true;
    EXPECT_TRUE(asideExists);
    RestartEngine();
    EXPECT_EQ(Settings::GetInt("after"), 3);
}

}  // namespace
