#pragma once
// The engine log (always written) and the debug log (only with the debug switch on).
#include <functional>
#include <mutex>
#include <string>

#include <fmt/format.h>

namespace eng {

/// Where log lines go: standard error by default; tests and tools may capture them.
/// Thread-safe (the ad network's thread logs too).
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;
    /// Writes one line to the engine log.
    static void Info(const std::string& line);
    /// Formats with fmt and writes one line.
    template <class... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    /// Writes one line only when the debug switch is on.
    static void Debug(const std::string& line);
    /// The debug switch (off unless the configuration turns it on).
    static void SetDebug(bool on);
    static bool DebugOn();
    /// Replaces the sink (null restores standard error). Returns the old one.
    static Sink SetSink(Sink sink);
    /// Lines written so far (both kinds), for tests.
    static long LineCount();
};

}  // namespace eng
