#pragma once
// The autoplay bot's judgement, on the rules alone: every placement of every tray shape weighed
// (lines cleared first, then a board with few walled-in cells and a short edge between free and
// taken cells), and whole games played that way: the best placement; when none fits, a rotation
// spent and shapes turned until one does; a continue declined.
#include <vector>

#include "rules/Game.h"

namespace qm::rules {

struct BotMove {
    int slot = -1, col = 0, row = 0;  ///< the shape's first block goes on (col, row)
    int lines = 0;                    ///< lines it clears
    double value = 0;
};

/// Every placement of the unplaced, non-magic tray shapes, best first (ties in slot, column, row
/// order).
std::vector<BotMove> RankMoves(const GameState& s);

/// What the bot did over its games.
struct BotRecord {
    long moves = 0;
    long clears = 0;        ///< moves that cleared at least one line
    long linesCleared = 0;
    std::vector<long> linesPerClearHistogram;  ///< entry n: clears of n lines
    void Count(int lines);
};

/// Nothing fits as the tray lies: spends a rotation (rotate mode) and turns the tray's shapes,
/// slot by slot, until one of them fits. False when no rotation is in stock or no turn fits.
bool TurnUntilAShapeFits(Game& game);

/// Plays `game` until it is over or `moveLimit` moves have been made in all (0: no limit).
/// False when the game stood still: playing, yet no move and no turn that fits.
bool PlayGame(Game& game, BotRecord& record, long moveLimit = 0);

}  // namespace qm::rules
