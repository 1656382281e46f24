/*
 * Runs the visible grid: keeps the Tile records, the game state's bitboard and the cell objects in
 * step, and finds where shapes fit. Init() builds the cells and the anchor table that the later
 * calls rely on. Values change through SetTileValue(), so the fit tests may read the bitboard on
 * grids of up to 64 cells and scan the tiles on larger ones. Clears and the end fade run as timed
 * sequences; star marks and landing counters tell a late burst what happened to its cell
 * meanwhile.
 */
#include "board/Board.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

#include "audio/HapticFeedback.h"
#include "audio/SoundManager.h"
#include "audio/SoundName.h"
#include "board/AddScoreEffect.h"
#include "board/BlockTile.h"
#include "board/SuggestBorder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "rules/Game.h"
#include "support/Vector2Extension.h"

namespace qm {

namespace {
void PlaySfx(SoundName sn) {
    SoundManager::Instance()->PlaySoundFx(sn);
}

constexpr float kBurstStep = 0.04f;   // seconds between neighbouring bursts of a line
constexpr float kFadeStep = 0.075f;   // seconds between rings of the end-of-game fade

// Colours count from 1, so colour 1 is entry 0 of the list. Colour 0 (an empty cell) and values
// past the list give null, not an error.
eng::SpriteRef ColourSprite(const BoardLook& look, int colour) {
    if (!look.colours || colour < 1 || colour > static_cast<int>(look.colours->size())) return nullptr;
    return (*look.colours)[static_cast<std::size_t>(colour - 1)];
}

eng::SpriteRef Picture(const eng::SpriteRef* sprite) { return sprite ? *sprite : nullptr; }

eng::Vec3 At(const Tile& t) { return {t.Position.x, t.Position.y, 0}; }
}  // namespace

Board::Board() = default;

void Board::OnSceneStart() { Register(); }

// ---- Grid ------------------------------------------------------------------------------------

rules::GameState& Board::OwnState() {
    // Made on first need, so a board that was given no m_GameState still has a state to write to.
    if (!m_OwnState) m_OwnState = std::make_shared<rules::GameState>();
    return *m_OwnState;
}

void Board::Init() {
    if (m_Init) return;
    // The state is chosen first because InitBoard() resets it, and InitBoard() must size `board`
    // before CreateTileMap() stores positions and cell components in it.
    m_State = m_GameState ? m_GameState : &OwnState();
    InitBoard();
    CreateTileMap();
    m_Init = true;
}

// Empties the state's board and enables all its cells, then rebuilds every table whose size
// depends on the grid. The Tile records are new ones, so pointers to the earlier ones do not
// survive this call.
void Board::InitBoard() {
    if (!m_State) m_State = &OwnState();
    m_State->board = rules::Board{};
    m_State->enabled = rules::kAllCells;
    const int w = std::max(0, m_BoardWidth), h = std::max(0, m_BoardHeight);
    board.assign(static_cast<std::size_t>(w), std::vector<Tile>(static_cast<std::size_t>(h)));
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            Tile& t = board[i][j];
            t.X = i;
            t.Y = j;
            t.Value = 0;
            t.Enable = true;
        }
    m_StarPending.assign(static_cast<std::size_t>(w), std::vector<char>(static_cast<std::size_t>(h), 0));
    m_LandCount.assign(static_cast<std::size_t>(w), std::vector<int>(static_cast<std::size_t>(h), 0));
    // One bit per cell has to fit a 64-bit word: 8 × 8 = 64 just does, while 9 × 8 = 72 leaves the
    // bitboard off and sends the fit tests to the cell-by-cell scans.
    m_MaskOn = w > 0 && h > 0 && w * h <= 64;
    m_MaskW = m_MaskOn ? w : 0;
    m_MaskH = m_MaskOn ? h : 0;
    m_BoxAnchors.assign(static_cast<std::size_t>(m_MaskW * m_MaskH), 0);
    // MakeMask() stamps this number into each mask, so a mask made for an earlier grid can be told
    // from a current one.
    ++m_Grid;
    for (FitEntry& f : m_FitCache) f.mask.count = -1;  // their bits and anchors were for the old grid
    // For every box size, the anchors that keep the box on the grid are worked out once. On an 8 ×
    // 8 grid a box 2 wide and 3 high may start in rows 0..5 of columns 0..6: `column` is 63 and
    // the set holds 7 × 6 = 42 bits, stored at index 1 · 8 + 2 = 10.
    for (int bw = 1; bw <= m_MaskW; ++bw)
        for (int bh = 1; bh <= m_MaskH; ++bh) {
            // Rows 0..h−bh of every column 0..w−bw.
            const std::uint64_t column = (std::uint64_t{1} << (h - bh + 1)) - 1;  // h − bh + 1 ≤ 63
            std::uint64_t anchors = 0;
            for (int ax = 0; ax + bw <= w; ++ax) anchors |= column << (ax * h);
            m_BoxAnchors[static_cast<std::size_t>((bw - 1) * h + (bh - 1))] = anchors;
        }
}

