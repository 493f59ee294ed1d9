#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "tests/support/DiskFullChild.h"
#include "tests/support/EngineTest.h"

#include <filesystem>

namespace {

std::string TextOfStep(std::int64_t step) { return std::string(static_cast<std::size_t>(step) * 300, 'a' + step % 26); }

// On a full disk (writes cut short, then refused) a flush is confirmed only when its values are
// on disk: after the program ends there, every confirmed flush is read back whole, no refused
// one is, and the database is never taken for damaged. Once space is free again the changes a
// refused flush kept are written by the next one.
TEST(FullDiskWrites, SettingsKeepEveryConfirmedFlushAndRefuseTheRestUntilSpaceIsFree) {
    struct Case {
        const char* name;
        std::uint64_t spareBytes;  // room left beside the database as it stands
    };
    for (const Case& c : {Case{"no room at all", 0}, Case{"a few pages", 8 << 10}, Case{"a larger log", 96 << 10}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const std::string path = folder / "settings.db";
        {
            engine::SettingsStore store(path);
            store.SetInt("step", 0);
            ASSERT_TRUE(store.Flush());
        }
        const std::uint64_t limit = c.spareBytes == 0 ? 0 : std::filesystem::file_size(path) + c.spareBytes;

        const auto filling = testing_support::RunOnFullDisk(limit, [&](const auto& report) {
            engine::LogCapture quiet(false);
            engine::SettingsStore store(path);
            int refused = 0;
            for (std::int64_t step = 1; refused < 3 && step < 2000; ++step) {
                store.SetInt("step", static_cast<int>(step));
                store.SetString("text", TextOfStep(step));
                store.SetFloat("half", step * 0.5f);
                if (store.Flush()) {
                    report(step);
                } else {
                    ++refused;
                    report(-step);
                    // What was refused is still what the program reads.
                    if (store.GetInt("step") != step) ::_exit(4);
                }
            }
        });
        ASSERT_EQ(filling.exitCode, 0);
        std::int64_t confirmed = 0, refusals = 0;
        for (std::int64_t r : filling.reports) {
            if (r > 0) confirmed = r;
            refusals += r < 0;
        }
        ASSERT_EQ(refusals, 3) << "the disk never filled";

        {
            engine::LogCapture quiet(false);
            engine::SettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("step", -1), confirmed) << "a confirmed flush was lost or a refused one landed";
            EXPECT_EQ(reopened.GetString("text"), confirmed == 0 ? "" : TextOfStep(confirmed));
            EXPECT_FALSE(quiet.Contains("moved aside")) << "a full disk was taken for a damaged database";
        }

        const auto freeing = testing_support::RunOnFullDisk(limit, [&](const auto& report) {
            engine::LogCapture quiet(false);
            engine::SettingsStore store(path);
            store.SetString("text", std::string(limit + 1, 'z'));
            if (store.Flush()) ::_exit(5);
            if (!testing_support::FreeDiskSpace()) ::_exit(6);
            if (store.Flush()) report(1);
        });
        ASSERT_EQ(freeing.exitCode, 0);
        EXPECT_EQ(freeing.reports, std::vector<std::int64_t>{1}) << "the kept change was not written once space was free";
        engine::SettingsStore reopened(path);
        EXPECT_EQ(reopened.GetString("text"), std::string(limit + 1, 'z'));
        EXPECT_EQ(reopened.GetInt("step", -1), confirmed);
    }
}

}  // namespace
