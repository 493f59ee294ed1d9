/*
 * Checks that settings survive restarts, competing writers, locked or read-only files and damaged
 * databases. The SettingsTest cases use the engine's Settings and restart the engine to read
 * values back; the SettingsStoreTest cases open SettingsStore on a file in a temporary folder,
 * without an engine. Many of them set up trouble from outside, through OtherConnection's lock,
 * file permissions or raw SQL rows, then look at three things: what the store returns, what it
 * logs, and whether the database file was renamed. A store writes on Flush, and its values are
 * read back through a newly opened one.
 */
#include "tests/support/EngineTest.h"
#include "tests/support/SqliteLocks.h"
#include "tests/support/Unprivileged.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::OtherConnection;
using testing_support::PausesRun;

namespace {

class SettingsTest : public testing_support::EngineTest {};

TEST_F(SettingsTest, ValuesSurviveReopeningTheStore) {
    Settings::SetString("username", "Ana");
    Settings::SetInt("loggedIn", 1);
    Settings::SetFloat("volume", 0.25f);
    Settings::SetString("temp", "x");
    // Deleted before it was ever flushed, so the key must not turn up in the file either.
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
    // Text is not converted: a key of another kind counts as missing and gives the caller's
    // default.
    EXPECT_EQ(Settings::GetInt("name", 7), 7);
    EXPECT_EQ(Settings::GetString("none", "fallback"), "fallback");
}

TEST_F(SettingsTest, DeleteAllSurvivesReopen) {
    Settings::SetInt("a", 1);
    Settings::Flush();
    // "a" is already in the file, so clearing the values in memory is not enough: the next flush
    // must delete it there and still keep "b", which is set afterwards.
    Settings::DeleteAll();
    Settings::SetInt("b", 2);
    Settings::Flush();
    RestartEngine();
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("b"), 2);
}

TEST_F(SettingsTest, CorruptDatabaseIsMovedAsideAndAFreshOneStarts) {
    // Closes the engine first, so that no open connection holds the database while the file is
    // overwritten.
    engine_.reset();
    std::string db = data_ / "settings.db";
    // The bytes don't form a SQLite database. The temporary stream closes here, so they are on
    // disk before the engine starts.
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
    // Shows that the fresh database was created under the usual name and is found there again.
    RestartEngine();
    EXPECT_EQ(Settings::GetInt("after"), 3);
}