void Board::CreateTileMap() {
    const float s = m_TileSize;
    // An even count has no middle cell, so the grid shifts by half a tile to stay centred on the
    // object. With 8 columns of size 1 the centres run from −3.5 to 3.5; with 5 columns, from −2
    // to 2, with no shift.
    const float ox = m_BoardWidth % 2 == 0 ? s * 0.5f : 0.f;
    const float oy = m_BoardHeight % 2 == 0 ? s * 0.5f : 0.f;
    const eng::Vec3 origin = transform().Position();
    eng::Scene& sc = scene();
    for (int i = 0; i < m_BoardWidth; ++i)
        for (int j = 0; j < m_BoardHeight; ++j) {
            eng::GameObject* cell = nullptr;
            if (m_Look.cell && *m_Look.cell) cell = (*m_Look.cell)(sc);
            if (!cell) cell = sc.CreateObject("BlockTile");
            cell->SetName(fmt::format("Tile_{}_{}", i, j));
            const float x = ox + (origin.x + s * static_cast<float>(i - m_BoardWidth / 2));
            const float y = oy + (origin.y + s * static_cast<float>(j - m_BoardHeight / 2));
            cell->transform().SetPosition({x, y, 0});
            cell->transform().SetParent(&transform(), true);
            BlockTile* bt = cell->GetComponent<BlockTile>();
            if (!bt) bt = cell->AddComponent<BlockTile>();
            if (!bt->m_Hover && !bt->m_Block) bt->OnSceneStart();  // template made before the scene ran
            Tile& t = board[i][j];
            // The position is read back after parenting, so hit tests and effects use the place
            // where the cell object really ended up.
            const eng::Vec3 p = cell->transform().Position();
            t.Position = {p.x, p.y};
            t.Block = bt;
        }
}

Tile* Board::GetTile(int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(board.size())) return nullptr;
    auto& col = board[static_cast<std::size_t>(x)];
    if (y >= static_cast<int>(col.size())) return nullptr;
    return &col[static_cast<std::size_t>(y)];
}

// Writes the value to both the Tile and the state's bitboard; the asserts in the fit tests fire
// when the two disagree. A non-zero value keeps the star the cell already has, so callers that
// decide the star call Set() afterwards. The coordinates must lie on the grid.
void Board::SetTileValue(int x, int y, int value) {
    board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Value = value;
    rules::Board& cells = m_State->board;
    if (value != 0)
        cells.Set(x, y, value, cells.Star(x, y));
    else
        cells.Clear(x, y);
}

// HitTest() skips disabled cells, whereas the shape tests look at occupancy alone.
void Board::SetTileEnable(int x, int y, bool on) {
    board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Enable = on;
    const std::uint64_t bit = rules::CellBit(x, y);
    m_State->enabled = on ? (m_State->enabled | bit) : (m_State->enabled & ~bit);
}

std::uint64_t Board::Occupancy() const { return m_State ? m_State->board.taken : 0; }

// Rebuilds the occupancy from the Tile values, bit x·H + y, as a cross-check for the asserts. It
// stays 0 on a grid without a bitboard.
std::uint64_t Board::CellsOccupancy() const {
    std::uint64_t m = 0;
    if (!m_MaskOn) return m;
    for (int x = 0; x < m_MaskW; ++x)
        for (int y = 0; y < m_MaskH; ++y)
            if (board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Value != 0)
                m |= std::uint64_t{1} << (x * m_MaskH + y);
    return m;
}

// ---- Placement tests ---------------------------------------------------------------------------

Tile* Board::HitTest(eng::Vec2 pos, bool requireFree) {
    // Each cell is a square of side m_TileSize around its stored centre, and the first match in
    // column order wins. A point off the grid, or on a cell that is filtered out, gives null.
    const float s = m_TileSize;
    for (auto& col : board)
        for (Tile& t : col) {
            if (!t.Enable || (requireFree && t.Value != 0)) continue;
            const eng::Rect r{t.Position.x - s / 2, t.Position.y - s / 2, s, s};
            if (r.Contains(pos)) return &t;
        }
    return nullptr;
}

Tile* Board::IsBlockFit(eng::Vec2 pos) { return HitTest(pos, true); }
Tile* Board::IsBlockFitIgnoreValue(eng::Vec2 pos) { return HitTest(pos, false); }

// Placement tests on grids up to 64 cells are bitboard scans. A shape's box is anchored at its
// bottom-left cell, bit ax·H + ay; a block at (dx, dy) within the box is free at the anchors whose
// bit survives `taken >> (dx·H + dy)` cleared. Column-major bits make the lowest surviving anchor
// the first one of the cell-by-cell scan (columns outer, rows inner).

