#pragma once
// The board: the grid of cells, placement tests, line clearing with its sweep of bursts, hover
// preview, suggestion outlines, the end-of-game fade and the continue's bursts. What a move's end
// decides (and the popup or ad it brings) is the game controller's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/MyAxis.h"
#include "board/Tile.h"
#include "engine/Component.h"
#include "engine/ObjectPool.h"
#include "engine/SceneSingleton.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "rules/Board.h"

namespace eng {
class GameObject;
}

namespace qm::rules {
struct GameState;
}

namespace qm {

class AddScoreEffect;

/// The pictures the board draws with, owned by whoever plays on it (the game controller) and read
/// at each use, so a skin swapped mid-game shows on the next block. Any of them may be null: then
/// cells are bare objects and blocks show no picture.
struct BoardLook {
    /// The template of a cell object.
    const eng::Prefab* cell = nullptr;
    /// Colour c's block picture is entry c − 1.
    const std::vector<eng::SpriteRef>* colours = nullptr;
    /// The grey of a block in the end-of-game fade.
    const eng::SpriteRef* lose = nullptr;
    /// The magic block's picture (hover of value 999).
    const eng::SpriteRef* destroyer = nullptr;
};

/// One instance in the play scene, on the board object; the grid is centred on that object.
/// Coordinates are (column, row), (0, 0) bottom-left; every scan runs columns outer, rows inner.
/// Main thread only.
/// Instance() is the registered board; if none has registered, a bare board with default fields
/// on a new object of the current scene (it belongs to that scene). Registered() never makes one.
class Board : public eng::Component, public eng::SceneSingleton<Board, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "Board";
    Board();

    // ---- Grid (cells and their layout) ----------------------------------------------------
    /// The grid, indexed [column][row]; empty until Init.
    std::vector<std::vector<Tile>> board;
    /// Columns and rows: the rules' board.
    static constexpr int m_BoardWidth = rules::kBoardWidth;
    static constexpr int m_BoardHeight = rules::kBoardHeight;
    /// Side of a cell in world units.
    float m_TileSize = 0.6f;
    /// The game's state the cells are written into, handed over before Init; null: the board
    /// keeps its own.
    rules::GameState* m_GameState = nullptr;
    /// The pictures of cells and blocks (see BoardLook).
    BoardLook m_Look;
    /// The end of a move on a board set up by hand (Explosion): the game clears its lines and
    /// decides what follows. Empty: nothing happens.
    std::function<void(int value)> m_OnHandMove;
    /// The end-of-game fade is done (the result shows). Empty: nothing happens.
    std::function<void()> m_OnFadeDone;
    /// The score pop-up shown after a clear; may be null (then no pop-up shows).
    AddScoreEffect* m_ScoreEffect = nullptr;
    /// Init has run.
    bool m_Init = false;
    /// Longest burst delay (seconds) of the last clear: (H−1)·0.04 for a column, (W−1)·0.04
    /// for a row, 0 when nothing cleared. The fade and the continue wait this long.
    float waitLose = 0;
    /// Suggestion outline pieces currently spawned, in spawn order.
    std::vector<eng::GameObject*> suggestObjects;

    // ---- Look of the line preview (set by the scene builder; optional) -------------------------
    /// Colour c's glow tint is entry c − 1 (alpha ignored: the glow is drawn at m_LineGlowAlpha).
    /// Empty: no glow, the preview only recolours the line's blocks.
    std::vector<eng::Color> m_BlockColors;
    /// Alpha of the glow over cells of lines that would clear.
    float m_LineGlowAlpha = 0.7f;
    /// Alpha of the hover image in the cells the held shape would take.
    float m_HoverAlpha = 0.45f;

    /// Registers the instance.
    void OnSceneStart() override;

