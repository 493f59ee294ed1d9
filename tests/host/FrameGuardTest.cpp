/*
 * Runs single engine frames through host::RunGuardedFrame and checks its result: true after a
 * frame whose input source throws, with the error logged, and false once the application has been
 * told to quit.
 */
#include "host/FrameGuard.h"

#include "tests/support/EngineTest.h"

#include <stdexcept>

using namespace engine;

namespace {

class FrameGuardTest : public testing_support::EngineTest {};

// Throws while reading the input of its first frame.
class FaultyInput : public InputSource {
public:
    void Poll(InputState&, std::uint64_t frame, double) override {
        if (frame == 1) throw std::runtime_error("device lost");
    }
};

TEST_F(FrameGuardTest, WhatEscapesAFrameIsACrashReportLineAndTheHostKeepsRunning) {
    FaultyInput input;
    engine_->SetInputSource(&input);
    LogCapture log;
    EXPECT_TRUE(host::RunGuardedFrame(*engine_, 1.f / 60));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Crash report: frame 1 threw: device lost"));
    EXPECT_TRUE(host::RunGuardedFrame(*engine_, 1.f / 60));
    EXPECT_EQ(frame(), 2u);
    // `input` dies with this test, so the engine gets the fixture's script back before that.
    engine_->SetInputSource(&script_);
}

TEST_F(FrameGuardTest, QuitEndsTheRun) {
    Application::Quit();
    EXPECT_FALSE(host::RunGuardedFrame(*engine_, 1.f / 60));
}

}  // namespace
