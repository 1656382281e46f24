#pragma once
// The 8 × 8 board as the rules hold it: one bit a cell for "taken", one for "carries a star",
// and a colour a cell.
//
// Cell (x, y) is column x from the left and row y from the bottom. Its bit is x · 8 + y: column
// after column, so the lowest set bit of a mask is the first cell of a scan that runs the
// columns outside and the rows inside (the order every placement search of the game uses).
// A column is a byte of the mask (0xFF << 8x), a row every eighth bit (0x0101…01 << y).
#include <array>
#include <cstdint>
#include <vector>

namespace qm::rules {

constexpr int kBoardWidth = 8;
constexpr int kBoardHeight = 8;
constexpr int kCells = kBoardWidth * kBoardHeight;

/// A cell (or a block's offset) in whole cells.
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
};

constexpr bool OnBoard(int x, int y) { return x >= 0 && y >= 0 && x < kBoardWidth && y < kBoardHeight; }
constexpr int BitOf(int x, int y) { return x * kBoardHeight + y; }
constexpr std::uint64_t CellBit(int x, int y) { return std::uint64_t{1} << BitOf(x, y); }
constexpr std::uint64_t ColumnMask(int x) { return std::uint64_t{0xFF} << (x * kBoardHeight); }
constexpr std::uint64_t RowMask(int y) { return std::uint64_t{0x0101010101010101ull} << y; }
constexpr std::uint64_t kAllCells = ~std::uint64_t{0};

/// The full rows and columns of a board, as line numbers and as the cells they cover.
struct FullLines {
    std::vector<int> columns;  ///< x of each full column, left to right
    std::vector<int> rows;     ///< y of each full row, bottom to top
    std::uint64_t cells = 0;   ///< every cell of those lines
    int Count() const { return static_cast<int>(columns.size() + rows.size()); }
};

/// The board's cells. `stars` and the colours are only meaningful on taken cells; an empty
/// cell has colour 0 and no star.
struct Board {
    std::uint64_t taken = 0;
    std::uint64_t stars = 0;
    std::array<std::uint8_t, kCells> colour{};

    bool Taken(int x, int y) const { return (taken & CellBit(x, y)) != 0; }
    bool Star(int x, int y) const { return (stars & CellBit(x, y)) != 0; }
    int Colour(int x, int y) const { return colour[static_cast<std::size_t>(BitOf(x, y))]; }

    /// Puts a block of colour 1 … 9 (with or without a star) on a cell.
    void Set(int x, int y, int c, bool star) {
        const std::uint64_t b = CellBit(x, y);
        taken |= b;
        stars = star ? (stars | b) : (stars & ~b);
        colour[static_cast<std::size_t>(BitOf(x, y))] = static_cast<std::uint8_t>(c);
    }
    /// Empties a cell.
    void Clear(int x, int y) {
        const std::uint64_t b = CellBit(x, y);
        taken &= ~b;
        stars &= ~b;
        colour[static_cast<std::size_t>(BitOf(x, y))] = 0;
    }
    /// The rows and columns every cell of which is taken.
    FullLines Full() const {
        FullLines f;
        for (int x = 0; x < kBoardWidth; ++x)
            if ((taken & ColumnMask(x)) == ColumnMask(x)) {
                f.columns.push_back(x);
                f.cells |= ColumnMask(x);
            }
        for (int y = 0; y < kBoardHeight; ++y)
            if ((taken & RowMask(y)) == RowMask(y)) {
                f.rows.push_back(y);
                f.cells |= RowMask(y);
            }
        return f;
    }
    bool Empty() const { return taken == 0; }
    friend bool operator==(const Board& a, const Board& b) {
        return a.taken == b.taken && a.stars == b.stars && a.colour == b.colour;
    }
};

}  // namespace qm::rules
