#include "quests/TimeRefillUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Prefs.h"

namespace qm {

namespace {
std::string TwoDigits(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%ld", v < 10 ? "0" : "", v);
    return buf;
}
}  // namespace

TimeRefillUnit::TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock)
    : m_LastTimeChange(clock.Now()), m_Prefs(prefs), m_Clock(clock) {}

TimeRefillUnit::TimeRefillUnit(eng::Prefs& prefs, const plat::WallClock& clock, int refillTime, int maxValue,
                               int defaultValue, std::string key)
    : TimeRefillUnit(prefs, clock) {
    m_TimeForRefill = std::max(1, refillTime);
    m_MaxVlue = maxValue;
    m_DefaultValue = defaultValue;
    m_KeyValue = std::move(key);
    m_KeyTime = "LastTimeAdd" + m_KeyValue;
}

plat::LocalDateTime TimeRefillUnit::NowWholeSeconds() const { return m_Clock.Now(); }

double TimeRefillUnit::ElapsedSeconds() const {
    return static_cast<double>(NowWholeSeconds().ToSeconds() - m_LastTimeChange.ToSeconds());
}

void TimeRefillUnit::Load() {
    m_CurrentValue = m_Prefs.HasKey(m_KeyValue) ? m_Prefs.GetInt(m_KeyValue, m_DefaultValue) : m_DefaultValue;
    // A value from a damaged or hand-edited store could otherwise refill for ever.
    m_CurrentValue = std::clamp(m_CurrentValue, 0, std::max(0, m_MaxVlue));
    if (!m_Prefs.HasKey(m_KeyTime)) {
        auto now = plat::LocalDateTime::ParseLocaleText(NowWholeSeconds().ToLocaleText());
        m_LastTimeChange = now ? *now : NowWholeSeconds();
    } else if (auto t = plat::LocalDateTime::ParseLocaleText(m_Prefs.GetString(m_KeyTime))) {
        m_LastTimeChange = *t;
    } else {
        // The stamp cannot be read: start afresh, full, and replace the bad text.
        m_CurrentValue = std::max(0, m_MaxVlue);
        m_LastTimeChange = NowWholeSeconds();
        m_TimeToNextAdd = 0;
        Save();
    }
    PreloadData();
}

void TimeRefillUnit::InitNew() { m_CurrentValue = m_DefaultValue; }

void TimeRefillUnit::PreloadData() { Refill(false); }

void TimeRefillUnit::Update() { Refill(true); }

void TimeRefillUnit::Refill(bool fromUpdate) {
    if (m_CurrentValue >= m_MaxVlue) return;
    double elapsed = ElapsedSeconds();
    if (elapsed < 0) {
        // The clock was set back past the stamp: count from now rather than wait out the error.
        m_LastTimeChange = NowWholeSeconds();
        Save();
        elapsed = 0;
    }
    while (m_CurrentValue < m_MaxVlue && elapsed >= m_TimeForRefill) {
        ++m_CurrentValue;
        m_LastTimeChange = plat::LocalDateTime::FromSeconds(m_LastTimeChange.ToSeconds() + m_TimeForRefill);
        Save();
        if (m_RefillCallback) m_RefillCallback();
        elapsed -= m_TimeForRefill;
    }
    if (m_CurrentValue < m_MaxVlue)
        m_TimeToNextAdd = static_cast<int>(std::trunc(m_TimeForRefill - elapsed));
    else if (fromUpdate)
        m_TimeToNextAdd = 0;
}

void TimeRefillUnit::Save() {
    m_Prefs.SetInt(m_KeyValue, m_CurrentValue);
    // A clock set far back or forward keeps the stamp a time that reads back.
    m_Prefs.SetString(m_KeyTime, m_LastTimeChange.Storable().ToLocaleText());
}

void TimeRefillUnit::Reset() {
    m_Prefs.SetInt(m_KeyValue, m_DefaultValue);
    m_CurrentValue = m_Prefs.GetInt(m_KeyValue, m_DefaultValue);
    m_Prefs.SetString(m_KeyTime, NowWholeSeconds().Storable().ToLocaleText());
    auto t = plat::LocalDateTime::ParseLocaleText(m_Prefs.GetString(m_KeyTime));
    m_LastTimeChange = t ? *t : NowWholeSeconds();
}

void TimeRefillUnit::UpdateLastTimeChanged() { m_LastTimeChange = NowWholeSeconds(); }

bool TimeRefillUnit::Add(int amount) {
    if (m_CurrentValue >= m_MaxVlue) return false;
    m_CurrentValue = static_cast<int>(std::min<long long>(static_cast<long long>(m_CurrentValue) + amount, m_MaxVlue));
    return true;
}

void TimeRefillUnit::Consume() {
    if (m_CurrentValue == m_MaxVlue) {
        m_LastTimeChange = NowWholeSeconds();
        // The wait starts whole; the next Update keeps counting it down.
        m_TimeToNextAdd = m_TimeForRefill;
    }
    m_CurrentValue = std::max(0, m_CurrentValue - 1);
    Save();
}

void TimeRefillUnit::SetupRefillTime(int refillTime) {
    m_TimeForRefill = std::max(1, refillTime);
    Save();
}

std::string TimeRefillUnit::GetTimeToNextAdd(int type, const std::string& defValue) const {
    if (m_CurrentValue >= m_MaxVlue) return defValue;
    long t = std::max(0, m_TimeToNextAdd);
    if (type == 2) return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
    if (type == 3) return TwoDigits(t / 3600) + ":" + TwoDigits((t / 60) % 60) + ":" + TwoDigits(t % 60);
    return "";
}

}  // namespace qm
