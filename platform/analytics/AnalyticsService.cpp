/*
 * Writes analytics events to a local file, one JSON object a line, and posts them in batches to an
 * HTTP collector when its URL is set. CustomEvent() appends the event to the file first and then
 * queues the same text in pending_, with pendingEvents_ counting what is queued. When the count
 * reaches the batch size, Flush() sends the queue as one JSON array and empties it. The destructor
 * sends what is left. An event whose file write fails is not queued.
 */
#include "platform/analytics.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/http.h"

#include <sys/utsname.h>

#include <chrono>
#include <fstream>

namespace platform {
namespace {

// A missing or unreadable file gives an empty string, which DeviceModel() takes as no answer.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    // The remainder is the part below a second: a count of 1700000000123 gives .123Z.
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(now.time_since_epoch().count() % 1000));
    return std::string(text) + millis;
}

std::string SystemName() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

// Caps how long the service waits at shutdown for its last batch to leave.
constexpr std::chrono::milliseconds kShutdownWait{2000};

}  // namespace

AnalyticsService::AnalyticsService() : AnalyticsService(AnalyticsSettings{}) {}

AnalyticsService::AnalyticsService(AnalyticsSettings settings) : settings_(std::move(settings)) {
    if (settings_.eventsFile.empty())
        settings_.eventsFile = std::filesystem::path(engine::Application::persistentDataPath()) / kEventsFileName;
    if (settings_.batchSize == 0) settings_.batchSize = 1;
}

AnalyticsService::~AnalyticsService() {
    // Sends a batch that has not filled up. http_ is created with the first batch, so it can still
    // be null below.
    Flush();
    if (http_) http_->WaitUntilIdle(kShutdownWait);
}

AnalyticsService& AnalyticsService::Current() {
    return engine::Engine::Current().service<AnalyticsService>();
}

// True means that the event was written to the file; it says nothing of delivery to the collector.
bool AnalyticsService::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (!enabled_ || name.empty()) return false;
    engine::Json event = {{"time", UtcTimestamp()}, {"event", name}, {"parameters", engine::Json::object()}};
    for (const auto& [key, value] : parameters) event["parameters"][key] = value;
    if (deviceStats_) event["device"] = {{"model", DeviceModel()}, {"system", SystemName()}};
    // Outside text may hold invalid UTF-8: it is written with replacement characters.
    const std::string line = event.dump(-1, ' ', false, engine::Json::error_handler_t::replace);

    std::error_code ec;
    std::filesystem::create_directories(settings_.eventsFile.parent_path(), ec);
    std::ofstream out(settings_.eventsFile, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing before the test brings buffered write errors into the stream state. A directory
    // that could not be created shows up here too, because the file then fails to open.
    out.flush();
    if (!out) {
        engine::Log::Warning("Analytics: could not write {}", settings_.eventsFile.string());
        return false;
    }

    if (settings_.collectorUrl.empty()) return true;
    // Flush() adds the brackets: events A and B are held as A,B and sent as [A,B].
    if (pendingEvents_ > 0) pending_ += ',';
    pending_ += line;
    if (++pendingEvents_ >= settings_.batchSize) Flush();
    return true;
}

void AnalyticsService::Flush() {
    if (pendingEvents_ == 0 || settings_.collectorUrl.empty()) return;
    if (!http_) http_ = std::make_unique<HttpClient>();
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = settings_.collectorUrl;
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = "[" + pending_ + "]";
    // Copied before the reset, because the reply handler still needs the number.
    const std::size_t count = pendingEvents_;
    pending_.clear();
    pendingEvents_ = 0;
    // The file keeps every event, so a batch the collector refuses is reported, not retried.
    http_->Send(std::move(request), [count](HttpResponsePtr response) {
        if (!response || !response->success)
            engine::Log::Warning("Analytics: the collector did not take {} events", count);
    });
}

std::string AnalyticsService::DeviceModel() {
    const std::string vendor = ReadFirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    utsname u{};
    if (uname(&u) == 0) return std::string(u.machine) + " computer";
    return "Unknown device";
}

}  // namespace platform
