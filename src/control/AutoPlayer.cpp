// The bot's turn: look at the board and the tray, weigh every placement, drop the best; between
// moves and games it lets game time run in large frames where nothing waits on a player.
#include "control/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/ObjectPool.h"
#include "game/ButtonRotate.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "search/MoveSearch.h"
#include "shapes/Shape.h"
#include "rules/Bot.h"
#include "shapes/ShapeBlock.h"

namespace qm {

namespace {

using Json = nlohmann::json;

// Waiting frames: long enough to let tweens and sequences end in few frames, short enough that
// no timer of the game is skipped past (the shortest waits are a few tenths of a second).
constexpr double kWaitStep = 0.1;

// A scratch copy of the board, stored column by column: with h = 8, cell (2, 3) is entry 2 * 8 + 3
// = 19. Copying a Grid copies its cells, so a placement can be tried out on one without touching
// the real board.
struct Grid {
    int w = 0, h = 0;
    std::vector<char> full;  // x * h + y: taken
    std::vector<char> enable;
    char& At(int x, int y) { return full[static_cast<std::size_t>(x * h + y)]; }
    char At(int x, int y) const { return full[static_cast<std::size_t>(x * h + y)]; }
};

// Lines full after the cells of `g` were set, cleared in place; answers how many.
int ClearLines(Grid& g) {
    // Full rows and columns are both collected before anything is cleared. Clearing rows at once
    // would break a column that crosses them; this way a block that completes one row and one
    // column counts as 2.
    std::vector<int> rows, cols;
    for (int y = 0; y < g.h; ++y) {
        bool all = true;
        for (int x = 0; x < g.w && all; ++x) all = g.At(x, y) != 0;
        if (all) rows.push_back(y);
    }
    for (int x = 0; x < g.w; ++x) {
        bool all = true;
        for (int y = 0; y < g.h && all; ++y) all = g.At(x, y) != 0;
        if (all) cols.push_back(x);
    }
    for (int y : rows)
        for (int x = 0; x < g.w; ++x) g.At(x, y) = 0;
    for (int x : cols)
        for (int y = 0; y < g.h; ++y) g.At(x, y) = 0;
    return static_cast<int>(rows.size() + cols.size());
}

// Lower is better: free cells walled in on every side, and the length of the edge between free
// and taken cells (a ragged board has fewer places for big shapes).
double Roughness(const Grid& g) {
    int lonely = 0, edge = 0;
    // Outside the board counts as taken here, so a free corner cell is walled in by just two taken
    // neighbours.
    auto taken = [&](int x, int y) { return x < 0 || y < 0 || x >= g.w || y >= g.h || g.At(x, y) != 0; };
    for (int x = 0; x < g.w; ++x)
        for (int y = 0; y < g.h; ++y) {
            if (g.At(x, y)) continue;
            int around = taken(x - 1, y) + taken(x + 1, y) + taken(x, y - 1) + taken(x, y + 1);
            if (around == 4) ++lonely;
            // Count edges against taken cells inside the board only: the border is no harm.
            if (x > 0 && g.At(x - 1, y)) ++edge;
            if (x + 1 < g.w && g.At(x + 1, y)) ++edge;
            if (y > 0 && g.At(x, y - 1)) ++edge;
            if (y + 1 < g.h && g.At(x, y + 1)) ++edge;
        }
    // A lone free cell inside the board with four taken neighbours costs 12 + 4 = 16; in a corner
    // it costs 12 + 2 = 14, as the border adds no edge.
    return lonely * 12.0 + edge * 1.0;
}

// One unplaced shape that has not appeared yet holds back the whole tray. A tray with nothing left
// to place, or with a shape still selected, is not ready either.
bool TrayReady(GameManager& gm) {
    bool any = false;
    for (Shape* s : gm.m_TrayBlocks) {
        if (!s || s->placed) continue;
        if (!s->appear) return false;
        any = true;
    }
    return any && !gm.m_Selected;
}

}  // namespace

const char* AutoBotName(AutoBot bot) { return bot == AutoBot::Search ? "search" : "greedy"; }

// An unknown name leaves `bot` as it was, so a caller's default survives.
bool ParseAutoBot(const std::string& name, AutoBot& bot) {
    if (name == "greedy") bot = AutoBot::Greedy;
    else if (name == "search") bot = AutoBot::Search;
    else return false;
    return true;
}

double AutoPlayStats::MeanScore() const {
    if (scores.empty()) return 0;
    // The start value 0L makes the sum run in long rather than int.
    return static_cast<double>(std::accumulate(scores.begin(), scores.end(), 0L)) / static_cast<double>(scores.size());
}

double AutoPlayStats::MedianScore() const {
    if (scores.empty()) return 0;
    // Sorts a copy, because `scores` stays in the order the games were played. For 10, 40, 20, 30
    // the two middle values are 20 and 30, and the median is 25.
    std::vector<long> s = scores;
    std::sort(s.begin(), s.end());
    std::size_t n = s.size();
    return n % 2 ? static_cast<double>(s[n / 2]) : (static_cast<double>(s[n / 2 - 1]) + static_cast<double>(s[n / 2])) / 2.0;
}

long AutoPlayStats::MaxScore() const { return scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end()); }