    /// Builds the grid once (InitBoard, CreateTileMap); later calls do nothing. Takes
    /// m_GameState as the cells' truth (a board without a game keeps its own).
    void Init();
    /// Makes the W × H cell records: X, Y, Value 0, Enable true; the state's cells empty, all lit.
    void InitBoard();
    /// The game's state the cells are written into: its board (taken, colour, star) and its lit
    /// cells are the truth, the tiles their picture.
    rules::GameState& State() { return *m_State; }
    /// Makes one cell object per cell from the look's cell template, centred on the board
    /// object (odd sizes put the middle cell on it, even ones half a cell either side), as a child
    /// of the board; stores Position and Block. Without a template it makes bare cell objects.
    void CreateTileMap();
    /// The cell (x, y), or null off the grid.
    Tile* GetTile(int x, int y);
    /// Writes cell (x, y)'s Value and the state's cell (taken in that colour, its star kept; or
    /// empty for 0) and nothing else (no image changes). Every write of a Value goes through here
    /// so that the state and Occupancy stay in step. (x, y) must lie on the grid.
    void SetTileValue(int x, int y, int value);
    /// Writes cell (x, y)'s Enable and the state's lit cell with it.
    void SetTileEnable(int x, int y, bool on);
    /// Bit x·H + y (H rows) is set exactly when cell (x, y) holds a block (Value ≠ 0): the
    /// state's taken cells.
    std::uint64_t Occupancy() const;

    // ---- Placement tests -------------------------------------------------------------------------
    /// The first free (Value 0) enabled cell whose square holds `pos` (world units). A square is
    /// closed left/bottom and open right/top, so a point on a shared edge belongs to the cell to its
    /// right or above. Null when none.
    Tile* IsBlockFit(eng::Vec2 pos);
    /// As IsBlockFit without the free-cell condition (the magic block).
    Tile* IsBlockFitIgnoreValue(eng::Vec2 pos);
    /// True if the offsets fit on free cells at some anchor. Enable is not consulted; an empty
    /// list fits.
    bool CheckShapeFitable(const std::vector<MyAxis>& offsets);

    /// A shape's placement test made ready for this grid once (FitMaskOf), for a caller that asks
    /// about the same shape after every move: each ask is then a few bit operations. It holds for
    /// the grid it was made on only (IsCurrent); a new grid (InitBoard) needs a new one.
    struct FitMask {
        static constexpr int kMaxBlocks = 16;
        /// Blocks, 0..kMaxBlocks; −1 when no mask can be made (more blocks, a grid of more than
        /// 64 cells, or before the grid exists): then ask with the blocks themselves.
        int count = -1;
        /// Block i's bit dx·H + dy within the shape's box.
        std::uint8_t bitOf[kMaxBlocks] = {};
        /// The box's lowest offsets.
        int minX = 0, minY = 0;
        /// The blocks' bits with the box at anchor 0; the anchors at which the box lies on the grid.
        std::uint64_t blocks = 0, anchors = 0;
        /// The grid it was made for.
        unsigned grid = 0;
    };
    /// The mask of bare offsets on the current grid.
    FitMask FitMaskOf(const std::vector<MyAxis>& offsets) const;
    /// True when `mask` was made for the current grid and can be asked with.
    bool IsCurrent(const FitMask& mask) const { return mask.count >= 0 && mask.grid == m_Grid; }
    /// CheckShapeFitable for a mask; it must be current (IsCurrent).
    bool CheckShapeFitable(const FitMask& mask) const;
    /// The cells (in block order) of the first anchor at which the blocks, turned `rot` degrees
    /// counter-clockwise about their origin (−90 maps (x, y) to (y, −x)), lie on free cells; none if
    /// there is none. The blocks are not changed. An empty list gives an empty list.
    FitList TryRotate(const std::vector<MyAxis>& offsets, int rot);

