#pragma once
// The frame-rate monitor: an interface panel with frames per second, the frame time
// (finished and as submitted) and a small graph of the last seconds' frame times. It reads
// the timings the host reports after each frame (Engine::onFrameTimed) and draws with the
// interface layer, so place it on an overlay canvas; its rectangle is the panel. It shows only
// in development builds (the build settings also switch it off for published builds).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace platform {

class FpsMonitor : public engine::Component {
public:
    float graphSeconds = 3;          // how far back the graph reaches
    float graphCeilingMs = 50;       // a frame this long fills the graph's height
    float labelRefreshSeconds = 0.25f;
    engine::Color budgetColor{0.3f, 0.85f, 0.4f, 0.9f};  // bars within the frame-rate target
    engine::Color overBudgetColor{0.95f, 0.35f, 0.25f, 0.9f};

    // Frames per second over the last second of reports (by the host's real frame intervals,
    // or the engine's when the host gives none).
    float framesPerSecond() const { return fps_; }
    // The latest report; zeros before the first.
    const engine::FrameTiming& lastTiming() const { return last_; }
    // The read-out: "60 fps  16.7 ms (2.1 ms submitted, render 0.4 ms)".
    std::string ReadOut() const;
    // Heights of the graph's bars, 0..1, oldest first.
    const std::vector<float>& barHeights() const { return heights_; }

    // One frame's report; non-finite or negative figures read as 0.
    void Report(const engine::FrameTiming& timing);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Sample {
        double at = 0;        // on the monitor's clock: the sum of the intervals reported
        double interval = 0;  // seconds since the frame before
        engine::FrameTiming timing;
    };
    void Refresh();

    std::deque<Sample> samples_;
    engine::FrameTiming last_;
    float fps_ = 0;
    double clock_ = 0;
    double labelShownAt_ = -1e9;
    std::vector<float> heights_;
    engine::Ref<engine::Text> label_;
    std::vector<engine::Ref<engine::Image>> bars_;
};

}  // namespace platform