namespace {
// Compares offsets as raw 64-bit words and collects the differences with XOR, so there is one test
// at the end. Order counts: the same cells listed differently are a miss, which only costs another
// cache entry. A count of −1, set when the grid is rebuilt, matches no shape.
inline bool SameShape(const std::uint64_t* key, int count, const MyAxis* offsets, int n) {
    static_assert(sizeof(MyAxis) == sizeof(std::uint64_t));
    if (count != n) return false;
    std::uint64_t diff = 0;
    for (int i = 0; i < n; ++i) {
        std::uint64_t v;
        std::memcpy(&v, offsets + i, sizeof v);
        diff |= v ^ key[i];
    }
    return diff == 0;
}
}  // namespace

// n is 0..kMaxBlocks and the grid has a bitboard.
void Board::MakeMask(const MyAxis* offsets, int n, FitMask& s) const {
    s.count = n;
    s.grid = m_Grid;
    s.blocks = 0;
    s.anchors = 0;
    if (n == 0) {  // nothing to place: it fits (anchor 0 stands for "anywhere")
        s.minX = s.minY = 0;
        s.anchors = 1;
        return;
    }
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, offsets[i].X);
        maxX = std::max(maxX, offsets[i].X);
        minY = std::min(minY, offsets[i].Y);
        maxY = std::max(maxY, offsets[i].Y);
    }
    s.minX = minX;
    s.minY = minY;
    // Widened before subtracting, because offsets far apart could overflow an int.
    const long long bw = static_cast<long long>(maxX) - minX + 1, bh = static_cast<long long>(maxY) - minY + 1;
    if (bw > m_MaskW || bh > m_MaskH) {  // larger than the grid: no place anywhere
        // The anchor set stays empty, so the shape fits nowhere. The bit offsets still get values
        // because FreeAnchors() shifts by every one of them up to `count`.
        std::fill(s.bitOf, s.bitOf + n, std::uint8_t{0});
        return;
    }
    const int h = m_MaskH;
    // For three blocks in a row, (0,0), (1,0), (2,0), at height 8, the box is 3 × 1: the table
    // index is 2 · 8 + 0 = 16, the bit offsets are 0, 8 and 16, and `blocks` is 0x10101.
    // Subtracting the minimum makes shapes with negative offsets work the same way.
    s.anchors = m_BoxAnchors[static_cast<std::size_t>((bw - 1) * h + (bh - 1))];
    for (int i = 0; i < n; ++i) {
        s.bitOf[i] = static_cast<std::uint8_t>((offsets[i].X - minX) * h + (offsets[i].Y - minY));
        s.blocks |= std::uint64_t{1} << s.bitOf[i];
    }
}

// The shape's entry: the last one found, another one kept, or a new one made in the oldest slot.
// n is 1..kMaxBlocks and the grid has a bitboard.
const Board::FitMask& Board::FitShapeOf(const MyAxis* offsets, int n) {
    if (SameShape(m_FitCache[m_FitLast].key, m_FitCache[m_FitLast].mask.count, offsets, n)) return m_FitCache[m_FitLast].mask;
    for (int c = 0; c < kFitCacheSize; ++c)
        if (SameShape(m_FitCache[c].key, m_FitCache[c].mask.count, offsets, n)) {
            m_FitLast = c;
            return m_FitCache[c].mask;
        }
    // Slots are reused in turn, so the returned reference holds this shape only until enough new
    // shapes have come round to its slot again. Callers use it at once and do not keep it.
    FitEntry& e = m_FitCache[m_FitNext];
    m_FitLast = m_FitNext;
    m_FitNext = (m_FitNext + 1) % kFitCacheSize;
    for (int i = 0; i < n; ++i) std::memcpy(&e.key[i], offsets + i, sizeof e.key[i]);
    MakeMask(offsets, n, e.mask);
    return e.mask;
}

// Every anchor at which the shape lies on free cells.
inline std::uint64_t Board::FreeAnchors(const FitMask& s) const {
    assert(Occupancy() == CellsOccupancy() && "a cell's Value was written past SetTileValue");
    // Shifting `taken` right by a block's bit offset marks the anchors at which that block would
    // hit a filled cell. For a row of three at height 8 with only bit 8 taken, the shifts by 0, 8
    // and 16 give bit 8, bit 0 and nothing, so anchors 0 and 8 are blocked. Marks that would run
    // off the grid do no harm, since the result is cut to s.anchors.
    const std::uint64_t taken = Occupancy();
    std::uint64_t blocked = 0;
    for (int i = 0; i < s.count; ++i) blocked |= taken >> s.bitOf[i];
    return s.anchors & ~blocked;
}

