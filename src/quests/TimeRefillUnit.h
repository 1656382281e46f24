#pragma once
// A stored counter that refills by one every fixed number of wall-clock seconds, across restarts.
#include <functional>
#include <string>

#include "platform/WallClock.h"

namespace eng {
class Prefs;
}

namespace qm {

/// A plain object (not a component) holding a value between 0 and a maximum. Each time
/// m_TimeForRefill seconds of wall-clock time have passed since m_LastTimeChange, the value gains
/// one, until it is full. The value and the time stamp are kept in the preference store (the
/// stamp as en-US local text, "12/18/2026 8:40:40 AM"), so time the app was closed counts.
///
/// A clock that was set back (the stamp lies in the future) moves the stamp to now and saves it,
/// so the unit waits one refill time instead of the size of the error. A stored stamp that does
/// not read back as a time starts the unit afresh, full.
///
/// The store and the clock must outlive the unit. Main thread only.
class TimeRefillUnit {
public:
    using RefillCallback = std::function<void()>;

    /// A unit with the starting values: refill 72000 s, maximum 1, value and default 5, keys
    /// "LifeTime" and "LastTimeAdd", stamp now. Nothing is read or written.
    TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock);
    /// The keyed unit: refill `refillTime` seconds, maximum `maxValue`, default `defaultValue`,
    /// value key `key` and time key "LastTimeAdd" + `key`. The value stays 5 until Load or InitNew.
    TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock, int refillTime, int maxValue, int defaultValue,
                   std::string key);

    /// Reads value and stamp (missing ones: the default value and now; a value outside 0..max is
    /// brought inside) and catches up on missed refills. Stores only what the catch-up changes.
    void Load();
    /// Value = default; nothing is stored.
    void InitNew();
    /// The catch-up step of Load: like Update, but a unit that has just become full keeps its
    /// m_TimeToNextAdd.
    void PreloadData();
    /// Writes the value (int) and the stamp (text) under their keys.
    void Save();
    /// Back to the default: stores the default value and now, and reads both back.
    void Reset();
    /// Stamp = now (nothing stored).
    void UpdateLastTimeChanged();
    /// Raises the value by `amount`, capped at the maximum; true when it was below the maximum.
    /// Nothing is stored; the stamp is untouched.
    bool Add(int amount);
    /// Spends one: a full unit starts its refill clock now; the value drops by one (never below 0)
    /// and is saved.
    void Consume();
    /// Sets the refill time (seconds; values below 1 count as 1) and saves.
    void SetupRefillTime(int refillTime);
    /// Called after each refill step (may be empty).
    void SetRefillCallback(RefillCallback callback) { m_RefillCallback = std::move(callback); }
    /// The value now.
    int GetCurrentValue() const { return m_CurrentValue; }
    /// The time left to the next refill: type 3 "HH:MM:SS", type 2 "MM:SS" (minutes not wrapped),
    /// other types "". A full unit gives `defValue` whatever the type.
    std::string GetTimeToNextAdd(int type, const std::string& defValue) const;
    /// The refill step; the owner calls it every frame.
    void Update();

    /// Seconds from the stamp to now as the unit's clock reads them (negative when set back).
    double ElapsedSeconds() const;

    int m_TimeForRefill = 72000;  ///< seconds per refill step (at least 1)
    int m_MaxVlue = 1;            ///< the value refilling stops at
    int m_CurrentValue = 5;       ///< 0..m_MaxVlue in normal use
    int m_DefaultValue = 5;       ///< value of a unit with nothing stored
    plat::LocalDateTime m_LastTimeChange;  ///< the moment the next refill step counts from
    int m_TimeToNextAdd = 0;      ///< seconds to the next step as of the last Update (0..refill)
    std::string m_KeyValue = "LifeTime";
    std::string m_KeyTime = "LastTimeAdd";
    RefillCallback m_RefillCallback;

private:
    void Refill(bool fromUpdate);
    plat::LocalDateTime NowWholeSeconds() const;
    eng::Prefs& m_Prefs;
    const plat::WallClock& m_Clock;
};

}  // namespace qm