    // The same three asks for a shape's blocks (any block type with int offsets X and Y, such as
    // the shape's ShapeBlock); null entries are skipped.
    /// CheckShapeFitable for blocks.
    template <class Block>
    bool CheckShapeFitable(const std::vector<Block*>& blocks) {
        MyAxis offsets[FitMask::kMaxBlocks];
        const int n = PackOffsets(blocks, offsets);
        if (n < 0) return CheckShapeFitable(OffsetsOf(blocks));
        return CheckPacked(offsets, n);
    }
    /// FitMaskOf for blocks.
    template <class Block>
    FitMask FitMaskOf(const std::vector<Block*>& blocks) const {
        MyAxis offsets[FitMask::kMaxBlocks];
        return MaskOfPacked(offsets, PackOffsets(blocks, offsets));
    }
    /// TryRotate for blocks.
    template <class Block>
    FitList TryRotate(const std::vector<Block*>& blocks, int rot) {
        return TryRotate(OffsetsOf(blocks), rot);
    }
    /// The blocks' offsets, null entries skipped.
    template <class Block>
    static std::vector<MyAxis> OffsetsOf(const std::vector<Block*>& blocks) {
        std::vector<MyAxis> out;
        out.reserve(blocks.size());
        for (const Block* b : blocks)
            if (b) out.emplace_back(b->X, b->Y);
        return out;
    }

    // ---- Single cells and board-wide operations ---------------------------------------------------
    /// Puts a landed block into (x, y): Value = value % 10 (the state's cell with its star when
    /// value > 9), the block image gets colour (value % 10)'s sprite and is shown, the star marker
    /// is shown exactly when value > 9. (x, y) must lie on the grid.
    void ShowTileBlock(int x, int y, int value);
    /// Empties (x, y): Value = 0, block and star hidden. (x, y) must lie on the grid.
    void HideTileBlock(int x, int y);
    /// Tints every cell's background.
    void SetColorForTiles(eng::Color c);
    /// Enable = true on every cell (and every cell of the state lit).
    void EnableTiles();
    /// New game: every cell free, star, hover, glow and block hidden; suggestion outlines removed;
    /// a running fade is stopped (bursts already started finish and do not touch
    /// blocks that land later). Enable is not changed.
    void Reset();
    /// Lays out tutorial step `id` (0..3) on the 8 × 8 board: masked cells (Enable false, tinted
    /// black), free cells and filled colour-1 cells, stars on the step's cells. Other ids do
    /// nothing beyond Init.
    void SetupTutorial(int id);

    // ---- Line clearing and the end of a turn ---------------------------------------------------------
    /// The end of a move for a board set up by hand: the rules clear its full lines
    /// (m_OnHandMove), and the bursts, points and the move's end show as after a drop.
    void Explosion(int value);
    /// The bursts of a clear (`cleared`: every cleared cell, as the rules list them): every
    /// full column and row bursts (columns bottom-up, rows left to right, 0.04 s apart, in
    /// colour `value`; a crossing cell with both lines, its star flying once); sets waitLose.
    void ShowLinesCleared(const std::vector<rules::Cell>& cleared, int value);
    /// The clear's sound, the haptic and the pop-up of `points` for `lines` lines, at the last
    /// cleared line (at (0, 1) with the word for a cleared board).
    void ShowClearScore(int points, int lines);
    /// The burst of one cell: frees it at once; after `wait` seconds spawns "EffectBreak"+value at
    /// the cell, sends the cleared block's star off as "StarCollect" (once per cell, even when a
    /// row and a column cross there) and hides the block — unless a block has landed on the cell
    /// meanwhile, which then stays.
    eng::Sequence coDestroyBlock(int x, int y, float wait, int value);
    // ---- Hover, suggestion, fade-out and continue -----------------------------------------------------
    /// Landing preview: the cells in `tiles` show the hover image of colour `value` (the destroyer
    /// image for 999) at m_HoverAlpha, others none; unless value is 999, every column and row the
    /// shape would complete shows its blocks in colour `value` and glows.
    void SetHover(const TileList& tiles, int value);
    /// Hides the hover image of every cell.
    void HideAllHover();
    /// Every filled cell gets back its own colour's sprite; line glows are hidden.
    void RestoreBlockSprites();
    /// Outlines the group of `tiles` with "SuggestBorder" pieces (only its outer edges), replacing
    /// any earlier outline.
    void CreateSuggestBorder(const TileList& tiles);
    /// Returns every outline piece to the pool and empties suggestObjects.
    void HideAllSuggest();
    /// Starts the end-of-game fade: plays Lose, waits `wait` seconds, greys filled blocks in
    /// breadth-first rings from (0, 0) every 0.075 s (stars vanish, none collected), then calls
    /// m_OnFadeDone.
    void FadeOut(float wait);
    /// The fade as a sequence (started by FadeOut under the name "FadeOut").
    eng::Sequence coFadeOut(float wait);
    /// One cell of the continue's clearing (the rules counted its star): its burst at once (in its
    /// colour), its star sent off, the cell freed. Nothing for an empty cell or one off the grid.
    void ClearCellWithEffect(int x, int y);