// The quick answer also settles the two special masks, both with `blocks` 0: an empty shape has
// anchor 1 and fits, and an oversized one has no anchors and does not.
inline bool Board::HasPlace(const FitMask& s) const {
    assert(Occupancy() == CellsOccupancy() && "a cell's Value was written past SetTileValue");
    // Anchor 0 (bottom-left, in every non-empty anchor set) free answers at once.
    if ((s.blocks & Occupancy()) == 0) return s.anchors != 0;
    return FreeAnchors(s) != 0;
}

// The cell-by-cell tests, for grids of more than 64 cells and shapes of many blocks. Only anchors
// that keep the shape's box on the board are tried, so no cell needs a bounds check.
bool Board::ScanFits(const std::vector<MyAxis>& offsets) {
    if (offsets.empty()) return true;
    const int w = static_cast<int>(board.size());
    const int h = w > 0 ? static_cast<int>(board[0].size()) : 0;
    int minX = offsets[0].X, maxX = minX, minY = offsets[0].Y, maxY = minY;
    for (const MyAxis& o : offsets) {
        minX = std::min(minX, o.X);
        maxX = std::max(maxX, o.X);
        minY = std::min(minY, o.Y);
        maxY = std::max(maxY, o.Y);
    }
    // The limits come from the box: offsets spanning −1..1 on 10 columns try i = 1..8. A shape
    // wider than the grid leaves the loop without a turn and the answer is false.
    for (int i = -minX; i + maxX < w; ++i)
        for (int j = -minY; j + maxY < h; ++j) {
            bool ok = true;
            for (const MyAxis& o : offsets)
                if (board[static_cast<std::size_t>(i + o.X)][static_cast<std::size_t>(j + o.Y)].Value != 0) {
                    ok = false;
                    break;
                }
            if (ok) return true;
        }
    return false;
}

// Collects the cells while testing them, so the first anchor that passes already has its list, in
// the order of the offsets. Columns are tried before rows, the same order in which FindPlace()
// takes the bits of its anchor set.
FitList Board::ScanPlace(const std::vector<MyAxis>& offsets) {
    const int w = static_cast<int>(board.size());
    const int h = w > 0 ? static_cast<int>(board[0].size()) : 0;
    TileList cells;
    cells.reserve(offsets.size());
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            cells.clear();
            bool ok = true;
            for (const MyAxis& o : offsets) {
                const int x = i + o.X, y = j + o.Y;
                if (x < 0 || y < 0 || x >= w || y >= h || board[x][y].Value != 0) {
                    ok = false;
                    break;
                }
                cells.push_back(&board[x][y]);
            }
            if (ok) return cells;
        }
    if (offsets.empty()) return TileList{};
    return std::nullopt;
}

// The two empty-looking answers differ: an empty shape gives an empty list, meaning it fits, while
// nullopt means there is no place.
FitList Board::FindPlace(const std::vector<MyAxis>& offsets) {
    if (offsets.empty()) return TileList{};
    const int n = static_cast<int>(offsets.size());
    if (!m_MaskOn || offsets.size() > FitMask::kMaxBlocks) return ScanPlace(offsets);
    const FitMask& s = FitShapeOf(offsets.data(), n);
    // The anchor, the cell offset (0, 0) goes to, must be a cell of the grid: always so when the
    // shape's box holds (0, 0), as the game's shapes do; otherwise later free places may be it.
    int i = 0, j = 0;
    // `free &= free - 1` drops the lowest set bit, so candidates come in scan order, and the loop
    // ends when none is left.
    for (std::uint64_t free = FreeAnchors(s);; free &= free - 1) {
        if (free == 0) return std::nullopt;
        const int at = std::countr_zero(free);
        // Turns the box's corner back into the cell for offset (0, 0). With height 8, at = 19 is
        // column 2, row 3; if the shape reaches one column to the left (minX = −1), offset (0, 0)
        // goes to column 3.
        i = at / m_MaskH - s.minX;
        j = at % m_MaskH - s.minY;
        if (i >= 0 && j >= 0 && i < m_MaskW && j < m_MaskH) break;
    }
    TileList cells;
    cells.reserve(offsets.size());
    for (const MyAxis& o : offsets)
        cells.push_back(&board[static_cast<std::size_t>(i + o.X)][static_cast<std::size_t>(j + o.Y)]);
    return cells;
}

namespace {
std::vector<MyAxis> Turned(const std::vector<MyAxis>& offsets, int rot) {
    std::vector<MyAxis> out;
    out.reserve(offsets.size());
    for (const MyAxis& o : offsets) {
        const eng::Vec2 v = Vector2Extension::Rotate({static_cast<float>(o.X), static_cast<float>(o.Y)},
                                                     static_cast<float>(rot));
        // Rotation works in floats and may land just beside a whole number. Rounding brings 0.9999
        // back to 1, where a plain cast would give 0 and change the shape.
        out.emplace_back(static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)));
    }
    return out;
}
}  // namespace

