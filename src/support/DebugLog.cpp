/*
 * Each public overload passes its level tag to one helper, which tests the switch, builds the text
 * and hands it to the engine log.
 */
#include "support/DebugLog.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "support/GlobalConfig.h"

namespace qm {

namespace {
void Write(const char* level, const std::string& msg, const eng::GameObject* context) {
    if (!GlobalConfig::isDebugMode) return;
    std::string line = std::string(level) + " " + msg;
    if (context) line += " (" + context->Name() + ")";
    // Errors and warnings also go out through Info, so only the prefix tells them apart:
    // LogError("x", obj) with an object named Tray gives "[error] x (Tray)".
    eng::Log::Info(line);
}
}  // namespace

void DebugLog::Log(const std::string& msg) { Write("[debug]", msg, nullptr); }
void DebugLog::Log(const std::string& msg, const eng::GameObject* context) { Write("[debug]", msg, context); }
void DebugLog::LogError(const std::string& msg) { Write("[error]", msg, nullptr); }
void DebugLog::LogError(const std::string& msg, const eng::GameObject* context) { Write("[error]", msg, context); }
void DebugLog::LogWarning(const std::string& msg) { Write("[warning]", msg, nullptr); }
void DebugLog::LogWarning(const std::string& msg, const eng::GameObject* context) {
    Write("[warning]", msg, context);
}

}  // namespace qm
