/*
 * Logs a copy of each vibration pattern until the log is cleared.
 */
#include "platform/null/RecordingHaptics.h"

namespace plat {

void RecordingHaptics::Vibrate(const std::vector<int>& patternMs) { m_Patterns.push_back(patternMs); }

void RecordingHaptics::Clear() { m_Patterns.clear(); }

}  // namespace plat
