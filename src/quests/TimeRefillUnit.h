#pragma once
// A stored counter that refills by one every fixed number of wall-clock seconds, across restarts:
// the rules' refill timer kept in the play screen's preference store, on the device's clock.
#include <string>

#include "platform/WallClock.h"
#include "rules/RefillTimer.h"

namespace eng {
class Prefs;
}

namespace qm {

/// The rules' RefillTimer (its fields, its stored form and its rules) with the preference store
/// and the clock it uses: each call hands the timer the store and the clock's time now.
///
/// The store and the clock must outlive the unit. Main thread only.
class TimeRefillUnit : public rules::RefillTimer {
public:
    /// A unit with the starting values: refill 72000 s, maximum 1, value and default 5, keys
    /// "LifeTime" and "LastTimeAdd", stamp now. Nothing is read or written.
    TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock);
    /// The keyed unit: refill `refillTime` seconds, maximum `maxValue`, default `defaultValue`,
    /// value key `key` and time key "LastTimeAdd" + `key`. The value stays 5 until Load or InitNew.
    TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock, int refillTime, int maxValue, int defaultValue,
                   std::string key);
    /// The unit of the rules' timer `timer` (its refill time, maximum, default and keys), stamped
    /// now. Nothing is read or written.
    TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock, const rules::RefillTimer& timer);

    void Load() { RefillTimer::Load(m_Store, m_Clock.Now()); }
    void PreloadData() { RefillTimer::PreloadData(m_Store, m_Clock.Now()); }
    void Save() { RefillTimer::Save(m_Store); }
    void Reset() { RefillTimer::Reset(m_Store, m_Clock.Now()); }
    void UpdateLastTimeChanged() { RefillTimer::UpdateLastTimeChanged(m_Clock.Now()); }
    void Consume() { RefillTimer::Consume(m_Store, m_Clock.Now()); }
    void SetupRefillTime(int refillTime) { RefillTimer::SetupRefillTime(m_Store, refillTime); }
    /// The refill step; the owner calls it every frame.
    void Update() { RefillTimer::Update(m_Store, m_Clock.Now()); }
    /// Seconds from the stamp to now as the unit's clock reads them (negative when set back).
    double ElapsedSeconds() const { return RefillTimer::ElapsedSeconds(m_Clock.Now()); }
    /// The store the unit keeps its keys in, and the clock's time now, for the rules' own steps.
    rules::PrefStore& Keys() { return m_Store; }
    plat::LocalDateTime Now() const { return m_Clock.Now(); }

private:
    /// The preference store as the rules' PrefStore.
    class Store : public rules::PrefStore {
    public:
        explicit Store(eng::Prefs& prefs) : m_Prefs(prefs) {}
        bool HasKey(const std::string& key) const override;
        int GetInt(const std::string& key, int fallback) const override;
        std::string GetString(const std::string& key) const override;
        void SetInt(const std::string& key, int value) override;
        void SetString(const std::string& key, const std::string& value) override;

    private:
        eng::Prefs& m_Prefs;
    };
    Store m_Store;
    const plat::WallClock& m_Clock;
};

}  // namespace qm
