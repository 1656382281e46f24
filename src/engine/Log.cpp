/*
 * Sends both kinds of log line through Write, which counts and outputs them one at a time under a
 * mutex.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>

namespace eng {

namespace {
std::mutex g_Mutex;
Log::Sink g_Sink;
std::atomic<bool> g_Debug{false};
std::atomic<long> g_Lines{0};

void Write(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    ++g_Lines;
    if (g_Sink) {
        // Runs with g_Mutex held, so a sink must not log or call SetSink itself.
        g_Sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void Log::Info(const std::string& line) { Write(line); }
void Log::Debug(const std::string& line) {
    if (g_Debug) Write(line);
}
void Log::SetDebug(bool on) { g_Debug = on; }
bool Log::DebugOn() { return g_Debug; }
Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    Sink old = std::move(g_Sink);
    g_Sink = std::move(sink);
    // Empty when standard error was in use; passing it back to SetSink restores that.
    return old;
}
long Log::LineCount() { return g_Lines; }

}  // namespace eng
