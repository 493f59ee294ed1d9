#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/KillHarness.h"

#include <random>

namespace {

// The settings store killed at random points while it writes: every flush it confirmed is
// there after the kill, and nothing it reads is garbage.
TEST(KilledWrites, SettingsKeepEveryConfirmedFlushThroughKills) {
    testing_support::TempFolder folder;
    const std::string path = folder / "settings.db";
    std::mt19937 random(20261224);
    std::int64_t confirmed = 0;
    for (int kill = 0; kill < 20; ++kill) {
        const std::int64_t target = confirmed + 1 + random() % 15;
        const std::int64_t heard = testing_support::RunAndKill(target, [&](const auto& report) {
            engine::LogCapture quiet(false);
            engine::SettingsStore store(path);
            const std::int64_t first = store.GetInt("step", 0) + 1;
            for (std::int64_t step = first; step < first + 10000; ++step) {
                store.SetInt("step", static_cast<int>(step));
                store.SetString("text", std::string(static_cast<std::size_t>(step % 97) * 40, 'a' + step % 26));
                store.SetFloat("half", step * 0.5f);
                if (store.Flush()) report(step);
            }
        });
        ASSERT_GE(heard, target) << "the child stopped before it was killed";
        engine::LogCapture quiet(false);
        engine::SettingsStore reopened(path);
        const int step = reopened.GetInt("step", -1);
        SCOPED_TRACE(::testing::Message() << "kill " << kill << " after step " << heard);
        // Later flushes may have landed before the kill did; none that was confirmed is missing.
        ASSERT_GE(step, heard) << "a confirmed flush was lost";
        // One transaction: the other values belong to the same step.
        EXPECT_EQ(reopened.GetString("text"), std::string(static_cast<std::size_t>(step % 97) * 40, 'a' + step % 26));
        EXPECT_EQ(reopened.GetFloat("half"), step * 0.5f);
        EXPECT_FALSE(quiet.Contains("moved aside")) << "the database was damaged";
        confirmed = step;
    }
}

}  // namespace