double AutoPlayStats::LinesPerClear() const {
    // `clears` counts moves, not lines: two moves clearing 1 and 3 lines give 4 / 2 = 2.
    return clears ? static_cast<double>(linesCleared) / static_cast<double>(clears) : 0.0;
}

Json AutoPlayStats::ToJson(double wallSeconds) const {
    // The games and virtualSeconds here are running totals, while `wallSeconds` comes from the
    // caller; a value of 0 or less gives a rate of 0 instead of a division by zero.
    return Json{{"bot", AutoBotName(bot)},
                {"games", games},
                {"moves", moves},
                {"meanScore", MeanScore()},
                {"medianScore", MedianScore()},
                {"maxScore", MaxScore()},
                {"linesPerClear", LinesPerClear()},
                {"gamesPerSecond", wallSeconds > 0 ? static_cast<double>(games) / wallSeconds : 0.0},
                {"plansRefused", plansRefused},
                {"virtualSeconds", virtualSeconds},
                {"wallSeconds", wallSeconds},
                {"scores", scores},
                {"linesPerClearHistogram", linesPerClearHistogram},
                {"objectsAtGameEnd", objectsAtGameEnd},
                {"sequencesAtGameEnd", sequencesAtGameEnd},
                {"poolSizesAtGameEnd", poolSizesAtGameEnd}};
}

namespace {

// The search's view of the rules' board (the tutorial's unlit cells count as taken) and tray.
search::Mask SearchBoard(const rules::GameState& s) { return search::FromRulesOrder(s.board.taken | ~s.enabled); }

// Pieces keep their slot index, so the slot named in a plan can be handed straight to Game::Place.
// Slots that are empty, magic or without blocks keep a default Piece.
std::array<search::Piece, 3> SearchTray(const rules::GameState& s) {
    std::array<search::Piece, 3> tray;
    for (std::size_t k = 0; k < 3; ++k) {
        const rules::TraySlot& slot = s.tray[k];
        if (slot.empty || slot.piece.magic || slot.piece.blocks.empty()) continue;
        std::vector<std::pair<int, int>> cells;
        for (const rules::Block& b : slot.piece.blocks) cells.emplace_back(b.x, b.y);
        tray[k] = search::Piece::FromCells(cells);
    }
    return tray;
}

// As rules::PlayGame, with the search's first placement; the rules bot's own pick backs up a
// placement the rules refuse.
bool PlaySearchGame(rules::Game& game, rules::BotRecord& record) {
    // The loop relies on `s` being a live view of the game: after each placement the next pass
    // reads the new board, tray and playing flag through it.
    const rules::GameState& s = game.state();
    search::MoveSearch finder;
    while (s.playing) {
        const search::Plan plan = finder.Best(SearchBoard(s), SearchTray(s));
        if (plan.Found()) {
            const search::Step& first = plan.step[0];
            // An empty answer from Place means the placement was refused. Nothing is recorded
            // then, and control falls through to the ranked moves below.
            if (!game.Place(first.slot, first.firstCol, first.firstRow).empty()) {
                record.Count(first.lines);
                continue;
            }
        }
        // Reached when the search found no plan or its first step was refused. The ranking is made
        // from the state as it is now, and its front entry is played.
        std::vector<rules::BotMove> moves = rules::RankMoves(s);
        if (!moves.empty()) {
            game.Place(moves.front().slot, moves.front().col, moves.front().row);
            record.Count(moves.front().lines);
            continue;
        }
        // Nothing fits as it lies: spend a rotation and turn shapes until one does.
        if (!rules::TurnUntilAShapeFits(game)) return false;
    }
    return true;
}

}  // namespace

