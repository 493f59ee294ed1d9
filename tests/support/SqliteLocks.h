#pragma once
// Holding a SQLite database's write lock from a second connection, and running SQLite's
// pauses without waiting on the wall clock: how tests show that a store waits for another
// program instead of failing.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <utility>

namespace testing_support {

// Another program's connection to the same database, able to hold its write lock.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() {
        Unlock();
        sqlite3_close(db_);
    }
    bool Lock() { return locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* handle() { return db_; }
    void Unlock() {
        if (locked_) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// While it lives, SQLite's pauses in this process (busy waits, retries) run `onPause` instead
// of waiting on the wall clock; connections opened meanwhile must close before it goes.
class PausesRun {
public:
    explicit PausesRun(std::function<void()> onPause) : onPause_(std::move(onPause)) {
        base_ = sqlite3_vfs_find(nullptr);
        shim_ = *base_;
        shim_.zName = "pauses-run";
        shim_.xSleep = [](sqlite3_vfs*, int microseconds) {
            ++current_->pauses_;
            current_->onPause_();
            return microseconds;
        };
        current_ = this;
        sqlite3_vfs_register(&shim_, 1);
    }
    ~PausesRun() {
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&shim_);
        current_ = nullptr;
    }
    int pauses() const { return pauses_; }

private:
    static inline PausesRun* current_ = nullptr;
    std::function<void()> onPause_;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs shim_{};
    int pauses_ = 0;
};

}  // namespace testing_support
