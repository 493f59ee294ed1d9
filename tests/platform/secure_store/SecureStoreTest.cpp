#include "platform/secure_store.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

using platform::SecureStore;
namespace fs = std::filesystem;

namespace {

class SecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("tw_secure_store_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path KeyFile() const { return folder_ / SecureStore::kKeyFileName; }
    fs::path StoreFile() const { return folder_ / SecureStore::kStoreFileName; }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder_;
};

TEST_F(SecureStoreTest, Values_SurviveANewStoreOnTheSameFolder) {
    {
        SecureStore store(folder_);
        EXPECT_FALSE(store.Get("authKey"));
        ASSERT_TRUE(store.Set("authKey", "token-1"));
        ASSERT_TRUE(store.Set("password", "p\xC3\xA4ss"));
        ASSERT_TRUE(store.Set("authKey", "token-2"));
        ASSERT_TRUE(store.Set("empty", ""));
    }
    SecureStore reopened(folder_);
    EXPECT_EQ(reopened.Get("authKey"), "token-2");
    EXPECT_EQ(reopened.Get("password"), "p\xC3\xA4ss");
    EXPECT_EQ(reopened.Get("empty"), "");
    EXPECT_FALSE(reopened.Get("other"));
}

TEST_F(SecureStoreTest, Delete_RemovesOnlyThatKeyForGood) {
    {
        SecureStore store(folder_);
        ASSERT_TRUE(store.Set("authKey", "token"));
        ASSERT_TRUE(store.Set("password", "secret"));
        EXPECT_TRUE(store.Delete("authKey"));
        EXPECT_TRUE(store.Delete("never-set"));
        EXPECT_FALSE(store.Get("authKey"));
    }
    SecureStore reopened(folder_);
    EXPECT_FALSE(reopened.Get("authKey"));
    EXPECT_EQ(reopened.Get("password"), "secret");
}

TEST_F(SecureStoreTest, Files_HoldNoPlaintextAndAreReadableByTheOwnerOnly) {
    mode_t previous = umask(0);
    {
        SecureStore store(folder_);
        ASSERT_TRUE(store.Set("password", "correct horse battery staple"));
    }
    umask(previous);
    const std::string sealed = Read(StoreFile());
    EXPECT_EQ(sealed.find("correct horse"), std::string::npos);
    EXPECT_EQ(sealed.find("password"), std::string::npos);
    for (const auto& file : {KeyFile(), StoreFile()}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_FALSE(fs::exists(StoreFile().string() + ".tmp"));
}

TEST_F(SecureStoreTest, WrongKeyOrDamagedFile_ReadsAsAbsentWithAWarning) {
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"other key", [&] { Write(KeyFile(), std::string(32, 'k')); }},
        {"damaged key file", [&] { Write(KeyFile(), "short"); }},
        {"flipped byte",
         [&] {
             std::string bytes = Read(StoreFile());
             bytes[bytes.size() / 2] ^= 0x01;
             Write(StoreFile(), bytes);
         }},
        {"cut short", [&] { Write(StoreFile(), Read(StoreFile()).substr(0, 20)); }},
        {"emptied", [&] { Write(StoreFile(), ""); }},
    };
    for (const auto& [name, damage] : faults) {
        SCOPED_TRACE(name);
        fs::remove_all(folder_);
        {
            SecureStore store(folder_);
            ASSERT_TRUE(store.Set("authKey", "token"));
        }
        damage();
        engine::LogCapture log;
        SecureStore damaged(folder_);
        EXPECT_FALSE(damaged.Get("authKey"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Secure store"));

        // The next write replaces what could not be read.
        ASSERT_TRUE(damaged.Set("authKey", "fresh"));
        EXPECT_EQ(SecureStore(folder_).Get("authKey"), "fresh");
    }
}

TEST_F(SecureStoreTest, FailedWrite_KeepsThePreviousValueOnDiskAndInMemory) {
    SecureStore store(folder_);
    ASSERT_TRUE(store.Set("authKey", "old"));
    fs::create_directory(StoreFile().string() +
                         ".tmp");  // the write's temporary file cannot be made

    engine::LogCapture log;
    EXPECT_FALSE(store.Set("authKey", "new"));
    EXPECT_FALSE(store.Delete("authKey"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be written"));
    EXPECT_EQ(store.Get("authKey"), "old");
    EXPECT_EQ(SecureStore(folder_).Get("authKey"), "old");
}

}  // namespace