// `n` must not exceed FitMask::kMaxBlocks when the grid has a bitboard, because the cache entry is
// filled without a further check.
bool Board::CheckPacked(const MyAxis* offsets, int n) {
    if (n == 0) return true;
    if (!m_MaskOn) return ScanFits(std::vector<MyAxis>(offsets, offsets + n));
    return HasPlace(FitShapeOf(offsets, n));
}

bool Board::CheckShapeFitable(const std::vector<MyAxis>& offsets) {
    // The same shape as last time (the common case: a shape is asked about again and again)
    // costs one comparison of its offsets. An entry never matches 0 or more than kMaxBlocks
    // blocks, and none is made on a grid without a bitboard.
    const int n = static_cast<int>(offsets.size());
    const FitEntry& last = m_FitCache[m_FitLast];
    const FitMask* s = &last.mask;
    if (!SameShape(last.key, last.mask.count, offsets.data(), n)) {
        if (n == 0) return true;
        if (!m_MaskOn || n > FitMask::kMaxBlocks) return ScanFits(offsets);
        s = &FitShapeOf(offsets.data(), n);
    }
    return HasPlace(*s);
}

// Without a bitboard, or with too many blocks, the mask comes back unfilled, and the overload that
// takes a mask must not be given it.
Board::FitMask Board::FitMaskOf(const std::vector<MyAxis>& offsets) const {
    FitMask m;
    const int n = static_cast<int>(offsets.size());
    if (m_MaskOn && n <= FitMask::kMaxBlocks) MakeMask(offsets.data(), n, m);
    return m;
}

Board::FitMask Board::MaskOfPacked(const MyAxis* offsets, int n) const {
    FitMask m;
    if (m_MaskOn && n >= 0) MakeMask(offsets, n, m);
    return m;
}

bool Board::CheckShapeFitable(const FitMask& mask) const {
    // The mask depends on the shape and the grid's size but not on what is filled, so it can be
    // kept while blocks come and go; the occupancy is read at the time of the call.
    assert(IsCurrent(mask) && "a fit mask of another grid, or none");
    return HasPlace(mask);
}

FitList Board::TryRotate(const std::vector<MyAxis>& offsets, int rot) { return FindPlace(Turned(offsets, rot)); }

// ---- Single cells and board-wide operations ----------------------------------------------------------

void Board::ShowTileBlock(int x, int y, int value) {
    // The ones digit of `value` is the colour, and anything above 9 adds a star: 3 is plain colour
    // 3, 13 is colour 3 with a star.
    Tile& t = board[x][y];
    SetTileValue(x, y, value % 10);
    // SetTileValue() carries over the star bit the cell had before, so the star is written again
    // from `value`.
    if (value % 10 != 0) m_State->board.Set(x, y, value % 10, value > 9);
    // A burst still waiting on this cell compares this count and then leaves the new block's image
    // alone.
    ++m_LandCount[x][y];
    if (!t.Block) return;
    t.Block->SetBlockSprite(ColourSprite(m_Look, value % 10));
    // The marker always follows the landed block: a cell freed by a clear whose burst is still to
    // come may get a plain block before that burst, and must not keep the old block's star.
    if (value > 9)
        t.Block->ShowStar();
    else
        t.Block->HideStar();
    t.Block->ShowBlock();
}

void Board::HideTileBlock(int x, int y) {
    Tile& t = board[x][y];
    SetTileValue(x, y, 0);
    if (t.Block) t.Block->HideBlock();
}

void Board::SetColorForTiles(eng::Color c) {
    for (auto& col : board)
        for (Tile& t : col)
            if (t.Block) t.Block->SetBackgroundColor(c);
}

void Board::EnableTiles() {
    for (auto& col : board)
        for (Tile& t : col) SetTileEnable(t.X, t.Y, true);
}

void Board::Reset() {
    // Stopped first, or a fade still under way would go on greying cells and call m_OnFadeDone
    // after the reset.
    StopSequence("FadeOut");
    for (auto& col : board)
        for (Tile& t : col) {
            SetTileValue(t.X, t.Y, 0);
            if (!t.Block) continue;
            t.Block->HideStar();
            t.Block->HideHover();
            t.Block->HideGlow();
            t.Block->HideBlock();
        }
    // Bursts already waiting are not stopped here; with their marks gone they send off no star.
    for (auto& col : m_StarPending) std::fill(col.begin(), col.end(), 0);
    HideAllSuggest();
}

