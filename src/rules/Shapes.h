#pragma once
// Shapes as the rules hold them: a template's blocks as offsets, turned a quarter at a time,
// and the masks that answer "where does it lie on free cells" for the whole board at once.
//
// Tray ids name what was dealt: 0 … 99 a normal template's index, q + 99 quest q's reward shape
// (100 … 121). Offsets are the template picture's, (0, 0) at the bottom-left of its box, in the
// picture's reading order; the first block is the one a placement names the cell of.
#include <cstdint>
#include <vector>

#include "rules/Board.h"

namespace qm::rules {

/// One block of a shape: its offset and whether it carries a star.
struct Block {
    int x = 0;
    int y = 0;
    bool star = false;
};

/// A shape with its present turn.
struct Piece {
    int id = 0;                 ///< tray id (see above)
    int colour = 1;             ///< 1 … 9
    int turns = 0;              ///< clockwise quarter turns given, 0 … 3
    bool magic = false;         ///< a magic block: lies anywhere, clears what it covers
    std::vector<Block> blocks;  ///< offsets after the turns

    /// One clockwise quarter turn: (x, y) becomes (y, −x).
    void TurnClockwise();
    /// The cells it covers with its first block on (col, row) (may lie off the board).
    std::vector<Cell> CellsAt(int col, int row) const;
};

/// The normal templates (entries 0 … 23).
int NormalCount();
/// The quest reward templates (quest q at entry q − 1; 22 of them).
int QuestShapeCount();
/// True when `id` names a template that exists.
bool TrayIdExists(int id);
/// The shape of tray id `id`, unturned (a single block for an id that names none).
Piece MakePiece(int id);
/// True for the two large normal shapes (3 and 4) and the two large quest shapes (14 and 21).
bool IsLarge(int id);

/// Where a shape can go, as masks of anchors: anchor bit a is the board cell that the shape's
/// box's bottom-left corner lies on.
struct PlaceMask {
    int count = 0;             ///< blocks
    int minX = 0, minY = 0;    ///< the box's corner in offsets
    std::uint64_t blocks = 0;  ///< the blocks with the corner on cell (0, 0)
    std::uint64_t anchors = 0; ///< corners that keep the box on the board
    std::uint8_t bitOf[32]{};  ///< each block's bit with the corner on cell (0, 0)

    static PlaceMask Of(const Piece& p);
    /// Corners where every block lies on a cell not in `taken` (and inside `enabled`, the
    /// tutorial's cells: every cell outside it counts as taken).
    std::uint64_t FreeAnchors(std::uint64_t taken, std::uint64_t enabled = kAllCells) const;
    bool HasPlace(std::uint64_t taken, std::uint64_t enabled = kAllCells) const {
        return FreeAnchors(taken, enabled) != 0;
    }
};

/// True when the shape has a place on free (and enabled) cells; a magic block always has one.
bool HasPlace(const Piece& p, std::uint64_t taken, std::uint64_t enabled = kAllCells);
/// The cells of the first place found scanning columns outside, rows inside; empty when none.
std::vector<Cell> FirstPlace(const Piece& p, std::uint64_t taken, std::uint64_t enabled = kAllCells);

}  // namespace qm::rules
