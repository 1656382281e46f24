/*
 * Binds the rules' refill timer to one preference store and one clock. The constructors give the
 * base its starting state, and the nested Store passes each key access straight on, keeping no
 * copy.
 */
#include "quests/TimeRefillUnit.h"

#include "engine/Prefs.h"

namespace qm {

// The base is built before m_Clock is bound, so the time must come from the parameter.
TimeRefillUnit::TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock)
    : RefillTimer(clock.Now()), m_Store(prefs), m_Clock(clock) {}

TimeRefillUnit::TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock, int refillTime, int maxValue,
                               int defaultValue, std::string key)
    : RefillTimer(refillTime, maxValue, defaultValue, std::move(key), clock.Now()), m_Store(prefs), m_Clock(clock) {}

TimeRefillUnit::TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock, const rules::RefillTimer& timer)
    : RefillTimer(timer), m_Store(prefs), m_Clock(clock) {
    // Replaces the stamp copied along with `timer`.
    UpdateLastTimeChanged();
}

bool TimeRefillUnit::Store::HasKey(const std::string& key) const { return m_Prefs.HasKey(key); }
int TimeRefillUnit::Store::GetInt(const std::string& key, int fallback) const { return m_Prefs.GetInt(key, fallback); }
std::string TimeRefillUnit::Store::GetString(const std::string& key) const { return m_Prefs.GetString(key, ""); }
void TimeRefillUnit::Store::SetInt(const std::string& key, int value) { m_Prefs.SetInt(key, value); }
void TimeRefillUnit::Store::SetString(const std::string& key, const std::string& value) { m_Prefs.SetString(key, value); }

}  // namespace qm