bool PlayOnRules(long games, std::uint64_t seed, AutoPlayStats& stats, const std::function<void(const AutoPlayStats&)>& onGame,
                 AutoBot bot) {
    stats.bot = bot;
    rules::Random random(seed);
    rules::Game game(random);
    // The tutorial value goes in before Start, so the first game already begins with the tutorial
    // done. SkipTutorial writes the same value for the scene's store.
    game.ReadPrefs(Json{{KeyString::KEY_TUTORIAL, 4}});
    game.Start("");
    game.TickQuests(0);
    for (long g = 0; g < games; ++g) {
        // Start has already begun the first game, so NewGame is called from the second one on. The
        // same Game and Random carry through, which makes a whole run repeatable from its seed.
        if (g > 0) game.NewGame();
        rules::BotRecord rec;
        // A game that stands still returns before its record is added, so `stats` then holds
        // finished games and nothing of the broken one.
        if (!(bot == AutoBot::Search ? PlaySearchGame(game, rec) : rules::PlayGame(game, rec))) return false;
        stats.moves += rec.moves;
        stats.clears += rec.clears;
        stats.linesCleared += rec.linesCleared;
        // Histograms differ in length with the largest clear seen. The total grows to fit before
        // adding; it never shrinks, so earlier counts are kept.
        if (stats.linesPerClearHistogram.size() < rec.linesPerClearHistogram.size())
            stats.linesPerClearHistogram.resize(rec.linesPerClearHistogram.size(), 0);
        for (std::size_t i = 0; i < rec.linesPerClearHistogram.size(); ++i) stats.linesPerClearHistogram[i] += rec.linesPerClearHistogram[i];
        stats.scores.push_back(game.state().score);
        ++stats.games;
        if (onGame) onGame(stats);
    }
    return true;
}

bool AutoPlayer::SkipTutorial(plat::FileSystem& files, const std::string& path) {
    // A file that cannot be read starts as an empty object, so a first run gets a store holding
    // just the tutorial value.
    Json values = Json::object();
    if (auto bytes = files.Read(path)) {
        // The last argument turns exceptions off: bad text yields a discarded value, and the
        // return below comes before any write, so the file keeps its content.
        values = Json::parse(*bytes, nullptr, false);
        if (values.is_discarded() || !values.is_object()) return false;
    }
    values[KeyString::KEY_TUTORIAL] = 4;
    return files.WriteAtomic(path, values.dump(), false);
}

AutoPlayer::AutoPlayer(ControlSession& session, plat::VirtualWallClock* clock, AutoBot bot)
    : m_Session(session), m_Clock(clock), m_Bot(bot) {
    m_Stats.bot = bot;
}

void AutoPlayer::Advance(double seconds, double step) {
    GameApp& app = m_Session.app();
    for (double done = 0; done < seconds; done += step) {
        if (m_Clock) m_Clock->Advance(step);
        app.Tick(step);
        app.DrawIfNeeded();
        m_BigSeconds += step;
        ++m_BigFrames;
    }
    // Nobody reads the automation events here; keep the log from filling.
    app.runtime().events.Take();
}

