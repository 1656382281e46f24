/*
 * Turns the template pictures into pieces and finds where a piece fits by shifting 64-bit board
 * masks instead of testing cell by cell. The pictures are parsed once into a shared table, and
 * pieces are copied out of it by tray id, so a turn changes only the copy. A placement mask is
 * computed from the piece's offsets at that moment, so it must be built again after a turn. Board
 * bits run up one column before going on to the next.
 */
#include "rules/Shapes.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "rules/ShapeTemplates.h"

namespace qm::rules {

namespace {

// Corners that keep a box of bw × bh cells on the board.
std::uint64_t BoxAnchors(int bw, int bh) {
    if (bw < 1 || bh < 1 || bw > kBoardWidth || bh > kBoardHeight) return 0;
    // One bit for each row the box's bottom may lie on: a box 3 high leaves out the top two rows.
    // The size check above also keeps this shift count from going negative.
    const std::uint64_t column = (std::uint64_t{1} << (kBoardHeight - bh + 1)) - 1;
    std::uint64_t anchors = 0;
    for (int ax = 0; ax + bw <= kBoardWidth; ++ax) anchors |= column << (ax * kBoardHeight);
    return anchors;
}

struct Parsed {
    std::vector<Piece> normal, quest;
};

Piece FromTemplate(const ShapeTemplates::Template& t, int id) {
    Piece p;
    p.id = id;
    p.colour = std::clamp(t.color, 1, 9);
    for (const ShapeTemplates::Block& b : ShapeTemplates::Parse(t.picture)) p.blocks.push_back({b.x, b.y, b.star});
    return p;
}

const Parsed& Templates() {
    static const Parsed k = [] {
        Parsed p;
        const auto& normal = ShapeTemplates::Normal();
        for (std::size_t i = 0; i < normal.size(); ++i) p.normal.push_back(FromTemplate(normal[i], static_cast<int>(i)));
        const auto& quest = ShapeTemplates::Quest();
        for (std::size_t i = 0; i < quest.size(); ++i) p.quest.push_back(FromTemplate(quest[i], static_cast<int>(i) + 100));
        return p;
    }();
    return k;
}

}  // namespace

void Piece::TurnClockwise() {
    // The new block is built whole before it is assigned, so both coordinates come from the old
    // values. Offsets may turn negative: (1,1), (0,0), (1,0) become (1,−1), (0,0), (0,−1). The
    // list order stays, so the first block is still the same one.
    for (Block& b : blocks) b = {b.y, -b.x, b.star};
    turns = (turns + 1) % 4;
}

std::vector<Cell> Piece::CellsAt(int col, int row) const {
    std::vector<Cell> cells;
    if (blocks.empty()) return cells;
    const Block& first = blocks.front();
    for (const Block& b : blocks) cells.push_back({col + b.x - first.x, row + b.y - first.y});
    return cells;
}

int NormalCount() { return static_cast<int>(Templates().normal.size()); }
int QuestShapeCount() { return static_cast<int>(Templates().quest.size()); }

bool TrayIdExists(int id) {
    if (id >= 100) return id - 100 < QuestShapeCount();
    return id >= 0 && id < NormalCount();
}

// Ids between the two ranges, such as 24 to 99, and ids past the last quest shape fall through to
// template 0.
Piece MakePiece(int id) {
    const Parsed& t = Templates();
    if (id >= 100 && id - 100 < static_cast<int>(t.quest.size())) return t.quest[static_cast<std::size_t>(id - 100)];
    if (id >= 0 && id < static_cast<int>(t.normal.size())) return t.normal[static_cast<std::size_t>(id)];
    return t.normal.front();
}

bool IsLarge(int id) { return id == 3 || id == 4 || id == 14 + 99 || id == 21 + 99; }

PlaceMask PlaceMask::Of(const Piece& p) {
    PlaceMask m;
    // Capped at the 32 entries of bitOf, which the loops below and in FreeAnchors index up to
    // count.
    m.count = static_cast<int>(std::min<std::size_t>(p.blocks.size(), sizeof m.bitOf));
    if (m.count == 0) {
        m.anchors = 1;  // nothing to place lies anywhere
        return m;
    }
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int i = 0; i < m.count; ++i) {
        const Block& b = p.blocks[static_cast<std::size_t>(i)];
        minX = std::min(minX, b.x), maxX = std::max(maxX, b.x);
        minY = std::min(minY, b.y), maxY = std::max(maxY, b.y);
    }
    m.minX = minX;
    m.minY = minY;
    m.anchors = BoxAnchors(maxX - minX + 1, maxY - minY + 1);
    // A box larger than the board has no anchors. Its block bits are not computed, since they
    // could lie outside the 64-bit mask.
    if (!m.anchors) return m;
    for (int i = 0; i < m.count; ++i) {
        const Block& b = p.blocks[static_cast<std::size_t>(i)];
        m.bitOf[i] = static_cast<std::uint8_t>(BitOf(b.x - minX, b.y - minY));
        m.blocks |= std::uint64_t{1} << m.bitOf[i];
    }
    return m;
}

std::uint64_t PlaceMask::FreeAnchors(std::uint64_t taken, std::uint64_t enabled) const {
    const std::uint64_t blocked = taken | ~enabled;
    std::uint64_t hit = 0;
    // Shifting down by a block's bit moves each blocked cell onto the corner that would put this
    // block there. For two upright blocks (bits 0 and 1), a taken cell 5 rules out corners 5 and
    // 4. Corners whose box would run over a column's end are removed by the anchors.
    for (int i = 0; i < count; ++i) hit |= blocked >> bitOf[i];
    return anchors & ~hit;
}

bool HasPlace(const Piece& p, std::uint64_t taken, std::uint64_t enabled) {
    if (p.magic) return true;
    return PlaceMask::Of(p).HasPlace(taken, enabled);
}

std::vector<Cell> FirstPlace(const Piece& p, std::uint64_t taken, std::uint64_t enabled) {
    const PlaceMask m = PlaceMask::Of(p);
    const std::uint64_t free = m.FreeAnchors(taken, enabled);
    std::vector<Cell> cells;
    if (!free) return cells;
    const int at = std::countr_zero(free);
    // The lowest set bit is the leftmost column and its lowest row. Subtracting the box minimum
    // gives the cell of offset (0, 0): with minY −1 and the corner on row 0, cy is 1, and the
    // block at y −1 lands on row 0.
    const int cx = at / kBoardHeight - m.minX, cy = at % kBoardHeight - m.minY;
    for (const Block& b : p.blocks) cells.push_back({cx + b.x, cy + b.y});
    return cells;
}

}  // namespace qm::rules