    /// Cells whose burst is still to come and whose star is still to fly (see coDestroyBlock).
    bool StarPending(int x, int y) const;
    /// How many landings cell (x, y) has seen (lets a delayed burst notice a refill).
    int LandCount(int x, int y) const;

private:
    Tile* HitTest(eng::Vec2 pos, bool requireFree);
    // A cached shape: its mask and its offsets (the key, each (X, Y) pair packed in 64 bits).
    struct FitEntry {
        FitMask mask;
        std::uint64_t key[FitMask::kMaxBlocks] = {};
    };
    void MakeMask(const MyAxis* offsets, int n, FitMask& out) const;
    // The blocks' offsets (null entries skipped) into `out`; their number, or −1 when there are
    // more than a mask holds. Asked after every move for every tray shape and by dealing: no list
    // is built.
    template <class Block>
    static int PackOffsets(const std::vector<Block*>& blocks, MyAxis (&out)[FitMask::kMaxBlocks]) {
        int n = 0;
        for (const Block* b : blocks) {
            if (!b) continue;
            if (n == FitMask::kMaxBlocks) return -1;
            out[n++] = MyAxis(b->X, b->Y);
        }
        return n;
    }
    bool CheckPacked(const MyAxis* offsets, int n);
    FitMask MaskOfPacked(const MyAxis* offsets, int n) const;
    const FitMask& FitShapeOf(const MyAxis* offsets, int n);
    std::uint64_t FreeAnchors(const FitMask& s) const;
    bool HasPlace(const FitMask& s) const;
    FitList FindPlace(const std::vector<MyAxis>& offsets);
    FitList ScanPlace(const std::vector<MyAxis>& offsets);
    bool ScanFits(const std::vector<MyAxis>& offsets);
    std::uint64_t CellsOccupancy() const;
    // The state the cells are written into: m_GameState, or m_OwnState.
    std::shared_ptr<rules::GameState> m_OwnState;
    rules::GameState* m_State = nullptr;
    rules::GameState& OwnState();
    bool m_MaskOn = false;
    int m_MaskW = 0, m_MaskH = 0;
    // Counts the grids made (InitBoard), so that a mask knows its grid.
    unsigned m_Grid = 0;
    // Entry (w − 1)·m_MaskH + (h − 1): the anchors at which a w × h box lies on the grid.
    std::vector<std::uint64_t> m_BoxAnchors;
    // The shapes asked about lately (the tray's, the ones being dealt); the last one found is
    // tried first, a new one takes the oldest slot.
    static constexpr int kFitCacheSize = 8;
    FitEntry m_FitCache[kFitCacheSize];
    int m_FitLast = 0, m_FitNext = 0;
    void SpawnStarCollect(Tile& t);
    std::vector<std::vector<char>> m_StarPending;
    std::vector<std::vector<int>> m_LandCount;
    long m_BurstSerial = 0;
    eng::Vec3 m_PopupPos;
};

}  // namespace qm
