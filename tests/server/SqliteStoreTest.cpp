// The SQLite account store with several callers at once: reads beside writes, and reading
// connections that are used again.
#include "server/SqliteAccountStore.h"
#include "server/SqliteDatabase.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

namespace tidewander::server {
namespace {

constexpr const char* kTokenHash = "token-hash";

// Waits until thread `tid` of this process sleeps in a timed wait, as SQLite's busy handler
// does while another connection holds the write lock.
bool WaitUntilSleeping(pid_t tid) {
    // The first field of this file is the number of the system call the thread is blocked in.
    const std::string file = "/proc/self/task/" + std::to_string(tid) + "/syscall";
    for (long tries = 0; tries < 100'000'000; ++tries) {
        long number = -1;
        // For a thread that is on the CPU the file holds a word instead of a number. Reading it
        // then fails and leaves a value that matches neither sleep call, so the loop tries again.
        std::ifstream(file) >> number;
        if (number == SYS_nanosleep || number == SYS_clock_nanosleep) return true;
        std::this_thread::yield();
    }
    return false;
}

class ServerSqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_unique<SqliteAccountStore>(file_);
        id_ = *store_->CreateAccount({0, "Diver", "diver@example.com", "hash", "20000101", true}, 0);
        store_->StoreToken(kTokenHash, id_, 1000);
    }

    // Members are destroyed in reverse order, so the store closes its database before the folder
    // is removed. `file_` also needs the folder to exist first.
    testing_support::TempFolder folder_;
    std::string file_ = folder_ / "accounts.db";
    std::unique_ptr<SqliteAccountStore> store_;
    std::int64_t id_ = 0;
};

TEST_F(ServerSqliteStore, ReadsAreAnsweredWhileAWriteWaitsForTheDatabase) {
    SqliteDatabase otherProgram(file_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    otherProgram.ExecuteScript("BEGIN IMMEDIATE");
    std::atomic<pid_t> writerTid{0};
    std::atomic<bool> written{false}, failed{false};
    std::thread writer([&] {
        // Zero means the thread has not started; the test needs the kernel's thread id to find it
        // under /proc.
        writerTid = gettid();
        try {
            store_->CountAttempt("login", 60, 0);
            written = true;
        } catch (const std::exception&) {
            // An exception that left the thread function would end the whole program, so it is
            // turned into a flag.
            failed = true;
        }
    });
    while (writerTid == 0) std::this_thread::yield();
    ASSERT_TRUE(WaitUntilSleeping(writerTid));

    auto account = store_->FindByToken(kTokenHash, 10);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->email, "diver@example.com");
    EXPECT_TRUE(store_->FindByEmail("diver@example.com"));
    EXPECT_EQ(store_->AttemptCount("login", 0), 0);
    // Checked after the reads: the writer is still waiting, so they were answered during the wait
    // and not after it.
    EXPECT_FALSE(written || failed);

    // Releases the write lock, so the waiting count goes through and the total rises from 0 to 1.
    otherProgram.ExecuteScript("COMMIT");
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(store_->AttemptCount("login", 0), 1);
}

TEST_F(ServerSqliteStore, AReadingConnectionUsedAgainSeesEveryLaterWrite) {
    // These reads come first so that the later ones can meet a connection already in use. One that
    // held on to its old snapshot would still show "Diver", no attempt and a valid token.
    ASSERT_TRUE(store_->FindByToken(kTokenHash, 10));
    EXPECT_EQ(store_->AttemptCount("login", 0), 0);

    store_->SetName(id_, "Renamed");
    store_->CountAttempt("login", 60, 0);
    store_->RevokeTokens(id_);

    EXPECT_EQ(store_->FindById(id_)->name, "Renamed");
    EXPECT_EQ(store_->AttemptCount("login", 0), 1);
    EXPECT_FALSE(store_->FindByToken(kTokenHash, 10));
}

TEST_F(ServerSqliteStore, ManyThreadsCountingAndReadingAtOnceLoseNoAttempt) {
    constexpr int kThreads = 8, kRounds = 100;
    // The threads only count wrong answers, and the test checks the total once they have all
    // ended.
    std::atomic<int> wrongReads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                store_->CountAttempt("shared", 60, 0);
                auto account = store_->FindByToken(kTokenHash, 10);
                if (!account || account->id != id_) ++wrongReads;
            }
        });
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(wrongReads, 0);
    // 8 threads with 100 rounds each must give 800. If counting were a separate read and write,
    // two threads could read the same value and one attempt would be lost.
    EXPECT_EQ(store_->AttemptCount("shared", 0), kThreads * kRounds);
}

TEST_F(ServerSqliteStore, CountsAndAccountsSurviveReopening) {
    store_->CountAttempt("login", 60, 0);
    // Closes the first store, so the second has to find everything in the file and not in shared
    // memory.
    store_.reset();

    SqliteAccountStore reopened(file_);
    EXPECT_EQ(reopened.AttemptCount("login", 0), 1);
    EXPECT_TRUE(reopened.FindByToken(kTokenHash, 10));
}

}  // namespace
}  // namespace tidewander::server
