#pragma once
// A test fixture with a running engine: its own temporary data folder, a scripted input
// source, and helpers that step the clock.
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// A fresh, empty folder under the system's temporary folder, removed when it goes away.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tw-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// This test process's own copy of the content's streaming assets. Playing media decodes that
// folder in place and encodes it again afterwards, and test processes run side by side: one
// shared folder would change under a player in another process.
inline const std::string& ProcessStreamingAssets() {
    static TempFolder folder;
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const std::string copy = folder / "StreamingAssets";
        const char* content = std::getenv("TW_CONTENT_DIR");
        const char* source = std::getenv("TW_SOURCE_DIR");
        const fs::path from = content && *content ? fs::path(content)
                              : source            ? fs::path(source) / "content"
                                                  : fs::path();
        std::error_code ec;
        if (!from.empty()) fs::copy(from / "StreamingAssets", copy, fs::copy_options::recursive, ec);
        fs::create_directories(copy, ec);
        return copy;
    }();
    return path;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { engine_.reset(); }

    virtual engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.persistentDataPath = data_.path();
        c.streamingAssetsPath = ProcessStreamingAssets();
        return c;
    }
    void StartEngine() {
        engine_ = std::make_unique<engine::Engine>(Config());
        engine_->SetInputSource(&script_);
    }
    void RestartEngine() {
        engine_.reset();
        StartEngine();
    }

    // One frame of `dt` seconds.
    void Step(float dt = 1.f / 60.f) { engine_->Frame(dt); }
    void Steps(int n, float dt = 1.f / 60.f) { engine_->Frames(n, dt); }
    // Frames of `dt` until `seconds` of engine time have passed.
    void Advance(float seconds, float dt = 1.f / 60.f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        Steps(n, dt);
    }
    std::uint64_t frame() const { return engine_->clock().frameCount; }

    TempFolder data_;
    engine::ScriptedInput script_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
