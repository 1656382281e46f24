#pragma once
// The debug log: lines that appear only when the debug switch of GlobalConfig is on.
#include <string>

namespace eng {
class GameObject;
}

namespace qm {

/// Logging front that is silent unless GlobalConfig::isDebugMode is true; then each call writes
/// one line to the engine log, prefixed by its level ("[debug]", "[error]", "[warning]") and,
/// with a context object, followed by " (<object name>)". Callable from any thread; a context
/// object must then not be renamed or destroyed meanwhile.
class DebugLog {
public:
    /// An information line.
    static void Log(const std::string& msg);
    /// An information line linked to `context` (null: as without one).
    static void Log(const std::string& msg, const eng::GameObject* context);
    /// An error line.
    static void LogError(const std::string& msg);
    /// An error line linked to `context`.
    static void LogError(const std::string& msg, const eng::GameObject* context);
    /// A warning line.
    static void LogWarning(const std::string& msg);
    /// A warning line linked to `context`.
    static void LogWarning(const std::string& msg, const eng::GameObject* context);
};

}  // namespace qm