// Tries each usable tray shape with its first block on every cell, in the turn it has now. An
// empty list therefore means that nothing fits as it lies, which TurnUntilFits uses as its test.
// Without a game manager or board the list is empty too.
std::vector<AutoPlayer::Move> AutoPlayer::Candidates() {
    std::vector<Move> out;
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    if (!gm || !board) return out;
    Grid g;
    g.w = static_cast<int>(board->board.size());
    g.h = g.w > 0 ? static_cast<int>(board->board[0].size()) : 0;
    g.full.assign(static_cast<std::size_t>(g.w * g.h), 0);
    g.enable.assign(static_cast<std::size_t>(g.w * g.h), 1);
    for (int x = 0; x < g.w; ++x)
        for (int y = 0; y < g.h; ++y) {
            const Tile& t = board->board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            g.At(x, y) = t.Value != 0;
            g.enable[static_cast<std::size_t>(x * g.h + y)] = t.Enable;
        }
    for (int slot = 0; slot < static_cast<int>(gm->m_TrayBlocks.size()) && slot < 3; ++slot) {
        Shape* s = gm->m_TrayBlocks[static_cast<std::size_t>(slot)];
        // The first block must exist because the offsets below are measured from it, and Drop
        // refuses a shape without one.
        if (!s || s->placed || !s->appear || s->m_Value == 999 || s->m_Blocks.empty() || !s->m_Blocks.front()) continue;
        const ShapeBlock* first = s->m_Blocks.front();
        // Offsets from the first block make (c, r) the cell where that block lands, which is what
        // Drop expects. Blocks at (1, 0) and (1, 1) become (0, 0) and (0, 1).
        std::vector<std::pair<int, int>> offs;
        for (const ShapeBlock* b : s->m_Blocks)
            if (b) offs.emplace_back(b->X - first->X, b->Y - first->Y);
        for (int c = 0; c < g.w; ++c)
            for (int r = 0; r < g.h; ++r) {
                bool ok = true;
                for (auto [dx, dy] : offs) {
                    int x = c + dx, y = r + dy;
                    if (x < 0 || y < 0 || x >= g.w || y >= g.h || g.At(x, y) ||
                        !g.enable[static_cast<std::size_t>(x * g.h + y)]) {
                        ok = false;
                        break;
                    }
                }
                if (!ok) continue;
                // Each trial works on its own copy; `g` has to stay the present board for the
                // placements still to be tested.
                Grid after = g;
                for (auto [dx, dy] : offs) after.At(c + dx, r + dy) = 1;
                Move m;
                m.slot = slot;
                m.col = c;
                m.row = r;
                m.lines = ClearLines(after);
                // Three blocks that clear one line and leave a roughness of 14 score 100 - 14 + 6
                // = 92. The roughness is taken after clearing, so a placement is judged by the
                // board it leaves behind.
                m.value = m.lines * 100.0 - Roughness(after) + static_cast<double>(offs.size()) * 2.0;
                out.push_back(m);
            }
    }
    // A stable sort keeps equal values in slot, column, row order, so the same board and tray give
    // the same list.
    std::stable_sort(out.begin(), out.end(), [](const Move& a, const Move& b) { return a.value > b.value; });
    return out;
}

// Translates the scene's board and tray into the search's types and takes the first step of its
// plan. `move` is written only on success, and its `value` is left alone because the plan needs no
// ranking.
bool AutoPlayer::Planned(Move& move) {
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    // The search works on a square of kSide cells a side; a board of another size is turned down
    // here or in the column check, and Play then falls back on Candidates.
    if (!gm || !board || board->board.size() != search::kSide) return false;
    // Cells the tutorial masks count as taken: nothing may go there.
    search::Mask taken = 0;
    for (int x = 0; x < search::kSide; ++x) {
        const auto& column = board->board[static_cast<std::size_t>(x)];
        if (column.size() != search::kSide) return false;
        for (int y = 0; y < search::kSide; ++y)
            if (column[static_cast<std::size_t>(y)].Value != 0 || !column[static_cast<std::size_t>(y)].Enable)
                taken |= search::CellMask(x, y);
    }
    std::array<search::Piece, 3> tray;
    for (int slot = 0; slot < static_cast<int>(gm->m_TrayBlocks.size()) && slot < 3; ++slot) {
        Shape* s = gm->m_TrayBlocks[static_cast<std::size_t>(slot)];
        if (!s || s->placed || !s->appear || s->m_Value == 999) continue;
        std::vector<std::pair<int, int>> cells;
        for (const ShapeBlock* b : s->m_Blocks)
            if (b) cells.emplace_back(b->X, b->Y);
        // Shapes that Drop would refuse for want of a first block stay out of the tray, so the
        // plan cannot open with one.
        if (s->m_Blocks.empty() || !s->m_Blocks.front()) continue;
        tray[static_cast<std::size_t>(slot)] = search::Piece::FromCells(cells);
    }
    search::MoveSearch finder;
    search::Plan plan = finder.Best(taken, tray);
    if (!plan.Found()) return false;
    // Only the first step is used. Play looks at the board and plans again before the next move,
    // so a landing that changes the board is taken into account.
    const search::Step& first = plan.step[0];
    move.slot = first.slot;
    move.col = first.firstCol;
    move.row = first.firstRow;
    move.lines = first.lines;
    return true;
}

