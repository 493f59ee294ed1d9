#pragma once
// The analytics service: custom events with parameters, kept as JSON lines in a file of the
// persistent-data folder ("analytics.jsonl") and, when a collector address is configured,
// posted to it in batches as a JSON array. Collection, device statistics and performance
// reporting are switched on and off separately. One service per running engine; main thread.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class HttpClient;

using AnalyticsParameters = std::map<std::string, std::string, std::less<>>;

struct AnalyticsSettings {
    std::filesystem::path eventsFile;  // empty: <persistent data>/analytics.jsonl
    std::string collectorUrl;          // empty: events stay in the file only
    std::size_t batchSize = 20;        // events posted together to the collector
};

class AnalyticsService {
public:
    static constexpr const char* kEventsFileName = "analytics.jsonl";

    AnalyticsService();
    explicit AnalyticsService(AnalyticsSettings settings);
    // Posts what is still pending to the collector.
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // The running engine's service.
    static AnalyticsService& Current();

    // Switches
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Device statistics: the model and system added to every event.
    bool deviceStatsEnabled() const { return deviceStats_; }
    void SetDeviceStatsEnabled(bool on) { deviceStats_ = on; }
    bool performanceReportingEnabled() const { return performanceReporting_; }
    void SetPerformanceReportingEnabled(bool on) { performanceReporting_ = on; }

    // Where events go
    void SetCollectorUrl(std::string url) { settings_.collectorUrl = std::move(url); }
    const std::filesystem::path& eventsFile() const { return settings_.eventsFile; }

    // Events
    // Records the event; false when collection is off, the name is empty, or the line could
    // not be written.
    bool CustomEvent(std::string_view name, const AnalyticsParameters& parameters);
    // Posts the pending batch to the collector now (nothing without one).
    void Flush();
    std::size_t pendingCount() const { return pendingEvents_; }

    // The device model the system reports ("<vendor> <product>", else the machine type).
    static std::string DeviceModel();

private:
    AnalyticsSettings settings_;
    bool enabled_ = true;
    bool deviceStats_ = true;
    bool performanceReporting_ = true;
    std::string pending_;  // JSON objects of the next batch, comma-separated
    std::size_t pendingEvents_ = 0;
    std::unique_ptr<HttpClient> http_;  // made when the first batch is posted
};

}  // namespace platform
