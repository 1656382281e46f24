#pragma once
// The daily challenge's rules: the seed of a local date, and the record of the days played.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::rules {

/// The seed of the daily game of a local date: the date written as the decimal number YYYYMMDD
/// (2026-12-31 gives 20261231). Stable for ever: every device deals the same trays on the same
/// date (the rules' Random runs it through splitmix64, so neighbouring dates share nothing).
std::uint64_t DailySeed(int year, int month, int day);

/// The days of the daily challenge, by local calendar day (days since 1970-01-01).
///
/// The rule: one attempt a day. The first daily game begun on a date is that date's attempt;
/// once it is recorded the date is played and no second game of it begins. The attempt is
/// recorded when it is finished, with its final score, or, when it is left unfinished and its
/// date has passed, with the score it reached (Close). Days in a row are the dates recorded one
/// after another up to today, or up to yesterday while today is still open; a date with no
/// attempt breaks them.
class DailyRecord {
public:
    struct Day {
        int score = 0;
        bool finished = true;  ///< played to the end (false: closed when its date passed)
    };
    /// The attempt being played, not yet recorded.
    struct Attempt {
        std::int64_t day = 0;
        int score = 0;  ///< the score so far
        /// Where its dealing sequence stands (Random::State), so a resumed game deals on as the
        /// uninterrupted one would; empty before its first tray.
        std::vector<std::uint32_t> random;
    };

    /// Today's attempt begins: true when one may (today is not recorded). An attempt left open
    /// on an earlier date is closed first. Beginning again while today's attempt is open keeps
    /// it (and answers true): coming back resumes it.
    bool Begin(std::int64_t today);
    /// The open attempt reached `score`, its dealing at `random` (Random::State).
    void Progress(int score, const std::vector<std::uint32_t>& random);
    /// The open attempt is over with `score`: recorded on its own date. Nothing without one.
    void Finish(int score);
    /// Closes an attempt left open on a date before `today`, with the score it reached.
    void Close(std::int64_t today);

    /// The open attempt, if any.
    const std::optional<Attempt>& attempt() const { return m_Attempt; }
    /// The recorded day, if `day` was played.
    const Day* Find(std::int64_t day) const;
    /// Days in a row at `today` (see the class comment).
    int Streak(std::int64_t today) const;
    /// The best recorded score (0 when nothing is recorded).
    int Best() const;
    /// Every recorded day, oldest first.
    const std::map<std::int64_t, Day>& days() const { return m_Days; }

    /// The stored text: {"v":1,"days":[[day,score,finished],...],"attempt":{"day":..,"score":..,"random":[4 words]}|null}.
    std::string Encode() const;
    /// Reads a stored text; false (record untouched) when it is not a readable version-1 record.
    /// Entries with a bad type or a negative score are skipped.
    bool Decode(const std::string& text);

    /// How many days the record keeps (the oldest go first).
    static constexpr std::size_t kKeepDays = 400;

private:
    void Record(std::int64_t day, int score, bool finished);
    std::map<std::int64_t, Day> m_Days;
    std::optional<Attempt> m_Attempt;
};

}  // namespace qm::rules
