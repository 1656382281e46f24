/*
 * Counts a value back up to its maximum by comparing a saved stamp with the time handed in, and
 * supplies a JSON-backed store for both. Load restores them and catches up on missed steps, Update
 * runs the same Refill as time goes on, and Consume spends one and, from full, starts the wait.
 * Add, InitNew and UpdateLastTimeChanged change memory only, so their effect is lost unless a
 * later call saves.
 */
#include "rules/RefillTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace qm::rules {

namespace {
// Pads but never shortens: 5 gives "05" and 125 stays "125".
std::string TwoDigits(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%ld", v < 10 ? "0" : "", v);
    return buf;
}
}  // namespace

// ---- the JSON store ------------------------------------------------------------------------------

JsonPrefStore::JsonPrefStore(nlohmann::json& object) : m_Object(object) {
    // The caller's own value is replaced, since m_Object is a reference; writing by text key into
    // a list or a number would throw.
    if (!m_Object.is_object()) m_Object = nlohmann::json::object();
}

bool JsonPrefStore::HasKey(const std::string& key) const { return m_Object.contains(key); }

int JsonPrefStore::GetInt(const std::string& key, int fallback) const {
    const auto it = m_Object.find(key);
    if (it == m_Object.end()) return fallback;
    // Unsigned comes first because is_number_integer is true for it too, and a huge unsigned
    // number read as signed would turn negative. A stored 4294967296 gives the fallback.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT_MAX) ? fallback : static_cast<int>(u);
    }
    if (it->is_number_integer()) {
        const auto i = it->get<std::int64_t>();
        return i < INT_MIN || i > INT_MAX ? fallback : static_cast<int>(i);
    }
    return fallback;
}

