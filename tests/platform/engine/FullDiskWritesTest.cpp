#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "tests/support/DiskFullChild.h"
#include "tests/support/EngineTest.h"

#include <filesystem>

namespace {

std::string TextOfStep(std::int64_t step) { return std::string(static_cast<std::size_t>(step) * 300, 'a' + step % 26); }

// On a full disk (writes cut short, then refused) a flush is confirmed only when its values are
// on disk: after the program ends there, every confirmed flush is read back whole, no refused
// one is, and the database is never taken for damaged. A store started on the full disk reads
// the values and refuses changes; once space is free again the changes a refused flush kept are
// written by the next one.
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

        const auto filling = testing_support::RunInChild([&](const auto& report) {
            engine::LogCapture quiet(false);
            if (!testing_support::FillDisk(limit)) ::_exit(2);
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
        const std::int64_t confirmed = filling.LastConfirmed();
        ASSERT_EQ(filling.Refusals(), 3) << "the disk never filled";

        {
            engine::LogCapture quiet(false);
            engine::SettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("step", -1), confirmed) << "a confirmed flush was lost or a refused one landed";
            EXPECT_EQ(reopened.GetString("text"), confirmed == 0 ? "" : TextOfStep(confirmed));
            EXPECT_FALSE(quiet.Contains("moved aside")) << "a full disk was taken for a damaged database";
        }

        // Started on the full disk, the store reads what is there and refuses to write.
        const auto startedFull = testing_support::RunInChild([&](const auto&) {
            engine::LogCapture quiet(false);
            if (!testing_support::FillDisk(limit)) ::_exit(2);
            engine::SettingsStore store(path);
            if (store.GetInt("step", -1) != confirmed) ::_exit(4);
            store.SetString("text", std::string(limit + 1, 'z'));
            if (store.Flush()) ::_exit(5);
        });
        EXPECT_EQ(startedFull.exitCode, 0) << "4: the values were not read, 5: a write was confirmed";

        // Space running out while the store is open, then freed again.
        const auto freeing = testing_support::RunInChild([&](const auto& report) {
            engine::LogCapture quiet(false);
            engine::SettingsStore store(path);
            if (!testing_support::FillDisk(limit)) ::_exit(2);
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