void AutoPlayer::Tap(float worldX, float worldY) {
    eng::Camera* cam = m_Session.app().scene().MainCamera();
    if (!cam) return;
    // The screen point is worked out once, so press and release hit the same spot even if
    // something moves in between. They go into separate frames, which lets the game handle the
    // press before the release arrives.
    eng::Vec2 p = cam->WorldToScreenPoint({worldX, worldY, 0});
    m_Session.QueuePointer(plat::InputEvent::Kind::PointerDown, p.x, p.y);
    m_Session.RunFrame();
    m_Session.QueuePointer(plat::InputEvent::Kind::PointerUp, p.x, p.y);
    m_Session.RunFrame();
}

// As the control session's drop (press on the slot, drag the first block over the cell, release),
// with the waits for the lift and the landing run in large frames.
bool AutoPlayer::Drop(int slot, int col, int row) {
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    eng::Camera* cam = m_Session.app().scene().MainCamera();
    if (!gm || !board || !cam || slot >= static_cast<int>(gm->m_TrayBlocks.size())) return false;
    Tile* cell = board->GetTile(col, row);
    Shape* shape = gm->m_TrayBlocks[static_cast<std::size_t>(slot)];
    // These checks come before any input is queued, so a refused call leaves the pointer and the
    // game untouched.
    if (!cell || !shape || shape->placed || !shape->appear || shape->m_Blocks.empty() || !shape->m_Blocks.front()) return false;
    using K = plat::InputEvent::Kind;
    auto queue = [&](K kind, eng::Vec3 world) {
        eng::Vec2 p = cam->WorldToScreenPoint(world);
        m_Session.QueuePointer(kind, p.x, p.y);
    };
    eng::Vec3 target = shape->PointerOverCell({cell->Position.x, cell->Position.y, 0});

    queue(K::PointerDown, gm->SlotPosition(slot));
    m_Session.RunFrame();
    // The press did not pick up this shape. The pointer is still released, so the next press does
    // not start with it held down.
    if (!(gm->m_Selected && gm->m_SelectedBlock == shape)) {
        queue(K::PointerUp, gm->SlotPosition(slot));
        m_Session.RunFrame();
        return false;
    }
    queue(K::PointerMove, target);
    m_Session.RunFrame();
    // Waits at most 20 frames of 0.1 s, 2 seconds, for the lift to finish, and stops early if the
    // shape is no longer the selected one.
    for (int i = 0; i < 20 && gm->m_SelectedBlock == shape && !shape->selectedComp; ++i) Advance(kWaitStep, kWaitStep);
    m_Session.RunFrame();  // one frame of matching with the lift done
    queue(K::PointerUp, target);
    m_Session.RunFrame();
    // The slot is read afresh each time because it may hold another shape, or none, once this one
    // has landed. The tests below compare it with `shape` first, so the shape's fields are read
    // only while the slot still holds it.
    auto current = [&]() -> Shape* {
        return slot < static_cast<int>(gm->m_TrayBlocks.size()) ? gm->m_TrayBlocks[static_cast<std::size_t>(slot)] : nullptr;
    };
    // The same shape is still in its slot, neither fitting nor placed, so the game did not take
    // the drop. The wait of up to 2 seconds for `first` to clear lets the shape settle before
    // another try.
    if (!(current() != shape || shape->doingFit || shape->placed)) {
        for (int i = 0; i < 20 && current() == shape && shape->first; ++i) Advance(kWaitStep, kWaitStep);
        return false;
    }
    // The drop was taken. Up to 10 seconds are given for the landing to end, seen either as a
    // placed shape that has stopped fitting or as a change in the slot.
    for (int i = 0; i < 100 && current() == shape && !(shape->placed && !shape->doingFit); ++i) Advance(kWaitStep, kWaitStep);
    return true;
}