std::string JsonPrefStore::GetString(const std::string& key) const {
    const auto it = m_Object.find(key);
    return it != m_Object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void JsonPrefStore::SetInt(const std::string& key, int value) { m_Object[key] = value; }

void JsonPrefStore::SetString(const std::string& key, const std::string& value) { m_Object[key] = value; }

// ---- the timer -----------------------------------------------------------------------------------

RefillTimer::RefillTimer(LocalDateTime now) : m_LastTimeChange(now) {}

RefillTimer::RefillTimer(int refillTime, int maxValue, int defaultValue, std::string key, LocalDateTime now)
    : RefillTimer(now) {
    // With 0 the test in Refill would hold at once and the timer would fill without any wait.
    m_TimeForRefill = std::max(1, refillTime);
    m_MaxVlue = maxValue;
    m_DefaultValue = defaultValue;
    m_KeyValue = std::move(key);
    m_KeyTime = "LastTimeAdd" + m_KeyValue;
}

std::string RefillTimer::StampText(const LocalDateTime& t) {
    // A clock set far back or forward keeps the stamp a time that reads back.
    return t.Storable().ToLocaleText();
}

double RefillTimer::ElapsedSeconds(LocalDateTime now) const {
    return static_cast<double>(now.ToSeconds() - m_LastTimeChange.ToSeconds());
}

void RefillTimer::Load(PrefStore& store, LocalDateTime now) {
    m_CurrentValue = store.HasKey(m_KeyValue) ? store.GetInt(m_KeyValue, m_DefaultValue) : m_DefaultValue;
    // A value from a damaged or hand-edited store could otherwise refill for ever.
    m_CurrentValue = std::clamp(m_CurrentValue, 0, std::max(0, m_MaxVlue));
    if (!store.HasKey(m_KeyTime)) {
        // A missing stamp starts as now passed through the text form, as a stored one would be
        // read; if that does not parse, now is used directly.
        auto read = LocalDateTime::ParseLocaleText(now.ToLocaleText());
        m_LastTimeChange = read ? *read : now;
    } else if (auto t = LocalDateTime::ParseLocaleText(store.GetString(m_KeyTime))) {
        m_LastTimeChange = *t;
    } else {
        // The stamp cannot be read: start afresh, full, and replace the bad text.
        m_CurrentValue = std::max(0, m_MaxVlue);
        m_LastTimeChange = now;
        m_TimeToNextAdd = 0;
        Save(store);
    }
    PreloadData(store, now);
}

void RefillTimer::InitNew() { m_CurrentValue = m_DefaultValue; }

void RefillTimer::PreloadData(PrefStore& store, LocalDateTime now) { Refill(store, now, false); }

void RefillTimer::Update(PrefStore& store, LocalDateTime now) { Refill(store, now, true); }

void RefillTimer::Refill(PrefStore& store, LocalDateTime now, bool fromUpdate) {
    // A full timer leaves before the time is looked at, so its stamp grows old. Consume therefore
    // has to set a new one when the value leaves the maximum.
    if (m_CurrentValue >= m_MaxVlue) return;
    double elapsed = ElapsedSeconds(now);
    if (elapsed < 0) {
        // The clock was set back past the stamp: count from now rather than wait out the error.
        m_LastTimeChange = now;
        Save(store);
        elapsed = 0;
    }
    // With refill 10800, maximum 3, value 0 and 25000 s elapsed, two steps run: the value becomes
    // 2, the stamp moves on by 21600 s and 3400 s stay in elapsed, leaving 7400 s to the next
    // step.
    while (m_CurrentValue < m_MaxVlue && elapsed >= m_TimeForRefill) {
        ++m_CurrentValue;
        // The stamp moves by one whole step, not to now, so the part of the next step already
        // waited is kept.
        m_LastTimeChange = LocalDateTime::FromSeconds(m_LastTimeChange.ToSeconds() + m_TimeForRefill);
        // Saved before the callback, so a callback that reads the store finds this step in it.
        Save(store);
        if (m_RefillCallback) m_RefillCallback();
        elapsed -= m_TimeForRefill;
    }
    // Elapsed is now less than one refill time, so the wait comes out between 1 and
    // m_TimeForRefill.
    if (m_CurrentValue < m_MaxVlue)
        m_TimeToNextAdd = static_cast<int>(std::trunc(m_TimeForRefill - elapsed));
    else if (fromUpdate)
        m_TimeToNextAdd = 0;
}

void RefillTimer::Save(PrefStore& store) const {
    store.SetInt(m_KeyValue, m_CurrentValue);
    store.SetString(m_KeyTime, StampText(m_LastTimeChange));
}

void RefillTimer::Reset(PrefStore& store, LocalDateTime now) {
    store.SetInt(m_KeyValue, m_DefaultValue);
    // Value and stamp are read back so that memory holds what the store really kept, with the
    // default and now as fallbacks.
    m_CurrentValue = store.GetInt(m_KeyValue, m_DefaultValue);
    store.SetString(m_KeyTime, StampText(now));
    auto t = LocalDateTime::ParseLocaleText(store.GetString(m_KeyTime));
    m_LastTimeChange = t ? *t : now;
}

void RefillTimer::UpdateLastTimeChanged(LocalDateTime now) { m_LastTimeChange = now; }

bool RefillTimer::Add(int amount) {
    if (m_CurrentValue >= m_MaxVlue) return false;
    // Added as long long so that a large amount cannot overflow before the cap applies.
    m_CurrentValue = static_cast<int>(std::min<long long>(static_cast<long long>(m_CurrentValue) + amount, m_MaxVlue));
    return true;
}

void RefillTimer::Consume(PrefStore& store, LocalDateTime now) {
    // Only a full timer gets a new stamp. With maximum 3, spending from 3 starts the wait, while
    // spending from 2 leaves the running wait alone.
    if (m_CurrentValue == m_MaxVlue) {
        m_LastTimeChange = now;
        // The wait starts whole; the next Update keeps counting it down.
        m_TimeToNextAdd = m_TimeForRefill;
    }
    m_CurrentValue = std::max(0, m_CurrentValue - 1);
    Save(store);
}

void RefillTimer::SetupRefillTime(PrefStore& store, int refillTime) {
    // The stamp is kept, so the new time also applies to a wait under way: after 3000 s, a new
    // time of 3600 leaves 600 at the next Update.
    m_TimeForRefill = std::max(1, refillTime);
    Save(store);
}

std::string RefillTimer::GetTimeToNextAdd(int type, const std::string& defValue) const {
    if (m_CurrentValue >= m_MaxVlue) return defValue;
    // This is the wait as of the last refill step, not worked out afresh, so Update must run for
    // the text to move. 3725 s reads "01:02:05" as type 3 and "62:05" as type 2.
    long t = std::max(0, m_TimeToNextAdd);
    if (type == 2) return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
    if (type == 3) return TwoDigits(t / 3600) + ":" + TwoDigits((t / 60) % 60) + ":" + TwoDigits(t % 60);
    return "";
}

}  // namespace qm::rules
