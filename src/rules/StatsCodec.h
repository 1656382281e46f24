#pragma once
// The stored form of the statistics: JSON texts under their own keys, each with a version.
#include <deque>
#include <string>
#include <vector>

#include "rules/StatsBook.h"

namespace qm {

/// The game in progress as the statistics follow it: the lifetime counters when it began
/// (stars, rotations and quests done are counted as what they grew by), and the lines it cleared.
struct GameTally {
    bool open = false;     ///< a game is being followed; false once it is recorded (until the next starts)
    bool counted = false;  ///< its start is counted in the totals
    long stars0 = 0, rotations0 = 0, quests0 = 0;
    int lines = 0, biggest = 0;
};

/// Texts:
///  totals  {"v":1,"started":..,"finished":..,"lines":..,"stars":..,"rotations":..,"quests":..,
///           "biggest":..,"best":..,"streak":{"any":..,"lastDay":..,"lastLocal":..,"lastZone":..|null,
///           "run":..,"longest":..,"days":..}}
///  history {"v":1,"games":[[score,lines,biggest,stars,rotations,quests,local,zone|null,day],...]}
///  tally   {"v":1,"open":..,"counted":..,"stars0":..,"rotations0":..,"quests0":..,"lines":..,"biggest":..}
/// Decoders never throw: they check every type and range; counts are non-negative.
class StatsCodec {
public:
    static constexpr int kVersion = 1;

    static std::string EncodeTotals(const StatsBook& book);
    /// Reads totals and streak into `book`; false (book untouched) when the text is not a
    /// readable version-1 record.
    static bool DecodeTotals(const std::string& text, StatsBook& book);

    static std::string EncodeHistory(const std::deque<GameRecord>& games);
    struct HistoryRead {
        bool readable = false;            ///< the text is a version-1 history
        std::deque<GameRecord> games;     ///< the good records, oldest first
        std::vector<std::string> bad;     ///< each unreadable record's own text
    };
    static HistoryRead DecodeHistory(const std::string& text);

    static std::string EncodeTally(const GameTally& t);
    static bool DecodeTally(const std::string& text, GameTally& t);
};

}  // namespace qm
