#pragma once
// A game as a recording: JSON lines, the first a header (format version, seed, the random
// source's state, the position the game starts from and the counters the rules read), then one
// line per command the player gave, each with its game time and, for the commands that change
// the board, what the board, tray and score were once the move had ended. The rules alone can
// play a recording back and say at which line it stops agreeing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/Game.h"

namespace qm::replay {

/// The format this build writes and reads.
constexpr int kVersion = 1;

/// What a recording says the game looked like after a command: the score, the taken cells and
/// the starred ones (bit x·8 + y, as the rules' board), each tray slot's id (−1 placed), and the
/// rotation meter.
struct After {
    int score = 0;
    std::uint64_t board = 0;
    std::uint64_t stars = 0;
    std::array<int, 3> tray{-1, -1, -1};
    int rotateProgress = 0;  ///< stars on the meter
    int rotateCount = 0;     ///< rotations in stock
    bool operator==(const After&) const = default;
};
/// The rules' state as an After.
After AfterOf(const rules::GameState& s);
/// "" when equal; else what differs first, in a player's words ("the score is 120, the
/// recording says 140").
std::string Difference(const After& replayed, const After& recorded);

/// One recorded command.
struct Command {
    enum class Kind { Place, RotateMode, Rotate, Magic, RotateReward, Continue, QuestShape, End };
    Kind kind = Kind::Place;
    double t = 0;     ///< game seconds since the recording began
    int slot = -1;    ///< Place, Rotate, Magic
    int col = 0, row = 0;  ///< Place: the cell of the shape's first block
    bool accepted = false;  ///< Continue
    int quest = 0;          ///< QuestShape: the quest (1 … 22) whose reward shape is switched
    bool on = false;        ///< QuestShape: switched on (dealt from then on) or off
    bool video = false;     ///< Place, Continue: a rewarded video was ready (the continue may be offered)
    std::optional<After> after;  ///< Place, Continue: filled once the move has ended
    std::string why;    ///< End: "over" (the game ended) or "stopped" (the player left)
    std::string save;   ///< End: the final position as a saved-game text
    int line = 0;       ///< line number in the file it was read from (1 is the header)
};
/// "place slot 2 at (3,4)", "rotate slot 1", "continue", …
std::string Describe(const Command& c);

/// Where a recorded game starts.
struct Header {
    int version = kVersion;
    std::uint64_t seed = 1;                 ///< the run's --seed
    std::array<std::uint32_t, 4> random{};  ///< the random source at the start (after the first deal)
    bool hasRandom = false;
    std::string build;   ///< the game's version that recorded it
    std::string rules;   ///< RulesIdentity() of that build
    std::string start;   ///< the starting position, as a saved-game text
    nlohmann::json prefs = nlohmann::json::object();  ///< the counters the rules read (best, stars, quests, …)
};

/// A fingerprint of the shapes and the dealing bands this build plays with: two builds with the
/// same identity deal and place alike.
std::string RulesIdentity();

/// Header and commands as JSON lines (each ends in a newline).
std::string HeaderLine(const Header& h);
std::string CommandLine(const Command& c);

struct Recording {
    Header header;
    std::vector<Command> commands;
};

/// Reads a recording. `name` starts every message ("replay.jsonl line 17: not JSON"). Never
/// throws; false with the message in `error` for text that is not a recording this build reads.
bool Parse(const std::string& text, const std::string& name, Recording& out, std::string& error);

/// A rules game set up from the header: the counters, the random source, the start position.
/// False (with a message) when the start position does not read.
bool SetUp(const Header& h, rules::Random& random, rules::Game& game, std::string& error);

/// Applies command `c` to `game` and checks it against the recording: the command must be one
/// the game takes as it stands, and the state after it must match the recorded one. False with
/// "NAME line N: …" in `error` at the first difference.
bool Apply(const Command& c, rules::Game& game, const std::string& name, std::string& error);

/// Plays a whole recording on the rules alone; `end` (when given) gets the state it leaves.
/// False with the message of the first line that does not match.
bool PlayOnRules(const Recording& r, const std::string& name, std::string& error, rules::GameState* end = nullptr);

/// The saved-game text of the position in `s`, even once the game is over.
std::string PositionText(const rules::GameState& s);

}  // namespace qm::replay
