#pragma once
// How good a board is to play on, as one integer (higher is better): it counts what makes the
// next trays hard to place. Free cells walled in on all four sides (holes) take only a single
// block; cells squeezed between two taken ones (lonely in a row or a column) take only a bar;
// a long edge between free and taken cells means a ragged board; no room for the 3 × 3 square
// or the five in a row means a large shape may not fit; empty rows and columns are open lines
// that any shape can use.
#include "search/Bitboard.h"

namespace qm::search {

/// Every weight is 0 or more: the search relies on each part of the worth only taking away
/// (open lines and points only adding).
struct Weights {
    int hole = 40;       ///< per free cell walled in on all four sides
    int squeezed = 8;    ///< per free cell walled in left and right, or above and below
    int edge = 3;        ///< per side shared by a free and a taken cell (inside the board)
    int block = 1;       ///< per taken cell
    int noSquare = 60;   ///< when the 3 × 3 square fits nowhere
    int noBar = 30;      ///< for each direction in which five in a row fits nowhere
    int openLine = 4;    ///< per empty row or column (a bonus)
    int point = 3;       ///< per point scored on the way there (a bonus)
};

/// What the evaluation counts on a board, for tests and tuning.
struct Features {
    int holes = 0, squeezed = 0, edges = 0, blocks = 0, openLines = 0;
    bool squareFits = false, rowBarFits = false, columnBarFits = false;
};

/// Sides shared by a free and a taken cell, inside the board.
QM_SEARCH_INLINE int Edges(Mask taken) { return Count((taken ^ (taken >> 1)) & ~kCol7) + Count((taken ^ (taken >> 8)) & ~kRow7); }

/// Free cells walled left and right (`across`) and above and below (`upright`); the border is a wall.
struct Walled {
    Mask across = 0, upright = 0;
};
QM_SEARCH_INLINE Walled WalledCells(Mask taken) {
    const Mask free = ~taken;
    const Mask left = (taken << 1) | kCol0, right = (taken >> 1) | kCol7;
    const Mask below = (taken << 8) | kRow0, above = (taken >> 8) | kRow7;
    return {free & left & right, free & below & above};
}

/// Room for the large shapes: the 3 × 3 square, five in a row across and upright.
struct Room {
    bool square = false, rowBar = false, columnBar = false;
};
QM_SEARCH_INLINE Room RoomFor(Mask taken) {
    const Mask free = ~taken;
    // Runs of free cells starting at each cell, to the right (cut at the board's edge).
    const Mask notRight2 = ~(kCol7 | kCol7 >> 1), notRight4 = notRight2 & ~(kCol7 >> 2 | kCol7 >> 3);
    const Mask run3 = free & (free >> 1) & (free >> 2) & notRight2;
    const Mask run5 = run3 & (free >> 3) & (free >> 4) & notRight4;
    return {(run3 & (run3 >> 8) & (run3 >> 16)) != 0, run5 != 0,
            (free & (free >> 8) & (free >> 16) & (free >> 24) & (free >> 32)) != 0};
}

QM_SEARCH_INLINE Features Measure(Mask taken) {
    const Walled wc = WalledCells(taken);
    const Room room = RoomFor(taken);
    Features f;
    f.holes = Count(wc.across & wc.upright);
    f.squeezed = Count(wc.across ^ wc.upright);
    f.edges = Edges(taken);
    f.blocks = Count(taken);
    f.openLines = FullLines(~taken).count;
    f.squareFits = room.square;
    f.rowBarFits = room.rowBar;
    f.columnBarFits = room.columnBar;
    return f;
}

/// The part of the worth that walled cells take away.
QM_SEARCH_INLINE int WalledCost(Mask taken, const Weights& w) {
    const Walled wc = WalledCells(taken);
    return w.hole * Count(wc.across & wc.upright) + w.squeezed * Count(wc.across ^ wc.upright);
}

/// The part of the worth that missing room for large shapes takes away.
QM_SEARCH_INLINE int RoomCost(Mask taken, const Weights& w) {
    const Room room = RoomFor(taken);
    return (room.square ? 0 : w.noSquare) + (room.rowBar ? 0 : w.noBar) + (room.columnBar ? 0 : w.noBar);
}

/// The board's worth under `w`; points already scored count separately (see MoveSearch).
QM_SEARCH_INLINE int Evaluate(Mask taken, const Weights& w) {
    return -WalledCost(taken, w) - w.edge * Edges(taken) - w.block * Count(taken) + w.openLine * FullLines(~taken).count -
           RoomCost(taken, w);
}

/// Whether `base` plus the board's worth is above `floor`, and then that sum in `value`. The
/// parts that only take away come one at a time, cheapest first, and the count stops as soon
/// as what is left cannot be above `floor`.
QM_SEARCH_INLINE bool WorthAbove(Mask taken, long base, const Weights& w, long floor, long& value) {
    long v = base - w.block * Count(taken) + w.openLine * FullLines(~taken).count;
    if (v <= floor) return false;
    v -= w.edge * Edges(taken);
    if (v <= floor) return false;
    v -= WalledCost(taken, w);
    if (v <= floor) return false;
    v -= RoomCost(taken, w);
    if (v <= floor) return false;
    value = v;
    return true;
}

}  // namespace qm::search
