#pragma once
// A tray shape as the search sees it: its blocks as a mask with the bottom-left of its box at
// cell (0, 0), and the cells where that corner may go without a block leaving the board.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "search/Bitboard.h"

namespace qm::search {

struct Piece {
    Mask mask = 0;     ///< the blocks, box corner at (0, 0)
    Mask corners = 0;  ///< cells where the box corner may go with every block on the board
    int width = 0, height = 0, blocks = 0;
    int perimeter = 0;  ///< block sides not shared with another block of the shape
    int widest = 0, tallest = 0;  ///< most blocks in one row, in one column
    Mask rowCounts = 0, colCounts = 0;  ///< the shape's blocks in each row and column, a byte each
    /// The blocks turned end for end along the word (bit b to bit 63 - b): shifted right by
    /// 63 - c it holds the box corners whose shape covers cell c (see Filling).
    Mask reversed = 0;
    /// The block bits in ascending order (blocks entries used).
    std::array<std::uint8_t, kSide * kSide> bits{};
    /// How far the shape's first block (in its own order) lies from its box corner.
    int firstX = 0, firstY = 0;

    /// A piece from block offsets in cells (any origin; the first pair is the shape's first
    /// block). An empty list, or one wider or taller than the board, gives an empty piece.
    static Piece FromCells(const std::vector<std::pair<int, int>>& cells);
    bool Empty() const { return blocks == 0; }

    /// Box corners where every block lands on a free cell of `taken`.
    QM_SEARCH_INLINE Mask Fits(Mask taken) const {
        Mask free = ~taken, at = corners;
        for (int i = 0; i < blocks && at; ++i) at &= free >> bits[static_cast<std::size_t>(i)];
        return at;
    }
    /// False when no placement on `taken` can fill a line: every row has more free cells than
    /// the shape has blocks in a row, and every column more than it has in a column.
    QM_SEARCH_INLINE bool MayFill(Mask taken) const {
        const Mask free = ~taken;
        return AnyByteAtMost(RowCounts(free), widest) || AnyByteAtMost(RowCounts(Transpose(free)), tallest);
    }
    /// The same asked of the board's line counts (see CountLines).
    QM_SEARCH_INLINE bool MayFill(const LineCounts& taken) const {
        return AnyByteAtLeast(taken.rows, kSide - widest) || AnyByteAtLeast(taken.cols, kSide - tallest);
    }
    /// Box corners among `corners` (a fit is not checked) where the shape covers every free cell
    /// of a row or a column of `taken`, whose line counts are `counts`: the placements that fill
    /// a line. Only lines with no more free cells than the shape has blocks across them are
    /// looked at, a few cells each. (A corner c covers cell b when bit b - c of the shape is
    /// set; a corner whose shape would wrap round the board's side is not among `corners`.)
    QM_SEARCH_INLINE Mask Filling(Mask taken, const LineCounts& counts) const {
        constexpr Mask high = 0x8080808080808080ULL;
        const Mask free = ~taken;
        Mask out = 0;
        for (Mask rows = (counts.rows + static_cast<Mask>(128 - kSide + widest) * kCol0) & high; rows; rows &= rows - 1) {
            Mask at = corners;
            for (Mask cells = free & (kRow0 << (LowestBit(rows) - 7)); cells && at; cells &= cells - 1)
                at &= reversed >> (63 - LowestBit(cells));
            out |= at;
        }
        for (Mask cols = (counts.cols + static_cast<Mask>(128 - kSide + tallest) * kCol0) & high; cols; cols &= cols - 1) {
            Mask at = corners;
            for (Mask cells = free & (kCol0 << ((LowestBit(cols) - 7) >> 3)); cells && at; cells &= cells - 1)
                at &= reversed >> (63 - LowestBit(cells));
            out |= at;
        }
        return out;
    }
    /// The line counts of a board after this shape went down with its box corner on bit
    /// `corner` and filled no line, from the board's before.
    QM_SEARCH_INLINE LineCounts After(const LineCounts& before, int corner) const {
        return {before.rows + (rowCounts << (8 * RowOf(corner))), before.cols + (colCounts << (8 * ColOf(corner)))};
    }
    /// The blocks with the box corner on bit `corner`.
    QM_SEARCH_INLINE Mask At(int corner) const { return mask << corner; }
};

}  // namespace qm::search
