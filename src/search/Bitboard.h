#pragma once
// The board as one 64-bit word: a set bit is a taken cell. Cell (col, row), (0, 0) the
// bottom-left one, is bit row * 8 + col. Rows and columns play the same part in every rule, so
// the move search below is the same whichever of the two runs along the word.
#include <cstdint>

// The search's small helpers are always inlined, so that each build of the search (see
// MoveSearch.cpp) has them compiled with its own instruction set.
#if defined(__GNUC__)
#define QM_SEARCH_INLINE inline __attribute__((always_inline))
#else
#define QM_SEARCH_INLINE inline
#endif

namespace qm::search {

using Mask = std::uint64_t;

constexpr int kSide = 8;
constexpr Mask kCol0 = 0x0101010101010101ULL;  ///< every cell of column 0
constexpr Mask kCol7 = kCol0 << 7;
constexpr Mask kRow0 = 0xFFULL;  ///< every cell of row 0
constexpr Mask kRow7 = kRow0 << 56;

/// Bit index of cell (col, row); both in 0..7.
constexpr int BitOf(int col, int row) { return row * kSide + col; }
constexpr Mask CellMask(int col, int row) { return Mask{1} << BitOf(col, row); }
constexpr int ColOf(int bit) { return bit & 7; }
constexpr int RowOf(int bit) { return bit >> 3; }
QM_SEARCH_INLINE int Count(Mask m) { return __builtin_popcountll(m); }
/// The lowest set bit of a mask that has one.
QM_SEARCH_INLINE int LowestBit(Mask m) { return __builtin_ctzll(m); }

/// The full rows and columns of a board: their cells together and how many lines they are.
struct Lines {
    Mask cells = 0;
    int count = 0;
};

/// Every row and column of `taken` that is completely filled.
QM_SEARCH_INLINE Lines FullLines(Mask taken) {
    Mask r = taken & (taken >> 1);  // bit (0, row) ends up set when the row is full
    r &= r >> 2;
    r &= r >> 4;
    r &= kCol0;
    Mask c = taken & (taken >> 8);  // bit (col, 0) ends up set when the column is full
    c &= c >> 16;
    c &= c >> 32;
    c &= kRow0;
    if ((r | c) == 0) return {};
    return {r * kRow0 | c * kCol0, Count(r) + Count(c)};
}

/// The board mirrored on its diagonal: cell (col, row) goes to (row, col), so columns become rows.
QM_SEARCH_INLINE Mask Transpose(Mask m) {
    Mask t = 0x0F0F0F0F00000000ULL & (m ^ (m << 28));
    m ^= t ^ (t >> 28);
    t = 0x3333000033330000ULL & (m ^ (m << 14));
    m ^= t ^ (t >> 14);
    t = 0x5500550055005500ULL & (m ^ (m << 7));
    m ^= t ^ (t >> 7);
    return m;
}

/// A board in the rules' order of cells (bit col · 8 + row: a column a byte) in the search's
/// (bit row · 8 + col), and back: the same mirror both ways.
QM_SEARCH_INLINE Mask FromRulesOrder(Mask m) { return Transpose(m); }

/// The number of set bits of each row, one row a byte.
QM_SEARCH_INLINE Mask RowCounts(Mask m) {
    m -= (m >> 1) & 0x5555555555555555ULL;
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    return (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}

/// Whether some byte of `counts` (each at most 8) is at most `k` (0..8).
QM_SEARCH_INLINE bool AnyByteAtMost(Mask counts, int k) {
    const Mask high = 0x8080808080808080ULL;
    return ((counts + static_cast<Mask>(127 - k) * kCol0) & high) != high;
}

/// Whether some byte of `counts` (each at most 8) is at least `m` (1..8).
QM_SEARCH_INLINE bool AnyByteAtLeast(Mask counts, int m) {
    return ((counts + static_cast<Mask>(128 - m) * kCol0) & 0x8080808080808080ULL) != 0;
}

/// How many bytes of `counts` (each at most 8) are 0.
QM_SEARCH_INLINE int ZeroBytes(Mask counts) {
    return kSide - Count(((counts + 0x7F7F7F7F7F7F7F7FULL) | counts) & 0x8080808080808080ULL);
}

/// The taken cells of each row and of each column, one a byte (row k, column k at byte k).
struct LineCounts {
    Mask rows = 0, cols = 0;
    int Blocks() const { return static_cast<int>((rows * kCol0) >> 56); }
    /// Empty rows and columns.
    int OpenLines() const { return ZeroBytes(rows) + ZeroBytes(cols); }
};
QM_SEARCH_INLINE LineCounts CountLines(Mask taken) { return {RowCounts(taken), RowCounts(Transpose(taken))}; }

/// Points of one placement of `blocks` blocks that fills `lines` lines: a point per block and
/// 5 × L × (L + 1) for the lines.
constexpr int PlacementPoints(int blocks, int lines) { return blocks + 5 * lines * (lines + 1); }

}  // namespace qm::search