// Tells whether a store has renamed its database, by looking for the marker anywhere in a file
// name.
bool HasAsideFile(const std::string& folder) {
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(SettingsStoreTest, TwoStoresFlushingIntoOneDatabaseAtOnceLoseNoWrite) {
    testing_support::TempFolder folder;
    const std::string db = folder / "settings.db";
    constexpr int kFlushes = 100;
    // Atomic because both threads count failures in it.
    std::atomic<int> failed{0};
    // Each thread opens its own store on the shared file. The prefixes keep their keys apart, so a
    // missing value means a lost write and not an overwritten one.
    auto writer = [&](const std::string& prefix) {
        SettingsStore store(db);
        for (int i = 0; i < kFlushes; ++i) {
            store.SetInt(prefix + std::to_string(i), i);
            if (!store.Flush()) ++failed;
        }
    };
    std::thread app(writer, "app"), tool(writer, "tool");
    app.join();
    tool.join();
    EXPECT_EQ(failed, 0);
    // Opened after both threads have ended. The values run from 0 to 99, so the default of -1 can
    // only mean a missing key.
    SettingsStore reader(db);
    for (int i = 0; i < kFlushes; ++i) {
        EXPECT_EQ(reader.GetInt("app" + std::to_string(i), -1), i);
        EXPECT_EQ(reader.GetInt("tool" + std::to_string(i), -1), i);
    }
}

TEST(SettingsStoreTest, OpeningWhileAnotherProgramHoldsTheWriteLockWaitsAndNeverMovesTheDatabaseAside) {
    // A database another program wrote with its own journal: the store's switch to a log
    // needs the write lock, which the other program holds while the store opens.
    struct Case {
        const char* name;
        bool releasedWhileWaiting;
    } cases[] = {
        {"released while the store waits", true},
        {"held past the busy timeout", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const std::string db = folder / "settings.db";
        LogCapture log;
        {
            OtherConnection other(db);
            // The row has the form the store reads: kind 1 marks an integer, so GetInt can return
            // its 7.
            ASSERT_EQ(sqlite3_exec(other.handle(),
                                   "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                                   "INSERT INTO settings VALUES ('visits', 1, 7);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            ASSERT_TRUE(other.Lock());
            // The callback gives up the lock in the first case only. There the store gets through
            // and reads 7; in the second its 100 ms run out and it works without the stored
            // values.
            PausesRun pauses([&] {
                if (c.releasedWhileWaiting) other.Unlock();
            });
            SettingsStore store(db, 100ms);
            EXPECT_GT(pauses.pauses(), 0);
            EXPECT_EQ(store.GetInt("visits", -1), c.releasedWhileWaiting ? 7 : -1);
            // The error is expected exactly when the lock was held past the timeout.
            EXPECT_EQ(log.Contains(LogLevel::Error, "cannot be opened (database is locked)"), !c.releasedWhileWaiting);
        }
        EXPECT_FALSE(log.Contains("moved aside"));
        EXPECT_FALSE(HasAsideFile(folder.path()));
        // A lock is no sign of damage, so after either case the original row is still in the
        // original file.
        EXPECT_EQ(SettingsStore(db).GetInt("visits", -1), 7);
    }
}

TEST(SettingsStoreTest, FlushFindingTheDatabaseLockedKeepsItsChangesForTheNextFlush) {
    testing_support::TempFolder folder;
    const std::string db = folder / "settings.db";
    // No waiting time, so the flush gives up at once. The store opens before the other connection
    // takes the lock, which lets the opening itself succeed.
    SettingsStore store(db, 0ms);
    store.SetInt("kept", 1);
    store.SetString("name", "Ana");
    OtherConnection other(db);
    ASSERT_TRUE(other.Lock());
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "locked by another program; 2 changed values are kept"));
    other.Unlock();
    // Nothing is set again in between, so what this writes is what the failed flush kept.
    EXPECT_TRUE(store.Flush());
    SettingsStore reader(db);
    EXPECT_EQ(reader.GetInt("kept"), 1);
    EXPECT_EQ(reader.GetString("name"), "Ana");
}

TEST(SettingsStoreTest, ClosingWhileTheDatabaseStaysLockedLogsTheCountOfLostValues) {
    testing_support::TempFolder folder;
    const std::string db = folder / "settings.db";
    OtherConnection other(db);
    // Declared outside the block, so it is still capturing when the store's destructor reports the
    // loss.
    LogCapture log;
    {
        SettingsStore store(db, 0ms);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetFloat("c", 3.f);
        // Taken after the store has opened and held past its end, so the last chance to save the
        // three values fails.
        ASSERT_TRUE(other.Lock());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "closing with 3 changed values unsaved; they are lost"));
}

TEST(SettingsStoreTest, DatabaseThatCannotBeWrittenIsReadAndSaysOnceThatChangesAreNotKept) {
    // Permissions for the folder and the file. SQLite needs to create files beside the database,
    // so a read-only folder can block writing even where the file itself allows it.
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
    } cases[] = {
        {"read-only folder", fs::perms(0555), fs::perms(0644)},
        {"read-only file", fs::perms(0755), fs::perms(0444)},
        {"both read-only", fs::perms(0555), fs::perms(0444)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder root;
        // A folder inside the temporary one, so its permissions can be taken away while the root
        // stays reachable.
        const std::string folder = root / "data";
        const std::string db = folder + "/settings.db";
        fs::create_directory(folder);
        {
            // Written and closed with normal permissions, so the file holds known values before
            // access is cut.
            SettingsStore store(db);
            store.SetString("name", "Ana");
            store.SetInt("visits", 3);
            ASSERT_TRUE(store.Flush());
        }
        fs::permissions(root.path(), fs::perms(0755));
        fs::permissions(db, c.file);
        fs::permissions(folder, c.folder);
        // Run as an ordinary user because root is not held back by permission bits. Each failed
        // check adds to a string, and an empty one means that all passed.
        std::string failure = testing_support::AsUnprivilegedUser([&] {
            std::string f;
            LogCapture log;
            {
                // The inner block closes the store before the log is counted, so a second message
                // at closing would be noticed.
                SettingsStore store(db);
                if (!store.readOnly()) f += "not read-only; ";
                if (store.GetString("name") != "Ana" || store.GetInt("visits") != 3) f += "values not read; ";
                store.SetInt("visits", 4);
                if (store.GetInt("visits") != 4) f += "change not held in memory; ";
                if (store.Flush()) f += "flush reported success; ";
            }
            if (log.Count("changes will not be kept") != 1) f += "not said exactly once; ";
            if (log.Contains("moved aside")) f += "claimed a move; ";
            for (const auto& line : log.Lines())
                if (line.level == LogLevel::Error) f += "error: " + line.text + "; ";
            return f;
        });
        // Write access is given back so the database can be opened normally below and the folder
        // removed at the end.
        fs::permissions(folder, fs::perms(0755));
        fs::permissions(db, fs::perms(0644));
        EXPECT_EQ(failure, "");
        EXPECT_FALSE(HasAsideFile(folder));
        // Still 3: the 4 lived only in the memory of the store that couldn't write.
        EXPECT_EQ(SettingsStore(db).GetInt("visits"), 3);
    }
}

TEST(SettingsStoreTest, UnreadableDatabaseInAReadOnlyFolderIsLeftInPlaceWithoutClaimingAMove) {
    testing_support::TempFolder root;
    const std::string folder = root / "data";
    const std::string db = folder + "/settings.db";
    fs::create_directory(folder);
    const std::string garbage(4096, '\x5a');
    std::ofstream(db, std::ios::binary) << garbage;
    fs::permissions(root.path(), fs::perms(0755));
    // Renaming a file needs write permission on its folder, so this is what makes moving it aside
    // fail.
    fs::permissions(folder, fs::perms(0555));
    std::string failure = testing_support::AsUnprivilegedUser([&] {
        std::string f;
        LogCapture log;
        {
            SettingsStore store(db);
            store.SetInt("later", 1);
            if (store.GetInt("later") != 1) f += "not held in memory; ";
            if (store.Flush()) f += "flush reported success; ";
        }
        if (!log.Contains(LogLevel::Error, "could not be moved aside")) f += "no error about the move; ";
        // Searches for the longer phrase, because the expected failure message itself contains
        // "moved aside".
        if (log.Contains("moved aside to")) f += "claimed a move; ";
        return f;
    });
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(HasAsideFile(folder));
    std::ifstream in(db, std::ios::binary);
    // Compares every byte, so a file that was truncated or replaced by an empty database would
    // fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST(SettingsStoreTest, RowTheStoreCannotReadMovesTheDatabaseAsideAndStartsAfresh) {
    // Key, kind and value as raw SQL, to store what the setters could not. 4294967296 is 2^32 and
    // would become 0 if cut to 32 bits; 1e300 is far above the largest float, about 3.4e38.
    struct Case {
        const char* name;
        const char* row;
    } cases[] = {
        {"a null key", "(NULL, 0, 'x')"},
        {"a key that is not text", "(x'00ff', 0, 'x')"},
        {"an unknown kind", "('k', 7, 'x')"},
        {"a kind that is not a number", "('k', 'one', 1)"},
        {"text under the integer kind", "('k', 1, 'abc')"},
        {"an integer beyond 32 bits", "('k', 1, 4294967296)"},
        {"no value", "('k', 0, NULL)"},
        {"a float beyond float range", "('k', 2, 1e300)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const std::string db = folder / "settings.db";
        {
            SettingsStore store(db);
            // A sound value beside the bad row: one unreadable row gives up the whole database, so
            // this key must be gone as well.
            store.SetInt("good", 5);
            ASSERT_TRUE(store.Flush());
        }
        OtherConnection other(db);
        ASSERT_TRUE(other.Lock());
        std::string insert = std::string("INSERT INTO settings (key, kind, value) VALUES ") + c.row + ";";
        ASSERT_EQ(sqlite3_exec(other.handle(), insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        other.Unlock();

        LogCapture log;
        // Optional, so that the construction can stand inside the no-throw check and the store can
        // be closed by reset before the file is opened again.
        std::optional<SettingsStore> store;
        ASSERT_NO_THROW(store.emplace(db));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved aside to"));
        EXPECT_TRUE(HasAsideFile(folder.path()));
        EXPECT_FALSE(store->HasKey("good"));
        store->SetInt("after", 3);
        EXPECT_TRUE(store->Flush());
        store.reset();
        EXPECT_EQ(SettingsStore(db).GetInt("after"), 3);
    }
}

TEST(SettingsStoreTest, NotANumberIsRefusedAndInfinitySurvivesReopening) {
    testing_support::TempFolder folder;
    const std::string db = folder / "settings.db";
    LogCapture log;
    {
        SettingsStore store(db);
        store.SetFloat("volume", 0.5f);
        // Refused, so the earlier 0.5 stays. SQLite stores a NaN as NULL, and a row without a
        // value is one that gets the database moved aside at the next opening.
        store.SetFloat("volume", std::nanf(""));
        EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.5f);
        // Infinity is let through, unlike 1e300 above, so the range check on reading has to tell
        // the two apart.
        store.SetFloat("limit", INFINITY);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'volume' not set: the value is not a number"));
    SettingsStore reopened(db);
    EXPECT_FALSE(log.Contains("moved aside"));
    EXPECT_FLOAT_EQ(reopened.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(std::isinf(reopened.GetFloat("limit")));
}

}  // namespace
