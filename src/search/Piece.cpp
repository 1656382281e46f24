/*
 * Turns a list of block offsets into the mask, counts, perimeter and allowed corners that the
 * placement tests in the search read, all worked out once here so that each test is a few bit
 * operations.
 */
#include "search/Piece.h"

#include <algorithm>

namespace qm::search {

Piece Piece::FromCells(const std::vector<std::pair<int, int>>& cells) {
    Piece p;
    if (cells.empty()) return p;
    int minX = cells[0].first, minY = cells[0].second, maxX = minX, maxY = minY;
    for (auto [x, y] : cells) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    const int w = maxX - minX + 1, h = maxY - minY + 1;
    // An oversized shape leaves with no blocks set, so Empty() holds for it.
    if (w > kSide || h > kSide) return p;
    for (auto [x, y] : cells) p.mask |= CellMask(x - minX, y - minY);
    p.width = w;
    p.height = h;
    p.firstX = cells[0].first - minX;
    p.firstY = cells[0].second - minY;
    for (int bit = 0; bit < kSide * kSide; ++bit)
        if (p.mask >> bit & 1) p.bits[static_cast<std::size_t>(p.blocks++)] = static_cast<std::uint8_t>(bit);
    const Mask m = p.mask;
    for (int bit = 0; bit < kSide * kSide; ++bit)
        if (m >> bit & 1) p.reversed |= Mask{1} << (kSide * kSide - 1 - bit);
    // Each shared side hides two block sides: a 2x2 square has 4 * 4 - 2 * (2 + 2) = 8. Column 7
    // is masked out because its next bit is column 0 of the row above.
    p.perimeter = 4 * p.blocks - 2 * (Count(m & (m >> 1) & ~kCol7) + Count(m & (m >> 8)));
    for (int i = 0; i < kSide; ++i) {
        p.widest = std::max(p.widest, Count(m & (kRow0 << (8 * i))));
        p.tallest = std::max(p.tallest, Count(m & (kCol0 << i)));
    }
    const LineCounts counts = CountLines(m);
    p.rowCounts = counts.rows;
    p.colCounts = counts.cols;
    for (int col = 0; col + w <= kSide; ++col)
        for (int row = 0; row + h <= kSide; ++row) p.corners |= CellMask(col, row);
    return p;
}

}  // namespace qm::search
