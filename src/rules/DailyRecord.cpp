/*
 * Holds at most one open attempt beside a date-ordered map of recorded days. Begin opens the
 * attempt, Progress overwrites its score and dealing state, and Finish or Close moves it into the
 * map through Record. Encode and Decode carry the map and the open attempt through JSON text, so a
 * game interrupted between two runs can go on.
 */
#include "rules/DailyRecord.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

namespace qm::rules {

// Month and day stay below 100, so they fill their own two digits and no two dates share a seed.
std::uint64_t DailySeed(int year, int month, int day) {
    return static_cast<std::uint64_t>(year) * 10000u + static_cast<std::uint64_t>(month) * 100u + static_cast<std::uint64_t>(day);
}

bool DailyRecord::Begin(std::int64_t today) {
    // Closing comes first: an attempt left from an earlier date would otherwise be taken below for
    // an open one and block today's.
    Close(today);
    if (m_Attempt) return m_Attempt->day == today;  // (an attempt dated after today: the clock went back)
    if (m_Days.count(today)) return false;
    m_Attempt = Attempt{today, 0, {}};
    return true;
}

void DailyRecord::Progress(int score, const std::vector<std::uint32_t>& random) {
    if (!m_Attempt) return;
    // A negative score is raised to 0 here and in Finish; Decode would skip a negative one on
    // reading it back.
    m_Attempt->score = std::max(0, score);
    m_Attempt->random = random;
}

void DailyRecord::Finish(int score) {
    if (!m_Attempt) return;
    // The attempt's own day is used, so a game begun before midnight and ended after it still
    // counts for the date it began on.
    Record(m_Attempt->day, std::max(0, score), true);
    m_Attempt.reset();
}

void DailyRecord::Close(std::int64_t today) {
    if (!m_Attempt || m_Attempt->day >= today) return;
    Record(m_Attempt->day, m_Attempt->score, false);
    m_Attempt.reset();
}

void DailyRecord::Record(std::int64_t day, int score, bool finished) {
    if (m_Days.count(day)) return;  // the first attempt of a date is the one that counts
    // The map is sorted by day, so its first entry is the oldest: a 401st day pushes that one out.
    m_Days[day] = Day{score, finished};
    while (m_Days.size() > kKeepDays) m_Days.erase(m_Days.begin());
}

const DailyRecord::Day* DailyRecord::Find(std::int64_t day) const {
    auto it = m_Days.find(day);
    return it == m_Days.end() ? nullptr : &it->second;
}

int DailyRecord::Streak(std::int64_t today) const {
    // With days 10, 11 and 12 recorded, today = 13 starts at 12 and gives 3; today = 14 starts at
    // 13, finds nothing and gives 0.
    std::int64_t d = m_Days.count(today) ? today : today - 1;
    int run = 0;
    while (m_Days.count(d)) {
        ++run;
        --d;
    }
    return run;
}

int DailyRecord::Best() const {
    int best = 0;
    for (const auto& [day, entry] : m_Days) best = std::max(best, entry.score);
    return best;
}

std::string DailyRecord::Encode() const {
    nlohmann::json days = nlohmann::json::array();
    for (const auto& [day, entry] : m_Days) days.push_back({day, entry.score, entry.finished});
    nlohmann::json j = {{"v", 1}, {"days", days}, {"attempt", nullptr}};
    if (m_Attempt) j["attempt"] = {{"day", m_Attempt->day}, {"score", m_Attempt->score}, {"random", m_Attempt->random}};
    return j.dump();
}

bool DailyRecord::Decode(const std::string& text) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into false.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto v = j.find("v");
    if (v == j.end() || !v->is_number_integer() || v->get<std::int64_t>() != 1) return false;
    const auto days = j.find("days");
    if (days == j.end() || !days->is_array()) return false;
    auto isInt = [](const nlohmann::json& e) { return e.is_number_integer(); };
    auto score = [](const nlohmann::json& e) -> std::optional<int> {
        if (!e.is_number_integer()) return std::nullopt;
        const std::int64_t s = e.get<std::int64_t>();
        if (s < 0 || s > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(s);
    };
    // Everything is read into locals and moved into the members at the end, so an early false
    // changes nothing. When a day is listed twice, the later entry wins.
    std::map<std::int64_t, Day> read;
    for (const nlohmann::json& e : *days) {
        if (!e.is_array() || e.size() != 3 || !isInt(e[0]) || !e[2].is_boolean()) continue;
        const std::optional<int> s = score(e[1]);
        if (!s) continue;
        read[e[0].get<std::int64_t>()] = Day{*s, e[2].get<bool>()};
    }
    std::optional<Attempt> attempt;
    if (const auto a = j.find("attempt"); a != j.end() && a->is_object()) {
        const auto day = a->find("day");
        const auto sc = a->find("score");
        if (day != a->end() && isInt(*day) && sc != a->end())
            if (const std::optional<int> s = score(*sc)) {
                attempt = Attempt{day->get<std::int64_t>(), *s, {}};
                // A dealing state that does not read is dropped: the game then deals on afresh.
                if (const auto r = a->find("random"); r != a->end() && r->is_array() && r->size() == 4) {
                    // One bad word leaves fewer than four, and then the whole dealing state is
                    // dropped while the attempt keeps its score.
                    std::vector<std::uint32_t> words;
                    for (const nlohmann::json& w : *r)
                        if (w.is_number_unsigned() && w.get<std::uint64_t>() <= 0xFFFFFFFFull) words.push_back(w.get<std::uint32_t>());
                    if (words.size() == 4) attempt->random = words;
                }
            }
    }
    m_Days = std::move(read);
    while (m_Days.size() > kKeepDays) m_Days.erase(m_Days.begin());
    m_Attempt = attempt;
    return true;
}

}  // namespace qm::rules
