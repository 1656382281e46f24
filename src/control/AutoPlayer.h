#pragma once
// A bot that plays whole games through the real scene and rules: it reads the board and the
// tray, picks a placement and makes it with the control session's `drop` (press, drag,
// release). After a game over it declines the continue and presses retry. Two ways to pick:
// the greedy bot takes the one placement that clears most and leaves the fewest lonely cells;
// the search bot plans the whole tray (every order and placement of the shapes left) and makes
// the plan's first placement.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/ControlSession.h"
#include "platform/FileSystem.h"

namespace qm {

/// How the bot picks its placements.
enum class AutoBot { Greedy, Search };
/// "greedy" or "search".
const char* AutoBotName(AutoBot bot);
/// The bot of that name; false for any other name.
bool ParseAutoBot(const std::string& name, AutoBot& bot);

/// What the bot saw over its games.
struct AutoPlayStats {
    long games = 0;
    long moves = 0;
    long clears = 0;        ///< moves that cleared at least one line
    long linesCleared = 0;  ///< lines over all clears
    long plansRefused = 0;  ///< the search bot's placements that the game did not take
    std::vector<long> scores;
    std::vector<long> linesPerClearHistogram;  ///< entry n: clears of n lines
    double virtualSeconds = 0;                 ///< game time played
    /// Scene objects and running sequences at each game's end (flat over a long run).
    std::vector<long> objectsAtGameEnd, sequencesAtGameEnd;
    /// Each object pool's size at each game's end, by pool name (flat once the pools are warm).
    std::map<std::string, std::vector<long>> poolSizesAtGameEnd;

    double MeanScore() const;
    double MedianScore() const;
    long MaxScore() const;
    /// linesCleared / clears (0 with no clear).
    double LinesPerClear() const;
    AutoBot bot = AutoBot::Greedy;
    /// One JSON object: bot, games, moves, meanScore, medianScore, maxScore, linesPerClear,
    /// gamesPerSecond (over `wallSeconds` of real time), virtualSeconds, scores, histogram.
    nlohmann::json ToJson(double wallSeconds) const;
};

/// Plays `games` games on the rules alone, one after another from a fresh store with the tutorial
/// done (no scene, no sprites; dealing seeded with `seed`, as the scene's would be), adding to
/// `stats`; `onGame` is called after each game. False if a game stood still. The search bot
/// makes the first placement of the move search's plan for the tray; both spend a rotation
/// when nothing fits as it lies.
bool PlayOnRules(long games, std::uint64_t seed, AutoPlayStats& stats,
                 const std::function<void(const AutoPlayStats&)>& onGame = {}, AutoBot bot = AutoBot::Greedy);

/// Plays through a ControlSession of a started GameApp (drawing best skipped).
class AutoPlayer {
public:
    /// `session` and `clock` (the app's virtual wall clock, may be null) must outlive the player.
    AutoPlayer(ControlSession& session, plat::VirtualWallClock* clock, AutoBot bot = AutoBot::Greedy);
    /// Plays until `games` more games have ended (each game over counts once); `onGame` is called
    /// after each game with the stats so far. False if the game stopped taking moves.
    bool Play(long games, const std::function<void(const AutoPlayStats&)>& onGame = {});
    const AutoPlayStats& Stats() const { return m_Stats; }
    /// Play() also ends (true) once this many moves have been made in all (0: no limit).
    void SetMoveLimit(long moves) { m_MoveLimit = moves; }
    /// Runs game time until no star is waiting to burst out of a cleared cell or flying to the
    /// rotate button: the counters and the saved game then hold every star won.
    void Settle();
    /// Marks the tutorial as done in the store file `path` of `files` (before the app loads it),
    /// keeping the other values; a file that is not a JSON object is left alone (false).
    static bool SkipTutorial(plat::FileSystem& files, const std::string& path);

private:
    struct Move {
        int slot = -1, col = 0, row = 0;
        int lines = 0;
        double value = 0;
    };
    /// Best placements first (all fitting ones, of every tray shape).
    std::vector<Move> Candidates();
    /// The search's first placement for the tray as it is, if any shape fits.
    bool Planned(Move& move);
    /// Runs frames until the tray is ready for a move or the game is over; false when stuck.
    bool WaitForTurn();
    /// Leaves the game-over screens and starts the next game; false when stuck.
    bool NextGame();
    /// Drags slot `slot`'s shape so its first block lands on (col, row); true when it was placed.
    bool Drop(int slot, int col, int row);
    /// Presses and releases the pointer at a world point (two frames).
    void Tap(float worldX, float worldY);
    /// In rotate mode (entered with the rotate button), taps tray shapes until one fits; true then.
    bool TurnUntilFits();
    /// `seconds` of game time in frames of `step` seconds.
    void Advance(double seconds, double step);

    ControlSession& m_Session;
    plat::VirtualWallClock* m_Clock;
    AutoBot m_Bot;
    AutoPlayStats m_Stats;
    // Game time run in large frames, and how many frames that took (the rest ran at 1/60 s).
    double m_BigSeconds = 0;
    long m_BigFrames = 0;
    long m_MoveLimit = 0;
};

}  // namespace qm