bool AutoPlayer::TurnUntilFits() {
    GameManager* gm = GameManager::Registered();
    if (!gm || !gm->m_ButtonRotate) return false;
    // The rotate button is pressed only when rotate mode is off. If the mode is still off 0.3 s
    // after the press, no shape is tapped.
    if (!gm->m_Rotating) {
        eng::Vec3 b = gm->m_ButtonRotate->transform().Position();
        Tap(b.x, b.y);
        Advance(0.3, kWaitStep);
        if (!gm->m_Rotating) return false;
    }
    for (int slot = 0; slot < 3 && slot < static_cast<int>(gm->m_TrayBlocks.size()); ++slot) {
        Shape* s = gm->m_TrayBlocks[static_cast<std::size_t>(slot)];
        if (!s || s->placed) continue;
        // Each shape gets up to four taps, with half a second after each for the turn to finish
        // before the board is looked at again.
        for (int turn = 0; turn < 4; ++turn) {
            eng::Vec3 at = gm->SlotPosition(slot);
            Tap(at.x, at.y);
            Advance(0.5, kWaitStep);
            // Candidates covers the whole tray, so the loop stops at the first tap after which
            // some shape fits, not necessarily the one tapped.
            if (!Candidates().empty()) return true;
        }
    }
    return false;
}

void AutoPlayer::Settle() {
    Board* board = Board::Registered();
    // Stars in flight are found through the pool's objects in use, those still waiting in a cell
    // through the board. Without a board the pool alone decides.
    auto pending = [&] {
        if (m_Session.app().scene().pool().InUse("StarCollect") > 0) return true;
        if (!board) return false;
        for (int x = 0; x < board->m_BoardWidth; ++x)
            for (int y = 0; y < board->m_BoardHeight; ++y)
                if (board->StarPending(x, y)) return true;
        return false;
    };
    // The cap of 100 frames, 10 seconds, keeps a star that never arrives from holding up the bot
    // for good.
    for (int i = 0; i < 100 && pending(); ++i) Advance(kWaitStep, kWaitStep);
}

// True covers two cases, a finished game and a ready tray; Play tells them apart by m_Playing. The
// limit is 600 frames of 0.1 s, one minute of game time.
bool AutoPlayer::WaitForTurn() {
    GameManager* gm = GameManager::Registered();
    if (!gm) return false;
    for (int i = 0; i < 600; ++i) {
        if (!gm->m_Playing) return true;
        if (TrayReady(*gm)) return true;
        Advance(kWaitStep, kWaitStep);
    }
    return false;
}

bool AutoPlayer::NextGame() {
    GameManager* gm = GameManager::Registered();
    if (!gm) return false;
    static const char* const kButtons[] = {"ButtonNoThanks", "ButtonRetry", "ButtonCloseRate", "ButtonClose"};
    for (int i = 0; i < 400; ++i) {
        // A running game counts as the next one only at score 0 with its tray ready, so a finished
        // game that was merely continued with its points is not taken for a new one.
        if (gm->m_Playing && gm->m_Score == 0 && TrayReady(*gm)) return true;
        Advance(0.5, kWaitStep);
        // While a game is running but its tray is not ready, only time passes and no button is
        // pressed.
        if (gm->m_Playing) continue;
        // Stops at the first button that accepts the click, then gives the screens half a second
        // before trying again. Declining comes ahead of retry in the list, so it is tried first
        // when both could be pressed.
        for (const char* name : kButtons) {
            Json a = m_Session.Handle(Json{{"cmd", "click"}, {"button", name}});
            if (a.value("ok", false)) break;
        }
    }
    return false;
}

