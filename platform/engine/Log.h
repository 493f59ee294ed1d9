#pragma once
// The engine log: three levels, lines written only in development builds, and a capture
// sink that tests install to read what was logged.
#include <fmt/format.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

void Write(LogLevel level, std::string_view text);

// Error lines written since the process started (a scripted run can fail on any).
std::size_t ErrorCount();

// Development-build flag consulted by the Dev* forms (set by the application at start).
void SetDevelopmentBuild(bool on);
bool IsDevelopmentBuild();

template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Log, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Written only in development builds.
template <typename... A>
void DevInfo(fmt::format_string<A...> f, A&&... a) {
    if (IsDevelopmentBuild()) Write(LogLevel::Log, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void DevWarning(fmt::format_string<A...> f, A&&... a) {
    if (IsDevelopmentBuild()) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void DevError(fmt::format_string<A...> f, A&&... a) {
    if (IsDevelopmentBuild()) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// Runs `call`; what it throws is logged at error level as "<source> threw: <what>" and the
// caller goes on. `source()` names the caller and is only evaluated on a failure.
template <typename F, typename N>
void Guarded(F&& call, N&& source) {
    try {
        call();
    } catch (const std::exception& e) {
        Error("{} threw: {}", source(), e.what());
    } catch (...) {
        Error("{} threw", source());
    }
}

}  // namespace Log

// Collects every line logged while it lives (nested captures each see every line).
// Set `echo` to false to keep captured lines off stderr.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    bool echo_;
    LogCapture* previous_;
};

}  // namespace engine