void Board::SetupTutorial(int id) {
    // Init() does nothing the second time, so the tutorial can be set up whether or not the grid
    // has been built.
    Init();
    if (id < 0 || id > 3) return;
    const rules::TutorialLayout layout = rules::TutorialStep(id);
    auto in = [](std::uint64_t mask, int x, int y) { return rules::OnBoard(x, y) && (mask & rules::CellBit(x, y)) != 0; };
    // Masked cells keep the board's shape in a dark shade: the cell's own #222B4D darkened to
    // #0B0F1E (its highlight goes with it).
    const eng::Color white{1, 1, 1, 1}, masked{0x0B / float(0x22), 0x0F / float(0x2B), 0x1E / float(0x4D), 1};
    for (auto& col : board)
        for (Tile& t : col) {
            BlockTile* b = t.Block;
            SetTileValue(t.X, t.Y, 0);
            if (b) {
                b->HideBlock();
                b->HideHover();
                b->HideGlow();
            }
            // Cells outside the lit area are left empty, disabled and dark; the rest are enabled
            // and only some of them get a block.
            if (!in(layout.lit, t.X, t.Y)) {
                SetTileEnable(t.X, t.Y, false);
                if (b) b->SetBackgroundColor(masked);
                continue;
            }
            SetTileEnable(t.X, t.Y, true);
            if (b) b->SetBackgroundColor(white);
            if (!in(layout.blocks, t.X, t.Y)) continue;
            SetTileValue(t.X, t.Y, 1);
            // Set again with the tutorial's star, since SetTileValue() cannot give one to a cell.
            m_State->board.Set(t.X, t.Y, 1, in(layout.stars, t.X, t.Y));
            if (b) {
                b->SetBlockSprite(ColourSprite(m_Look, 1));
                b->ShowBlock();
                if (in(layout.stars, t.X, t.Y)) b->ShowStar();
            }
        }
}

// ---- Line clearing -------------------------------------------------------------------------------------

void Board::Explosion(int value) {
    if (m_OnHandMove) m_OnHandMove(value);
}

void Board::ShowLinesCleared(const std::vector<rules::Cell>& cleared, int value) {
    const int w = m_BoardWidth, h = m_BoardHeight;
    // The full lines are those whose every cell was cleared (a column all of whose cells went
    // with rows means every row went, and so did it).
    std::vector<char> gone(static_cast<std::size_t>(w * h), 0);
    for (rules::Cell c : cleared)
        if (rules::OnBoard(c.x, c.y)) gone[static_cast<std::size_t>(c.x * h + c.y)] = 1;
    std::vector<int> cols, rows;
    for (int x = 0; x < w; ++x) {
        bool full = !cleared.empty();
        for (int y = 0; y < h && full; ++y) full = gone[static_cast<std::size_t>(x * h + y)] != 0;
        if (full) cols.push_back(x);
    }
    for (int y = 0; y < h; ++y) {
        bool full = !cleared.empty();
        for (int x = 0; x < w && full; ++x) full = gone[static_cast<std::size_t>(x * h + y)] != 0;
        if (full) rows.push_back(y);
    }
    // Becomes the longest delay among the bursts below: a line of 8 cells ends at 7 × 0.04 = 0.28
    // s. With nothing cleared it stays 0.
    waitLose = 0;
    m_PopupPos = {0, 0, 0};
    // A cell where a cleared row and column cross bursts with both, but its star flies once.
    auto burst = [&](int x, int y, float wait) {
        Tile& t = board[x][y];
        // Marked now, while the marker is still visible, because the burst itself comes later and
        // may find another block there.
        if (t.Block && t.Block->IsStarShown()) m_StarPending[x][y] = 1;  // its flight starts with the burst
        // The serial keeps the names apart, as a crossing cell starts two sequences in the same
        // call.
        StartSequence(fmt::format("coDestroyBlock_{}_{}_{}", x, y, m_BurstSerial++), coDestroyBlock(x, y, wait, value));
        waitLose = std::max(waitLose, wait);
    };
    for (int c : cols) {
        for (int y = 0; y < h; ++y) burst(c, y, static_cast<float>(y) * kBurstStep);
        // The pop-up goes to the third cell from the line's end, row 5 of 8. Each line overwrites
        // the last, so with several the final row decides, or the final column when no row is
        // full.
        m_PopupPos = At(board[c][h - 3]);
    }
    for (int r : rows) {
        for (int x = 0; x < w; ++x) burst(x, r, static_cast<float>(x) * kBurstStep);
        m_PopupPos = At(board[w - 3][r]);
    }
}

void Board::ShowClearScore(int points, int lines) {
    PlaySfx(SoundName::TileBreak);
    if (HapticFeedback* haptics = HapticFeedback::Registered()) haptics->Cleared();
    int type = lines;
    eng::Vec3 pos = m_PopupPos;
    // An emptied board counts as type 4 however few lines went, which gives the top praise word,
    // and the pop-up moves to a fixed spot instead of the line.
    if (m_State->board.Empty()) {
        type = 4;
        pos = {0, 1, 0};
    }
    if (m_ScoreEffect) {
        eng::GameObject& pop = m_ScoreEffect->gameObject();
        pop.transform().SetPosition(pos);
        pop.SetActive(true);
        m_ScoreEffect->Show(points, type);
    }
}

