#pragma once
// One board cell: where it is, what it holds, whether a dragged block may land on it.
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace qm {

class BlockTile;

/// One cell of the board. Created by Board::InitBoard and kept for the life of the scene; the
/// board owns it. A cell carries a star exactly when its visual's star marker is shown.
struct Tile {
    /// Column, 0 at the left.
    int X = 0;
    /// Row, 0 at the bottom, growing upwards.
    int Y = 0;
    /// World position of the cell's centre (set once the cell object is placed).
    eng::Vec2 Position;
    /// 0 free; otherwise the colour number (1..9) of the block that occupies the cell. Written
    /// only through Board::SetTileValue, which keeps the board's occupancy bitboard in step.
    int Value = 0;
    /// False only while the tutorial masks the cell: a dragged block may not land on it.
    bool Enable = true;
    /// The cell's visual (owned by the scene, lives as long as the board). Null before
    /// Board::CreateTileMap.
    BlockTile* Block = nullptr;
};

/// Cells in block order (cell i belongs to block i of a shape).
using TileList = std::vector<Tile*>;
/// The answer of a placement search: the cells, or none when there is no place.
using FitList = std::optional<TileList>;

}  // namespace qm
