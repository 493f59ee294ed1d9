/*
 * Builds a small panel of a text line and a bar graph, and feeds it from the engine's frame
 * reports. OnCreate makes the objects once; while enabled, the component listens for reports.
 * Report cleans each one, adds it to a queue of samples on the monitor's own clock and works out
 * the frame rate, then Refresh redraws bars and label from that queue.
 */
#include "platform/fps_monitor.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kBars = 60;
constexpr float kLabelShare = 0.45f;  // of the panel's height, at its top

// The cap of 1e6 ms keeps one wild figure from pushing the clock ahead by more than 1000 seconds.
double Sane(double ms) { return std::isfinite(ms) && ms > 0 ? std::min(ms, 1e6) : 0.0; }

engine::InterfaceRect* Stretch(engine::SceneObject* o, engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // With no extra size and no offset, the rectangle covers exactly the area between its anchors.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

}  // namespace

void FpsMonitor::OnCreate() {
    if (!engine::Application::isDevelopmentBuild()) {
        // Returning here leaves heights_ empty, which makes Refresh do nothing.
        sceneObject()->SetActive(false);
        return;
    }
    engine::SceneObject* self = sceneObject();
    engine::InterfaceRect::Of(self);
    auto* background = self->AddComponent<engine::Image>();
    background->color = engine::Color(0, 0, 0, 0.55f);
    background->raycastTarget = false;

    engine::SceneObject* text = engine::SceneObject::Create("FpsReadOut", &self->transform());
    Stretch(text, {0, 1 - kLabelShare}, {1, 1});
    auto* label = text->AddComponent<engine::Text>();
    label->fontSize = 13;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->raycastTarget = false;
    label_ = label;

    engine::SceneObject* graph = engine::SceneObject::Create("FpsGraph", &self->transform());
    Stretch(graph, {0.03f, 0.06f}, {0.97f, 1 - kLabelShare});
    for (int i = 0; i < kBars; ++i) {
        engine::SceneObject* bar = engine::SceneObject::Create("Bar", &graph->transform());
        float x = static_cast<float>(i) / kBars;
        // Each bar fills 80% of its slot and leaves a gap: bar 30 runs from 0.5 to about 0.513.
        // Its height stays zero until Refresh raises the top anchor.
        auto* rect = Stretch(bar, {x, 0}, {x + 0.8f / kBars, 0});
        rect->SetPivot({0.5f, 0});
        auto* image = bar->AddComponent<engine::Image>();
        image->raycastTarget = false;
        image->color = budgetColor;
        bars_.push_back(image);
    }
    // Must come before Refresh, which returns at once while heights_ is empty.
    heights_.assign(kBars, 0.f);
    Refresh();
}

void FpsMonitor::OnEnable() {
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->onFrameTimed().Add(this, &FpsMonitor::Report);
}

void FpsMonitor::OnDisable() {
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->onFrameTimed().Remove(this, &FpsMonitor::Report);
}

void FpsMonitor::Report(const engine::FrameTiming& timing) {
    last_ = {Sane(timing.finishedMilliseconds), Sane(timing.submittedMilliseconds), Sane(timing.renderMilliseconds),
             Sane(timing.intervalMilliseconds)};
    // A missing or rejected interval reads as 0, and the engine's unscaled frame time then stands
    // in for it.
    const double interval =
        last_.intervalMilliseconds > 0 ? last_.intervalMilliseconds / 1000.0 : engine::Time::unscaledDeltaTime();
    clock_ += interval;
    const double now = clock_;
    samples_.push_back({now, interval, last_});
    // At least one second is kept even for a shorter graph, because the frame rate below is
    // counted over a full second.
    const double keep = std::max(1.0, static_cast<double>(std::isfinite(graphSeconds) ? graphSeconds : 1.f));
    while (!samples_.empty() && samples_.front().at <= now - keep) samples_.pop_front();

    // Frames over the reports of the last second.
    int frames = 0;
    double span = 0;
    // Samples are in time order, so walking back from the newest can stop at the first one too
    // old. Dividing by the summed intervals handles slow frames too: a single frame of 2 seconds
    // gives 0.5 fps.
    for (auto it = samples_.rbegin(); it != samples_.rend() && it->at > now - 1.0; ++it) {
        ++frames;
        span += it->interval;
    }
    fps_ = span > 0 ? static_cast<float>(frames / span) : 0.f;
    Refresh();
}

std::string FpsMonitor::ReadOut() const {
    return fmt::format("{:.0f} fps  {:.1f} ms ({:.1f} ms submitted, render {:.1f} ms)", fps_,
                       last_.finishedMilliseconds, last_.submittedMilliseconds, last_.renderMilliseconds);
}

void FpsMonitor::Refresh() {
    if (heights_.empty()) return;
    // Each bar is one slice of the window: the longest frame finished in it.
    const double now = clock_;
    // The lower limit keeps the division by window valid when graphSeconds is zero or negative.
    const double window = std::max(0.1, static_cast<double>(std::isfinite(graphSeconds) ? graphSeconds : 1.f));
    const double ceiling = std::isfinite(graphCeilingMs) && graphCeilingMs > 0 ? graphCeilingMs : 50.0;
    std::fill(heights_.begin(), heights_.end(), 0.f);
    for (const Sample& s : samples_) {
        double age = now - s.at;
        if (age < 0 || age >= window) continue;
        // The newest frame lands in the last bar. With a 3 second window, age 0 gives bar 59, age
        // 1.5 gives 29 and age 2.99 gives 0.
        int bar = kBars - 1 - static_cast<int>(age / window * kBars);
        float h = static_cast<float>(std::min(1.0, s.timing.finishedMilliseconds / ceiling));
        // Frames sharing a slice keep the tallest height, so a single slow frame stays visible
        // among fast ones.
        heights_[static_cast<std::size_t>(std::clamp(bar, 0, kBars - 1))] =
            std::max(heights_[static_cast<std::size_t>(std::clamp(bar, 0, kBars - 1))], h);
    }
    int target = engine::Application::targetFrameRate();
    // The budget as a bar height: a target of 60 under a 50 ms ceiling gives 16.7 / 50, about
    // 0.33. A target of zero or less counts as 60.
    const float budget = static_cast<float>(1000.0 / (target > 0 ? target : 60) / ceiling);
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        if (!bars_[i]) continue;
        auto* rect = bars_[i]->rectTransform();
        rect->SetAnchorMax({rect->anchorMax().x, heights_[i]});
        // The small margin keeps rounding from colouring a frame that is exactly on budget as over
        // it.
        bars_[i]->color = heights_[i] > budget + 1e-4f ? overBudgetColor : budgetColor;
    }
    // labelShownAt_ starts far in the past, so the first Refresh fills the label without waiting.
    if (label_ && now - labelShownAt_ >= labelRefreshSeconds) {
        labelShownAt_ = now;
        label_->text = ReadOut();
    }
}

}  // namespace platform