eng::Sequence Board::coDestroyBlock(int x, int y, float wait, int value) {
    // The cell is freed before the wait, so it can take a new block while the old image is still
    // up. The landing count taken here shows afterwards whether that happened.
    SetTileValue(x, y, 0);
    const int landed = m_LandCount[x][y];
    co_await eng::WaitSeconds(wait);
    Tile& t = board[x][y];
    scene().pool().Spawn(fmt::format("EffectBreak{}", value), At(t));
    // Whichever burst arrives first takes the mark. When column 2 and row 5 clear together, cell
    // (2, 5) bursts at 0.08 s for the row and at 0.20 s for the column; the first sends the star
    // and the second finds the mark gone.
    if (m_StarPending[x][y]) {
        m_StarPending[x][y] = 0;
        SpawnStarCollect(t);
    }
    // A block that landed on the freed cell meanwhile stays.
    if (m_LandCount[x][y] == landed && t.Block) t.Block->HideBlock();
}

void Board::SpawnStarCollect(Tile& t) {
    eng::Vec3 pos = At(t);
    // The star starts from its marker, which need not sit at the cell's centre.
    if (t.Block && t.Block->m_Star) pos = t.Block->m_Star->transform().Position();
    scene().pool().Spawn("StarCollect", pos);
}

bool Board::StarPending(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(m_StarPending.size())) return false;
    const auto& col = m_StarPending[static_cast<std::size_t>(x)];
    return y < static_cast<int>(col.size()) && col[static_cast<std::size_t>(y)] != 0;
}

int Board::LandCount(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(m_LandCount.size())) return 0;
    const auto& col = m_LandCount[static_cast<std::size_t>(x)];
    return y < static_cast<int>(col.size()) ? col[static_cast<std::size_t>(y)] : 0;
}

// ---- Hover preview ---------------------------------------------------------------------------------------

void Board::SetHover(const TileList& tiles, int value) {
    auto inTiles = [&tiles](const Tile& t) { return std::find(tiles.begin(), tiles.end(), &t) != tiles.end(); };
    // The value 999 selects the destroyer picture instead of a colour, and the function returns
    // before the line preview for it.
    const eng::SpriteRef hoverSprite =
        value == 999 ? Picture(m_Look.destroyer) : ColourSprite(m_Look, value);
    for (auto& col : board)
        for (Tile& t : col) {
            if (!t.Block) continue;
            if (inTiles(t)) {
                t.Block->SetHoverSprite(hoverSprite);
                if (t.Block->m_Hover) {
                    eng::Color c = t.Block->m_Hover->color();
                    if (c.a != m_HoverAlpha) {
                        c.a = m_HoverAlpha;
                        t.Block->m_Hover->SetColor(c);
                    }
                }
                t.Block->ShowHover();
            } else {
                t.Block->HideHover();
            }
        }
    if (value == 999) return;
    // Undoes the previous preview first, otherwise lines that the shape no longer completes would
    // keep its colour and glow.
    RestoreBlockSprites();
    const int w = m_BoardWidth, h = m_BoardHeight;
    std::vector<char> lineCell(static_cast<std::size_t>(w * h), 0);
    for (int x = 0; x < w; ++x) {
        bool done = true;
        // A line counts as complete when each cell is filled already or would be covered by the
        // held shape. Lines are only marked here, so a cell in both a row and a column is
        // recoloured once.
        for (int y = 0; y < h && done; ++y) done = board[x][y].Value != 0 || inTiles(board[x][y]);
        if (done)
            for (int y = 0; y < h; ++y) lineCell[static_cast<std::size_t>(x * h + y)] = 1;
    }
    for (int y = 0; y < h; ++y) {
        bool done = true;
        for (int x = 0; x < w && done; ++x) done = board[x][y].Value != 0 || inTiles(board[x][y]);
        if (done)
            for (int x = 0; x < w; ++x) lineCell[static_cast<std::size_t>(x * h + y)] = 1;
    }
    const eng::SpriteRef sprite = ColourSprite(m_Look, value);
    // Without a matching entry in m_BlockColors the line still takes the held shape's sprite but
    // gets no glow.
    const bool glow = value >= 1 && value <= static_cast<int>(m_BlockColors.size());
    eng::Color tint = glow ? m_BlockColors[static_cast<std::size_t>(value - 1)] : eng::Color{1, 1, 1, 1};
    tint.a = m_LineGlowAlpha;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (!lineCell[static_cast<std::size_t>(x * h + y)]) continue;
            BlockTile* b = board[x][y].Block;
            if (!b) continue;
            // Only the picture changes. Tile::Value keeps the real colour, which is what
            // RestoreBlockSprites() goes back to.
            b->SetBlockSprite(sprite);
            if (glow) b->ShowGlow(tint);
        }
}

void Board::HideAllHover() {
    // Leaves recoloured lines and their glow as they are; RestoreBlockSprites() takes those back.
    for (auto& col : board)
        for (Tile& t : col)
            if (t.Block) t.Block->HideHover();
}

