/*
 * Sends log lines to stderr and to the live captures, and counts errors. Captures form a stack:
 * g_capture points to the newest, each one links to the one before it, and Write walks the chain.
 * One mutex guards the chain, the error count and the adding of lines.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
bool g_development = true;
LogCapture* g_capture = nullptr;
std::size_t g_errors = 0;
std::mutex g_mutex;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    // Reached only by a value outside the enum.
    return "";
}
}  // namespace

std::size_t Log::ErrorCount() {
    std::lock_guard lock(g_mutex);
    return g_errors;
}

void Log::SetDevelopmentBuild(bool on) { g_development = on; }
bool Log::IsDevelopmentBuild() { return g_development; }

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    // Counted even when a capture keeps the line off stderr.
    if (level == LogLevel::Error) ++g_errors;
    bool echo = true;
    for (LogCapture* c = g_capture; c; c = c->previous_) {
        c->lines_.push_back({level, std::string(text)});
        // One capture without echo is enough to silence stderr, but the walk goes on so that outer
        // captures still get the line.
        echo = echo && c->echo_;
    }
    if (echo) fmt::print(stderr, "{}{}\n", Prefix(level), text);
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    // Captures end in reverse order of creation.
    g_capture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences; an empty fragment matches every line.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
