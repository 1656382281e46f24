/*
 * Plays a rules game greedily, one placement at a time. RankMoves tries the tray's non-magic
 * shapes on every cell and scores the board each would leave; PlayGame places the best and counts
 * its lines in the record. When nothing fits, TurnUntilAShapeFits turns shapes until something
 * does. Both hold a reference to the live state, so every new ranking sees the last change.
 */
#include "rules/Bot.h"

#include <algorithm>
#include <bit>

namespace qm::rules {

namespace {

// Lower is better: free cells walled in on every side (the border counts as a wall), and the
// length of the edge between free and taken cells inside the board. Bit b's left neighbour is
// b − 8, its lower one b − 1 (column after column).
double Roughness(std::uint64_t taken) {
    constexpr std::uint64_t kBottom = RowMask(0), kTop = RowMask(kBoardHeight - 1);
    const std::uint64_t freeCells = ~taken;
    // Shifting by a whole column drops bits off the board's side, so no mask is needed.
    const std::uint64_t left = taken << kBoardHeight, right = taken >> kBoardHeight;
    // A shift by one would carry the top of a column into the next, bit 7 to bit 8, so the wrapped
    // row is masked out.
    const std::uint64_t below = (taken << 1) & ~kBottom, above = (taken >> 1) & ~kTop;
    const int edge = std::popcount(freeCells & left) + std::popcount(freeCells & right) + std::popcount(freeCells & below) +
                     std::popcount(freeCells & above);
    const std::uint64_t walled = (left | ColumnMask(0)) & (right | ColumnMask(kBoardWidth - 1)) & (below | kBottom) & (above | kTop);
    const int lonely = std::popcount(freeCells & walled);
    // A free cell enclosed by four taken ones costs 12 + 4 = 16; in a corner 12 + 2 = 14, as the
    // border adds no edge.
    return lonely * 12.0 + edge * 1.0;
}

// Rows and columns all of whose cells are in `taken`, and the cells of them.
int FullLinesOf(std::uint64_t taken, std::uint64_t* cells) {
    int lines = 0;
    std::uint64_t c = 0;
    for (int x = 0; x < kBoardWidth; ++x)
        if ((taken & ColumnMask(x)) == ColumnMask(x)) ++lines, c |= ColumnMask(x);
    for (int y = 0; y < kBoardHeight; ++y)
        if ((taken & RowMask(y)) == RowMask(y)) ++lines, c |= RowMask(y);
    *cells = c;
    return lines;
}

}  // namespace

std::vector<BotMove> RankMoves(const GameState& s) {
    std::vector<BotMove> out;
    // Cells that are not enabled block a shape but do not count as taken when lines are checked.
    const std::uint64_t blocked = s.board.taken | ~s.enabled;
    for (int slot = 0; slot < 3; ++slot) {
        const TraySlot& t = s.tray[static_cast<std::size_t>(slot)];
        if (t.empty || t.piece.magic || t.piece.blocks.empty()) continue;
        const Block& first = t.piece.blocks.front();
        const int n = static_cast<int>(t.piece.blocks.size());
        for (int c = 0; c < kBoardWidth; ++c)
            for (int r = 0; r < kBoardHeight; ++r) {
                std::uint64_t cells = 0;
                bool ok = true;
                for (const Block& b : t.piece.blocks) {
                    // Offsets are taken from the first block, so (c, r) is where that block lands.
                    const int x = c + b.x - first.x, y = r + b.y - first.y;
                    if (!OnBoard(x, y) || (blocked & CellBit(x, y))) {
                        ok = false;
                        break;
                    }
                    cells |= CellBit(x, y);
                }
                if (!ok) continue;
                std::uint64_t after = s.board.taken | cells, lineCells = 0;
                BotMove m;
                m.slot = slot;
                m.col = c;
                m.row = r;
                m.lines = FullLinesOf(after, &lineCells);
                after &= ~lineCells;
                // Four blocks that fill a row and leave the board empty score 100 − 0 + 8 = 108.
                m.value = m.lines * 100.0 - Roughness(after) + static_cast<double>(n) * 2.0;
                out.push_back(m);
            }
    }
    // Stable, so ties keep the search order of slot, column, row and the choice is repeatable.
    std::stable_sort(out.begin(), out.end(), [](const BotMove& a, const BotMove& b) { return a.value > b.value; });
    return out;
}

void BotRecord::Count(int lines) {
    ++moves;
    if (lines <= 0) return;
    ++clears;
    linesCleared += lines;
    // The index is the line count, so 2 lines need a size of 3.
    if (linesPerClearHistogram.size() <= static_cast<std::size_t>(lines))
        linesPerClearHistogram.resize(static_cast<std::size_t>(lines) + 1, 0);
    ++linesPerClearHistogram[static_cast<std::size_t>(lines)];
}

bool TurnUntilAShapeFits(Game& game) {
    const GameState& s = game.state();
    if (s.rotateCount < 1) return false;
    if (!s.rotating) game.StartRotateMode();
    if (!s.rotating) return false;
    for (int slot = 0; slot < 3; ++slot) {
        if (s.tray[static_cast<std::size_t>(slot)].empty) continue;
        for (int turn = 0; turn < 4; ++turn) {
            game.Rotate(slot);
            if (!RankMoves(s).empty()) return true;
        }
    }
    return false;
}

// True means the game ended or the limit was reached, false that nothing could be made to fit. A
// limit of 0 or less means none; moves already in `record` count towards it.
bool PlayGame(Game& game, BotRecord& record, long moveLimit) {
    const GameState& s = game.state();
    while (s.playing) {
        if (moveLimit > 0 && record.moves >= moveLimit) return true;
        std::vector<BotMove> moves = RankMoves(s);
        if (!moves.empty()) {
            const BotMove& m = moves.front();
            game.Place(m.slot, m.col, m.row);
            record.Count(m.lines);
            continue;
        }
        // Nothing fits as it lies: spend a rotation and turn shapes until one does.
        if (!TurnUntilAShapeFits(game)) return false;
    }
    return true;
}

}  // namespace qm::rules