bool AutoPlayer::Play(long games, const std::function<void(const AutoPlayStats&)>& onGame) {
    // The target builds on the games already counted, so Play can be called again and adds to the
    // same statistics.
    long target = m_Stats.games + games;
    int failures = 0;
    while (m_Stats.games < target) {
        // The limit is compared with the moves of all calls so far, and checked between moves, so
        // a move in progress is finished first.
        if (m_MoveLimit > 0 && m_Stats.moves >= m_MoveLimit) return true;
        GameManager* gm = GameManager::Registered();
        if (!gm || !WaitForTurn()) {
            // With QM_AUTOPLAY_DEBUG set, the game state at the point of giving up goes to stderr.
            if (std::getenv("QM_AUTOPLAY_DEBUG")) std::fprintf(stderr, "%s\n", m_Session.HandleLine(R"({"cmd":"state"})").c_str());
            return false;
        }
        if (!gm->m_Playing) {
            // Score and object counts are taken before NextGame, which leaves this game and waits
            // for a score of 0.
            m_Stats.scores.push_back(gm->m_Score);
            m_Stats.objectsAtGameEnd.push_back(static_cast<long>(m_Session.app().scene().ObjectCount()));
            m_Stats.sequencesAtGameEnd.push_back(static_cast<long>(m_Session.app().scene().SequenceCount()));
            eng::ObjectPool& pools = m_Session.app().scene().pool();
            for (const std::string& name : pools.Names()) m_Stats.poolSizesAtGameEnd[name].push_back(pools.Size(name));
            ++m_Stats.games;
            if (onGame) onGame(m_Stats);
            // Leaves before NextGame, so after the last game the scene stays on its game-over
            // state.
            if (m_Stats.games >= target) break;
            if (!NextGame()) return false;
            continue;
        }
        bool placed = false;
        // Shared by planned and greedy moves, so both are counted alike; it runs only after Drop
        // has answered true.
        auto made = [&](const Move& m) {
            placed = true;
            ++m_Stats.moves;
            // The stars this move won reach the meter before the bot looks again, so what it
            // decides never hangs on how long a star takes to fly.
            Settle();
            if (m.lines > 0) {
                ++m_Stats.clears;
                m_Stats.linesCleared += m.lines;
                // The entry index is the number of lines, so a first clear of 3 lines needs a size
                // of 4.
                if (m_Stats.linesPerClearHistogram.size() <= static_cast<std::size_t>(m.lines))
                    m_Stats.linesPerClearHistogram.resize(static_cast<std::size_t>(m.lines) + 1, 0);
                ++m_Stats.linesPerClearHistogram[static_cast<std::size_t>(m.lines)];
            }
        };
        Move planned;
        if (m_Bot == AutoBot::Search && Planned(planned)) {
            // A refused plan is counted but is no failure by itself: `placed` stays false, and the
            // greedy list is tried in the same round.
            if (Drop(planned.slot, planned.col, planned.row)) made(planned);
            else ++m_Stats.plansRefused;
        }
        // The greedy list; it also backs up a planned drop that the game did not take.
        if (!placed)
            for (const Move& m : Candidates()) {
                if (!Drop(m.slot, m.col, m.row)) continue;
                made(m);
                break;
            }
        // Large frames are counted by their own length, the others as 1/60 s each. With 600 frames
        // in all, 300 of them large and worth 30 s, the result is 30 + 300 / 60 = 35 s.
        m_Stats.virtualSeconds = m_BigSeconds + static_cast<double>(m_Session.app().Frame() - m_BigFrames) / 60.0;
        if (placed) {
            failures = 0;
            continue;
        }
        // No shape fits as it is: spend a rotation (press the rotate button, then tap a shape
        // until it fits, as a player does).
        if (gm->m_RotateCount >= 1 && TurnUntilFits()) continue;
        // Nothing took: a popup may cover the board. Close what can be closed and look again.
        if (++failures > 20) {
            if (std::getenv("QM_AUTOPLAY_DEBUG")) std::fprintf(stderr, "%s\n", m_Session.HandleLine(R"({"cmd":"state"})").c_str());
            return false;
        }
        // Unlike in NextGame, all three buttons are tried in each round and the answers are
        // ignored, since one that is not on screen is no reason to stop.
        for (const char* name : {"ButtonClose", "ButtonCloseRate", "ButtonResume"})
            m_Session.Handle(Json{{"cmd", "click"}, {"button", name}});
        Advance(1.0, kWaitStep);
    }
    return true;
}

}  // namespace qm