void Board::RestoreBlockSprites() {
    for (auto& col : board)
        for (Tile& t : col) {
            if (!t.Block) continue;
            if (t.Value > 0) t.Block->SetBlockSprite(ColourSprite(m_Look, t.Value));
            t.Block->HideGlow();
        }
}

// ---- Suggestion outline ------------------------------------------------------------------------------------

void Board::CreateSuggestBorder(const TileList& tiles) {
    HideAllSuggest();
    for (const Tile* t : tiles) {
        eng::GameObject* obj = scene().pool().Spawn("SuggestBorder", At(*t));
        if (!obj) continue;
        suggestObjects.push_back(obj);
        auto* sb = obj->GetComponent<SuggestBorder>();
        if (!sb) continue;
        // A pooled object may still have edges switched off from its last use, so all are shown
        // before the inner ones are hidden.
        sb->ShowAll();
        // An edge shared by two cells of the shape is hidden on both sides, which leaves one
        // outline around the whole. For cells (3, 4) and (4, 4), the first loses its right edge
        // and the second its left.
        for (const Tile* o : tiles) {
            if (o->X == t->X - 1 && o->Y == t->Y && sb->m_Left) sb->m_Left->SetActive(false);
            if (o->X == t->X + 1 && o->Y == t->Y && sb->m_Righ) sb->m_Righ->SetActive(false);
            if (o->X == t->X && o->Y == t->Y - 1 && sb->m_Down) sb->m_Down->SetActive(false);
            if (o->X == t->X && o->Y == t->Y + 1 && sb->m_Top) sb->m_Top->SetActive(false);
        }
    }
}

void Board::HideAllSuggest() {
    // Objects that are destroyed or already inactive are skipped, and the list is emptied
    // afterwards so that none is returned twice.
    for (eng::GameObject* obj : suggestObjects)
        if (obj && !obj->IsDestroyed() && obj->ActiveSelf()) scene().pool().Return(obj);
    suggestObjects.clear();
}

// ---- Fade-out -------------------------------------------------------------------------------------------------

void Board::FadeOut(float wait) { StartSequence("FadeOut", coFadeOut(wait)); }

// Spreads breadth-first from cell (0, 0), so each step greys the cells with the same x + y. On an
// 8 × 8 board the corner turns grey right after `wait` and the far corner is in step 14. One more
// step finds nothing new, so m_OnFadeDone comes 15 × 0.075 = 1.125 s after the first cell.
eng::Sequence Board::coFadeOut(float wait) {
    PlaySfx(SoundName::Lose);
    co_await eng::WaitSeconds(wait);
    const int w = m_BoardWidth, h = m_BoardHeight;
    // A grid without cells has no corner to start from, but the callback still fires so that
    // whatever follows the fade can go on.
    if (w <= 0 || h <= 0) {
        if (m_OnFadeDone) m_OnFadeDone();
        co_return;
    }
    const eng::SpriteRef lose = Picture(m_Look.lose);
    auto grey = [&](Tile& t) {
        // Empty cells keep their look but are still visited, so the wave crosses gaps. The values
        // stay as they were; only the pictures change.
        if (t.Value == 0 || !t.Block) return;
        t.Block->HideStar();
        t.Block->SetBlockSprite(lose);
    };
    std::vector<char> visited(static_cast<std::size_t>(w * h), 0);
    std::vector<Tile*> frontier{&board[0][0]}, next;
    visited[0] = 1;
    grey(board[0][0]);
    while (true) {
        if (frontier.empty()) {
            if (m_OnFadeDone) m_OnFadeDone();
            co_return;
        }
        next.clear();
        for (Tile* t : frontier) {
            const int nx[4] = {t->X + 1, t->X - 1, t->X, t->X};
            const int ny[4] = {t->Y, t->Y, t->Y + 1, t->Y - 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                char& v = visited[static_cast<std::size_t>(nx[k] * h + ny[k])];
                if (v) continue;
                // Marked when queued rather than when expanded, so a cell reached from two
                // neighbours enters the next ring once.
                v = 1;
                Tile& n = board[nx[k]][ny[k]];
                next.push_back(&n);
                grey(n);
            }
        }
        frontier.swap(next);
        co_await eng::WaitSeconds(kFadeStep);
    }
}

// ---- Continue -------------------------------------------------------------------------------------------------

void Board::ClearCellWithEffect(int x, int y) {
    Tile* t = GetTile(x, y);
    if (!t || t->Value == 0) return;
    // The order matters: the effect's name needs the value before it is zeroed, and the star has
    // to be looked up before HideBlock() hides its marker.
    scene().pool().Spawn(fmt::format("EffectBreak{}", t->Value), At(*t));
    if (t->Block && t->Block->IsStarShown()) SpawnStarCollect(*t);
    if (t->Block) t->Block->HideBlock();
    SetTileValue(x, y, 0);
}

}  // namespace qm
