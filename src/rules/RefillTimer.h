#pragma once
// A stored counter that refills by one every fixed number of seconds of local time, across
// restarts: the timed video quests' timers. The time is handed in; the rules read no clock.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/LocalDateTime.h"

namespace qm::rules {

/// Where a timer keeps its two keys: the play screen's preference store, or a JSON object of the
/// preference file's form. Missing keys read as the fallback; an int is read only from an int, a
/// text only from a text.
class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int fallback) const = 0;
    /// The text under `key`; "" when it is missing or not a text.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
};

/// A PrefStore over a JSON object (made one when it is not), keys as the preference file holds
/// them: an int as a JSON integer, a text as a JSON string. The object must outlive the store.
class JsonPrefStore : public PrefStore {
public:
    explicit JsonPrefStore(nlohmann::json& object);
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int fallback) const override;
    std::string GetString(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;

private:
    nlohmann::json& m_Object;
};

/// A value between 0 and a maximum. Each time m_TimeForRefill seconds of local time have passed
/// since m_LastTimeChange, the value gains one, until it is full. The value and the stamp are kept
/// under two keys of a PrefStore: the value as an int under m_KeyValue, the stamp as en-US local
/// text under m_KeyTime ("12/18/2026 8:40:40 AM"), so time the app was closed counts.
///
/// A clock that was set back (the stamp lies in the future) moves the stamp to now and saves it,
/// so the timer waits one refill time instead of the size of the error. A stored stamp that does
/// not read back as a time starts the timer afresh, full.
///
/// `now` is the device's local time, handed in by the caller.
class RefillTimer {
public:
    using RefillCallback = std::function<void()>;

    /// A timer with the starting values: refill 72000 s, maximum 1, value and default 5, keys
    /// "LifeTime" and "LastTimeAdd", stamp `now`. Nothing is read or written.
    explicit RefillTimer(LocalDateTime now = {});
    /// The keyed timer: refill `refillTime` seconds, maximum `maxValue`, default `defaultValue`,
    /// value key `key` and time key "LastTimeAdd" + `key`. The value stays 5 until Load or
    /// InitNew.
    RefillTimer(int refillTime, int maxValue, int defaultValue, std::string key, LocalDateTime now = {});

    /// Reads value and stamp (missing ones: the default value and now; a value outside 0..max is
    /// brought inside) and catches up on missed refills. Stores only what the catch-up changes.
    void Load(PrefStore& store, LocalDateTime now);
    /// Value = default; nothing is stored.
    void InitNew();
    /// The catch-up step of Load: like Update, but a timer that has just become full keeps its
    /// m_TimeToNextAdd.
    void PreloadData(PrefStore& store, LocalDateTime now);
    /// Writes the value (int) and the stamp (text) under their keys.
    void Save(PrefStore& store) const;
    /// Back to the default: stores the default value and now, and reads both back.
    void Reset(PrefStore& store, LocalDateTime now);
    /// Stamp = now (nothing stored).
    void UpdateLastTimeChanged(LocalDateTime now);
    /// Raises the value by `amount`, capped at the maximum; true when it was below the maximum.
    /// Nothing is stored; the stamp is untouched.
    bool Add(int amount);
    /// Spends one: a full timer starts its refill clock now; the value drops by one (never below
    /// 0) and is saved.
    void Consume(PrefStore& store, LocalDateTime now);
    /// Sets the refill time (seconds; values below 1 count as 1) and saves.
    void SetupRefillTime(PrefStore& store, int refillTime);
    /// Called after each refill step (may be empty).
    void SetRefillCallback(RefillCallback callback) { m_RefillCallback = std::move(callback); }
    /// The value now.
    int GetCurrentValue() const { return m_CurrentValue; }
    /// True when the value is at its maximum.
    bool Full() const { return m_CurrentValue == m_MaxVlue; }
    /// The time left to the next refill: type 3 "HH:MM:SS", type 2 "MM:SS" (minutes not wrapped),
    /// other types "". A full timer gives `defValue` whatever the type.
    std::string GetTimeToNextAdd(int type, const std::string& defValue) const;
    /// The refill step; the owner calls it every frame.
    void Update(PrefStore& store, LocalDateTime now);

    /// Seconds from the stamp to `now` (negative when the clock was set back).
    double ElapsedSeconds(LocalDateTime now) const;

    /// The stored text of a stamp: en-US local text, held inside the years that read back.
    static std::string StampText(const LocalDateTime& t);

    int m_TimeForRefill = 72000;  ///< seconds per refill step (at least 1)
    int m_MaxVlue = 1;            ///< the value refilling stops at
    int m_CurrentValue = 5;       ///< 0..m_MaxVlue in normal use
    int m_DefaultValue = 5;       ///< value of a timer with nothing stored
    LocalDateTime m_LastTimeChange;  ///< the moment the next refill step counts from
    int m_TimeToNextAdd = 0;      ///< seconds to the next step as of the last Update (0..refill)
    std::string m_KeyValue = "LifeTime";
    std::string m_KeyTime = "LastTimeAdd";
    RefillCallback m_RefillCallback;

private:
    void Refill(PrefStore& store, LocalDateTime now, bool fromUpdate);
};

}  // namespace qm::rules
