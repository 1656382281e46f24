/*
 * Runs one game as a state machine over m_State: each action checks whether it is allowed, changes
 * the state and returns the events it caused, in order. A placement goes through scoring, line
 * clearing, a check that some tray shape still fits and, when none does, the choice between a
 * suggested turn, a continue and game over. Stars and points feed the records, the quests and the
 * stock of rotations along the way. ReadPrefs has to come before Start, because Start picks
 * tutorial, saved game or new deal from the stored tutorial step.
 */
#include "rules/Game.h"

#include <algorithm>
#include <climits>

#include "rules/KeyString.h"
#include "rules/SaveGame.h"

namespace qm::rules {

namespace {

constexpr const char* kSaveGameCorrupt = "key_save_game_corrupt";

// A value that is missing or not an integer gives the fallback and leaves `had` false, so a
// wrongly typed entry counts as absent. Larger numbers are clamped before narrowing: 3000000000
// reads as 2147483647.
int ReadInt(const nlohmann::json& prefs, const std::string& key, int fallback, bool* had = nullptr) {
    if (had) *had = false;
    if (!prefs.is_object() || !prefs.contains(key)) return fallback;
    const nlohmann::json& v = prefs[key];
    if (!v.is_number_integer()) return fallback;
    if (had) *had = true;
    const long long n = v.get<long long>();
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

}  // namespace

// ---- start, new game, dealing ------------------------------------------------------------------

Events Game::Start(const std::string& saveText, bool videoReady) {
    // Steps 0 to 3 are tutorial steps still to be played and 4 means done, so a saved game is
    // looked at only from step 4 on.
    Events ev;
    GameState& s = m_State;
    s.score = 0;
    s.tutorialStep = std::clamp(s.tutorialStep, 0, 4);
    if (s.tutorialStep > 3) {
        if (!saveText.empty()) {
            std::string why;
            if (LoadSave(saveText, &why)) {
                s.firstTime = true;
                // CheckNoFit deals by itself when the saved tray was wholly placed. A tray still
                // empty after that means nothing could be dealt, and it is handled like a tray
                // that does not fit.
                bool noFit = CheckNoFit(ev);
                bool emptyTray = std::all_of(s.tray.begin(), s.tray.end(), [](const TraySlot& t) { return t.empty; });
                if (emptyTray) noFit = true;
                if (noFit) EndOfTurn(true, videoReady, ev);
            } else {
                // The rejected text is kept so that WritePrefs can store it under a key of its
                // own; the normal save key is overwritten with the new game.
                m_Corrupt = saveText;
                ev.push_back({Event::Kind::SaveRejected, -1, 0, {}, why});
                Events d = Deal();
                ev.insert(ev.end(), d.begin(), d.end());
            }
        } else {
            Events d = Deal();
            ev.insert(ev.end(), d.begin(), d.end());
        }
    } else {
        s.doingTutorial = true;
        SetupTutorial(s.tutorialStep, ev);
    }
    return ev;
}

// Resets what belongs to a single game; high score, star total and quests carry on. The score must
// be 0 before Deal, which picks its range of shapes by score.
Events Game::NewGame() {
    GameState& s = m_State;
    ++s.gameNumber;
    s.board = Board{};
    s.score = 0;
    s.rotating = false;
    s.rotateCount = 0;
    s.rotateProgress = 0;
    s.newBest = false;
    s.playing = true;
    s.playOn = false;
    return Deal();
}

int Game::DealableCount(int score) { return rules::DealableCount(score, NormalCount()); }

// The last templates of the list are held back until the score grows. The bounds are inclusive:
// with n = 40, a score of 300 deals from 33 templates, 301 from 36, 501 from 38 and 801 from all
// 40.
int DealableCount(int score, int n) {
    if (score <= 300) return n - 7;
    if (score <= 500) return n - 4;
    if (score <= 800) return n - 2;
    return n;
}

std::vector<int> Game::QuestCandidates(int score) const {
    return rules::QuestCandidates(score, m_State.keepsRecords,
                                  [this](int id) { return m_State.questShapeOn[static_cast<std::size_t>(id)]; });
}

// Draws three ids under two rules: the first shape must fit the board as it stands, and at most
// one of the three is large. The other two are not tested against the board. A slot that could not
// be filled stays -1.
std::array<int, 3> DealTray(Random& random, const DealSource& from) {
    std::array<int, 3> ids{-1, -1, -1};
    const int n = std::max(0, from.normals);
    const int total = n + static_cast<int>(from.quests.size());
    bool large = false;
    int failures = 0;
    for (int a = 0; a < 3; ++a) {
        for (;;) {
            const int r = random.Range(0, total);
            // After eleven failed draws the index is pinned to 0, the first template, in place of
            // trying luck further. Should that one not fit either, the count runs on past 1000 and
            // the deal gives up.
            const int index = failures <= 10 ? r : 0;
            int id = -1;
            if (index < n)
                id = index;
            else if (index - n < static_cast<int>(from.quests.size()))
                id = from.quests[static_cast<std::size_t>(index - n)] + 99;
            if (id < 0 || !from.exists(id)) {
                if (++failures > 1000) return ids;  // no templates at all: nothing can be dealt
                continue;
            }
            const bool isLarge = IsLarge(id);
            if (a == 0) {
                if (!from.fits(id)) {
                    if (++failures > 1000) return ids;  // not even a single block fits: a full board
                    continue;
                }
                // The count starts afresh once the first shape is found, so a hard search for it
                // does not pin the next two slots to index 0.
                failures = 0;
                if (isLarge) large = true;
            } else {
                // A second large shape is drawn again without counting as a failure; the loop ends
                // as soon as a smaller one turns up.
                if (large && isLarge) continue;
                if (isLarge) large = true;
            }
            ids[static_cast<std::size_t>(a)] = id;
            break;
        }
    }
    return ids;
}

// Replaces the whole tray, whatever is left in it. The fit test reads the current board and
// enabled cells, so lines must be cleared and the score settled before this is called.
Events Game::Deal() {
    GameState& s = m_State;
    for (TraySlot& t : s.tray) t = TraySlot{};
    DealSource from;
    from.normals = DealableCount(s.score);
    from.quests = QuestCandidates(s.score);
    from.exists = [](int id) { return TrayIdExists(id); };
    from.fits = [&s](int id) { return HasPlace(MakePiece(id), s.board.taken, s.enabled); };
    const std::array<int, 3> ids = DealTray(*m_Random, from);
    for (std::size_t a = 0; a < ids.size(); ++a)
        if (ids[a] >= 0) s.tray[a] = TraySlot{false, MakePiece(ids[a])};
    return {{Event::Kind::TrayDealt}};
}

// ---- placing ---------------------------------------------------------------------------------------

bool Game::CanPlace(int slot, int col, int row) const {
    const GameState& s = m_State;
    if (!s.playing || slot < 0 || slot > 2) return false;
    const TraySlot& t = s.tray[static_cast<std::size_t>(slot)];
    if (t.empty || t.piece.blocks.empty()) return false;
    // Collects the cells this shape has used so far, so a shape with two blocks on one cell is
    // refused.
    std::uint64_t seen = 0;
    for (Cell c : t.piece.CellsAt(col, row)) {
        if (!OnBoard(c.x, c.y)) return false;
        const std::uint64_t b = CellBit(c.x, c.y);
        if ((seen & b) || !(s.enabled & b)) return false;
        if (!t.piece.magic && (s.board.taken & b)) return false;
        seen |= b;
    }
    return true;
}

bool Game::SlotFits(int slot) const {
    if (slot < 0 || slot > 2) return false;
    const TraySlot& t = m_State.tray[static_cast<std::size_t>(slot)];
    return !t.empty && HasPlace(t.piece, m_State.board.taken, m_State.enabled);
}

// An illegal placement returns no events and leaves the state alone, so an empty result means the
// move did not happen.
Events Game::Place(int slot, int col, int row, bool videoReady) {
    Events ev;
    if (!CanPlace(slot, col, row)) return ev;
    GameState& s = m_State;
    TraySlot& t = s.tray[static_cast<std::size_t>(slot)];
    const std::vector<Cell> cells = t.piece.CellsAt(col, row);
    // Any placement ends rotate mode; turning again later costs another rotation.
    s.rotating = false;
    ev.push_back({Event::Kind::Placed, slot, 0, cells});
    const int blocks = static_cast<int>(cells.size());
    // A magic shape leaves no blocks behind: it empties the taken cells under it and wins their
    // stars. It still scores one point per block, like an ordinary one.
    if (t.piece.magic) {
        for (Cell c : cells)
            if (s.board.Taken(c.x, c.y)) ClearCell(c.x, c.y, ev, nullptr);
    } else {
        for (std::size_t i = 0; i < cells.size(); ++i)
            s.board.Set(cells[i].x, cells[i].y, t.piece.colour, t.piece.blocks[i].star);
    }
    // The slot must be empty before FinishMove, which deals a new tray once all three are.
    t.empty = true;
    const bool tutorial = s.doingTutorial;
    if (tutorial) {
        // The lit cells of the tutorial step no longer limit the board once its shape is down.
        s.enabled = kAllCells;
        ev.push_back({Event::Kind::TutorialStepDone, -1, s.tutorialStep});
    }
    // Block points come before the line points, and both before a new tray is dealt. Three blocks
    // that complete one line give 3 + 10 = 13.
    AddScore(blocks, ev);
    FinishMove(videoReady, ev);
    return ev;
}

// Runs the line clearing and the fit check without a placement, for a board or tray changed by
// other means. Once the game has stopped it does nothing.
Events Game::EndMove(bool videoReady) {
    Events ev;
    if (!m_State.playing) return ev;
    FinishMove(videoReady, ev);
    return ev;
}

Events Game::AwardPoints(int points) {
    Events ev;
    AddScore(points, ev);
    return ev;
}

// A star that comes from no cell is reported at (-1, -1).
Events Game::AwardStar(bool countsForQuest) {
    Events ev;
    WinStar(-1, -1, countsForQuest, ev);
    return ev;
}

// Does nothing on a free cell, so callers can sweep whole areas. The star is read before the cell
// is cleared and won after. No points are given here.
void Game::ClearCell(int x, int y, Events& ev, std::vector<Cell>* cleared) {
    GameState& s = m_State;
    if (!s.board.Taken(x, y)) return;
    const bool star = s.board.Star(x, y);
    s.board.Clear(x, y);
    if (cleared) cleared->push_back({x, y});
    if (star) WinStar(x, y, true, ev);
}

// All full lines are found before the first cell goes, so a row and a column that cross both
// count, although they share a cell.
void Game::ClearLines(Events& ev) {
    GameState& s = m_State;
    const FullLines full = s.board.Full();
    const int lines = full.Count();
    if (lines == 0) {
        AddScore(0, ev);
        return;
    }
    // Cells of the columns first (each column bottom to top), then of the rows; a cell in both
    // is cleared (and its star won) once.
    std::vector<Cell> order;
    for (int x : full.columns)
        for (int y = 0; y < kBoardHeight; ++y) order.push_back({x, y});
    for (int y : full.rows)
        for (int x = 0; x < kBoardWidth; ++x) order.push_back({x, y});
    // The stars are paid out after the board has been cleared, so they are read from this copy.
    const Board before = s.board;
    std::vector<Cell> cleared;
    std::uint64_t done = 0;
    for (Cell c : order) {
        const std::uint64_t b = CellBit(c.x, c.y);
        if (done & b) continue;
        done |= b;
        s.board.Clear(c.x, c.y);
        cleared.push_back(c);
    }
    ev.push_back({Event::Kind::LinesCleared, -1, lines, cleared});
    // Several lines at once pay more than the same lines one by one: 1 line gives 10, 2 give 30, 3
    // give 60.
    AddScore(5 * lines * (lines + 1), ev);
    for (Cell c : cleared)
        if (before.Star(c.x, c.y)) WinStar(c.x, c.y, true, ev);
}

// The high score moves along with the score as soon as it is passed; equalling it is not enough.
// NewBest is sent once a game, since newBest stays set until NewGame or a loaded save resets it.
void Game::AddScore(int points, Events& ev) {
    GameState& s = m_State;
    s.score += points;
    if (points > 0) ev.push_back({Event::Kind::ScoreAdded, -1, points});
    if (s.highScore >= s.score || !s.keepsRecords) return;
    if (!s.newBest) {
        s.newBest = true;
        ev.push_back({Event::Kind::NewBest});
    }
    s.highScore = s.score;
    m_HadHigh = true;
    ReportQuests(QuestKind::Point, ev);
}

// Every sixth star turns into a rotation in stock and progress goes back to 0. This happens even
// when no records are kept; only the star total and its quests depend on keepsRecords.
void Game::WinStar(int x, int y, bool countsForQuest, Events& ev) {
    GameState& s = m_State;
    ev.push_back({Event::Kind::StarWon, -1, 0, {{x, y}}});
    if (s.keepsRecords) {
        s.starsTotal += 1;
        m_HadStars = true;
        if (countsForQuest) ReportQuests(QuestKind::Star, ev);
    }
    s.rotateProgress += 1;
    if (s.rotateProgress == 6) {
        s.rotateCount += 1;
        s.rotateProgress = 0;
        ev.push_back({Event::Kind::RotationEarned});
    }
}

int Game::QuestCounter(const QuestDef& q) const {
    switch (q.kind) {
        case QuestKind::Point: return m_State.highScore;
        case QuestKind::Star: return m_State.starsTotal;
        case QuestKind::Rotate: return m_State.rotationsUsed;
        case QuestKind::Ads: return m_State.questVideos[static_cast<std::size_t>(q.id)];
    }
    return 0;
}

// Called after each change of a counter, so a reached quest is met again and again; questDone
// makes sure its event goes out once.
void Game::ReportQuests(QuestKind kind, Events& ev) {
    for (const QuestDef& q : QuestCatalogue()) {
        if (q.kind != kind || !QuestReached(q, QuestCounter(q))) continue;
        bool& done = m_State.questDone[static_cast<std::size_t>(q.id)];
        if (done) continue;
        done = true;
        ev.push_back({Event::Kind::QuestDone, -1, q.id});
    }
}

Events Game::QuestVideo(int id) {
    Events ev;
    const QuestDef* q = FindQuestDef(id);
    if (!q) return ev;
    int& v = m_State.questVideos[static_cast<std::size_t>(id)];
    // Marks the progress key as present, so WritePrefs stores the counter even when it is 0.
    m_State.questVideoKey[static_cast<std::size_t>(id)] = true;
    v = CountVideo(v);
    if (QuestReached(*q, v) && !m_State.questDone[static_cast<std::size_t>(id)]) {
        m_State.questDone[static_cast<std::size_t>(id)] = true;
        ev.push_back({Event::Kind::QuestDone, -1, id});
    }
    return ev;
}

// Reads the timers at their first use, because that needs the current time, which ReadPrefs does
// not have. The flag keeps later calls from overwriting the running timers; ReadPrefs clears it.
void Game::LoadTimers(PrefStore& store, const LocalDateTime& now) {
    if (m_TimersLoaded) return;
    m_TimersLoaded = true;
    for (RefillTimer& t : m_State.questTimers) t.Load(store, now);
}

Events Game::TickQuests(long long now) {
    Events ev;
    GameState& s = m_State;
    JsonPrefStore store(m_TimerPrefs);
    const LocalDateTime at = LocalDateTime::FromSeconds(now);
    LoadTimers(store, at);
    TickTimedQuests({&s.questTimers[0], &s.questTimers[1], &s.questTimers[2]}, store, at, [&](int id) {
        const std::size_t i = static_cast<std::size_t>(id);
        // The counter is set to 0 and its key marked in either case, but the reopened event is
        // sent only if there were videos to lose.
        const bool changed = s.questVideos[i] != 0;
        s.questVideos[i] = 0;
        s.questVideoKey[i] = true;
        if (changed) ev.push_back({Event::Kind::QuestReopened, -1, id});
    });
    return ev;
}

void Game::ConsumeQuestTime(int id, long long now) {
    if (!IsTimedQuest(id)) return;
    JsonPrefStore store(m_TimerPrefs);
    const LocalDateTime at = LocalDateTime::FromSeconds(now);
    // Loaded here as well, so time can be consumed before the first tick.
    LoadTimers(store, at);
    m_State.questTimers[static_cast<std::size_t>(id - kFirstTimedQuest)].Consume(store, at);
}

// ---- the end of a move -----------------------------------------------------------------------------

bool Game::TrayPlaced() const {
    return std::all_of(m_State.tray.begin(), m_State.tray.end(), [](const TraySlot& t) { return t.empty; });
}

// More than a test: when all three slots are placed it deals the next tray and answers false
// without testing it. In the tutorial it leaves the tray empty, and NextTutorialStep brings the
// next shape.
bool Game::CheckNoFit(Events& ev) {
    if (TrayPlaced()) {
        if (m_State.doingTutorial) return false;
        Events d = Deal();
        ev.insert(ev.end(), d.begin(), d.end());
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        const TraySlot& t = m_State.tray[static_cast<std::size_t>(k)];
        // A magic shape counts as fitting without a search, since taken cells do not stop it.
        if (!t.empty && (t.piece.magic || HasPlace(t.piece, m_State.board.taken, m_State.enabled))) return false;
    }
    return true;
}

// Meant for a tray where nothing fits as it lies, so the search starts at one turn; a fourth would
// bring the shape back to where it began. The lowest slot wins, then the fewest turns: if slot 0
// fits after 2 turns and slot 1 after 1, slot 0 is suggested.
MoveEnd DecideMoveEnd(const std::array<TraySlot, 3>& tray, std::uint64_t taken, std::uint64_t enabled,
                      bool rotationInStock, bool continueUsed, bool videoReady) {
    MoveEnd end;
    if (rotationInStock) {
        for (int k = 0; k < 3; ++k) {
            const TraySlot& t = tray[static_cast<std::size_t>(k)];
            if (t.empty) continue;
            Piece p = t.piece;
            for (int turn = 1; turn <= 3; ++turn) {
                p.TurnClockwise();
                std::vector<Cell> cells = FirstPlace(p, taken, enabled);
                if (!cells.empty()) {
                    end.kind = MoveEnd::Kind::Suggest;
                    end.slot = k;
                    end.turns = turn;
                    end.cells = std::move(cells);
                    return end;
                }
            }
        }
    }
    // A continue is offered once per game and only with a video ready; otherwise the game is over.
    end.kind = !continueUsed && videoReady ? MoveEnd::Kind::OfferContinue : MoveEnd::Kind::GameOver;
    return end;
}

// Lines go first: the cells they free may be just what lets a remaining shape fit.
void Game::FinishMove(bool videoReady, Events& ev) {
    ClearLines(ev);
    EndOfTurn(CheckNoFit(ev), videoReady, ev);
}

void Game::EndOfTurn(bool noFit, bool videoReady, Events& ev) {
    GameState& s = m_State;
    if (!noFit) return;
    // A rotation the move's own stars brought counts: they were counted at the clear.
    MoveEnd end = DecideMoveEnd(s.tray, s.board.taken, s.enabled, s.rotateCount >= 1, s.playOn, videoReady);
    // A suggestion neither spends the rotation nor stops the game; the player still has to start
    // rotate mode.
    if (end.kind == MoveEnd::Kind::Suggest) {
        ev.push_back({Event::Kind::Suggested, end.slot, end.turns, std::move(end.cells)});
        return;
    }
    // Play stops for an offered continue too; Continue is what sets it going again.
    s.playing = false;
    ev.push_back({end.kind == MoveEnd::Kind::OfferContinue ? Event::Kind::ContinueOffered : Event::Kind::GameOver});
}

// Answers the offer, and does nothing while the game is running. Accepting clears the 4 by 4
// middle, columns and rows 2 to 5: no points, but its stars are won.
Events Game::Continue(bool accepted, bool videoReady) {
    Events ev;
    GameState& s = m_State;
    if (s.playing) return ev;
    if (!accepted) {
        ev.push_back({Event::Kind::GameOver});
        return ev;
    }
    s.playing = true;
    // Set before EndOfTurn runs below, so a board that still takes no shape cannot bring a second
    // offer.
    s.playOn = true;
    std::vector<Cell> cleared;
    for (int x = 2; x <= 5; ++x)
        for (int y = 2; y <= 5; ++y) ClearCell(x, y, ev, &cleared);
    const bool noFit = CheckNoFit(ev);
    if (!noFit)
        for (int y = 2; y <= 5; ++y) ClearCell(1, y, ev, &cleared);
    // The list of cleared cells is complete only now, yet its event goes in front, ahead of the
    // stars those cells gave.
    ev.insert(ev.begin(), Event{Event::Kind::MiddleCleared, -1, 0, cleared});
    EndOfTurn(noFit, videoReady, ev);
    return ev;
}

// ---- rotations and the magic block ------------------------------------------------------------------

Events Game::StartRotateMode() {
    GameState& s = m_State;
    if (!s.playing || s.rotating || s.rotateCount < 1) return {};
    Events ev;
    s.rotateCount -= 1;
    s.rotating = true;
    ev.push_back({Event::Kind::RotateModeOn});
    if (s.keepsRecords) {
        s.rotationsUsed += 1;
        m_HadRotate = true;
        ReportQuests(QuestKind::Rotate, ev);
    }
    return ev;
}

// Depends on rotate mode alone and costs nothing itself. The event carries the shape's total
// turns, not the one just made.
Events Game::Rotate(int slot) {
    GameState& s = m_State;
    if (!s.rotating || slot < 0 || slot > 2) return {};
    TraySlot& t = s.tray[static_cast<std::size_t>(slot)];
    if (t.empty) return {};
    t.piece.TurnClockwise();
    return {{Event::Kind::Turned, slot, t.piece.turns}};
}

Events Game::UseMagic(int slot) {
    if (slot < 0 || slot > 2) return {};
    TraySlot& t = m_State.tray[static_cast<std::size_t>(slot)];
    if (t.empty || t.piece.magic) return {};
    t.piece.magic = true;
    return {{Event::Kind::MadeMagic, slot}};
}

// Six stars earn exactly one rotation wherever progress stands: from 4, the second star completes
// a rotation and the other four bring progress back to 4. That rotation is spent at once on rotate
// mode, so the stock ends unchanged. The stars add to the total but do not trigger star quests.
Events Game::RotateReward() {
    Events ev;
    GameState& s = m_State;
    for (int i = 0; i < 6; ++i) WinStar(-1, -1, false, ev);
    s.rotating = true;
    s.rotateCount -= 1;
    ev.push_back({Event::Kind::RotateModeOn});
    if (s.keepsRecords) {
        s.rotationsUsed += 1;
        m_HadRotate = true;
        ReportQuests(QuestKind::Rotate, ev);
    }
    return ev;
}

// ---- the tutorial ------------------------------------------------------------------------------------

// Step 0: one row, one cell short. Step 1: two rows, each one short at the right, three stars.
// Step 2: three columns with a row of three missing, three stars. Step 3: a cross of two columns
// and two rows, short of a corner of three that the L fits after one turn.
TutorialLayout TutorialStep(int step) {
    // A step outside 0 to 3 returns this default layout.
    TutorialLayout t;
    if (step < 0 || step > 3) return t;
    auto lit = [step](int x, int y) {
        switch (step) {
            case 0: return y == 4;
            case 1: return y == 3 || y == 4;
            case 2: return x >= 3 && x <= 5;
            default: return x == 3 || x == 4 || y == 3 || y == 4;
        }
    };
    // The lit cells left free for the shape, by step. In step 0, row 4 is lit and (5, 4) is free,
    // so the other cells of that row get blocks.
    static const std::vector<Cell> kFree[4] = {{{5, 4}}, {{6, 3}, {6, 4}}, {{3, 3}, {4, 3}, {5, 3}}, {{3, 3}, {3, 4}, {4, 3}}};
    static const std::vector<Cell> kStars[4] = {{}, {{4, 4}, {5, 3}, {7, 3}}, {{3, 4}, {4, 4}, {5, 4}}, {}};
    static const int kTemplate[4] = {0, 18, 16, 8};
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (!lit(x, y)) continue;
            t.lit |= CellBit(x, y);
            const auto& free = kFree[step];
            if (std::find(free.begin(), free.end(), Cell{x, y}) == free.end()) t.blocks |= CellBit(x, y);
        }
    // The mask drops a star placed on a cell without a block.
    for (Cell c : kStars[step]) t.stars |= CellBit(c.x, c.y) & t.blocks;
    t.templateId = kTemplate[step];
    return t;
}

// Limiting `enabled` to the lit cells makes CanPlace refuse any other spot. The one shape lies in
// the middle slot.
void Game::SetupTutorial(int step, Events& ev) {
    GameState& s = m_State;
    s.board = Board{};
    s.enabled = kAllCells;
    for (TraySlot& t : s.tray) t = TraySlot{};
    if (step < 0 || step > 3) return;
    const TutorialLayout layout = TutorialStep(step);
    s.enabled = layout.lit;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (layout.blocks & CellBit(x, y)) s.board.Set(x, y, 1, (layout.stars & CellBit(x, y)) != 0);
    s.tray[1] = TraySlot{false, MakePiece(layout.templateId)};
    ev.push_back({Event::Kind::TutorialShown, -1, step});
}

// Moves on after a step; outside the tutorial it does nothing. After step 3 the whole board is
// opened and normal dealing begins, with the score kept.
Events Game::NextTutorialStep() {
    Events ev;
    GameState& s = m_State;
    if (!s.doingTutorial) return ev;
    s.tutorialStep += 1;
    if (s.tutorialStep > 3) {
        s.tutorialStep = 4;
        m_HadTutorial = true;
        s.doingTutorial = false;
        s.enabled = kAllCells;
        ev.push_back({Event::Kind::TutorialFinished});
        Events d = Deal();
        ev.insert(ev.end(), d.begin(), d.end());
    } else {
        SetupTutorial(s.tutorialStep, ev);
    }
    return ev;
}

// ---- the saved game and the preference file ------------------------------------------------------------

std::string SaveText(const GameState& s) {
    if (!s.playing) return "";
    SaveGame g;
    for (int x = 0; x < kBoardWidth; ++x) {
        std::vector<int> column;
        for (int y = 0; y < kBoardHeight; ++y) {
            int v = s.board.Taken(x, y) ? s.board.Colour(x, y) : 0;
            // A star adds 100 to the colour: colour 3 is stored as 3, or as 103 with a star; 0 is
            // a free cell.
            if (v > 0 && s.board.Star(x, y)) v += 100;
            column.push_back(v);
        }
        g.board.push_back(EncodeColumn(column));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const TraySlot& t = s.tray[i];
        if (t.empty) {
            g.tray[i] = -1;
            continue;
        }
        g.tray[i] = t.piece.id;
        g.trayTurns[i] = t.piece.turns;
        g.trayMagic[i] = t.piece.magic;
    }
    g.rotateProgress = s.rotateProgress;
    g.rotateCount = s.rotateCount;
    g.score = s.score;
    return g.ToJson();
}

bool LoadSave(const std::string& text, GameState& s, std::string* why, const std::function<bool(int)>& idOk) {
    RestoredGame r;
    // The range is tested first, so idOk sees only ids from 0 to 199; -1 marks an empty slot.
    auto ok = [&idOk](int t) { return t >= -1 && t < 200 && (t == -1 || idOk(t)); };
    // The text is decoded in full before the state is touched, so a rejected save leaves `s` as it
    // was.
    if (!DecodeSaveGame(text, kBoardWidth, kBoardHeight, ok, &r, why)) return false;
    s.board = Board{};
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const int c = r.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (c > 0) s.board.Set(x, y, c, r.stars[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        }
    const SaveGame& g = r.record;
    for (std::size_t i = 0; i < 3; ++i) {
        const int t = g.tray[i];
        if (t == -1) {
            s.tray[i] = TraySlot{};
            continue;
        }
        Piece p = MakePiece(t);
        p.id = t;
        // The save holds the number of turns, not the turned blocks, so the shape is built upright
        // and turned again.
        for (int k = 0; k < g.trayTurns[i]; ++k) p.TurnClockwise();
        p.magic = g.trayMagic[i];
        s.tray[i] = TraySlot{false, std::move(p)};
    }
    s.rotateProgress = g.rotateProgress;
    s.rotateCount = g.rotateCount;
    s.score = g.score;
    s.rotating = false;
    s.newBest = false;
    s.playOn = false;
    s.playing = true;
    return true;
}

std::string Game::SaveText() const { return rules::SaveText(m_State); }

bool Game::LoadSave(const std::string& text, std::string* why) {
    return rules::LoadSave(text, m_State, why, [](int t) { return TrayIdExists(t); });
}

// The m_Had flags remember which keys were there, so that WritePrefs keeps them even at value 0
// and does not add keys for things that have not happened.
void Game::ReadPrefs(const nlohmann::json& prefs) {
    GameState& s = m_State;
    s.highScore = ReadInt(prefs, KeyString::KEY_HIGH_SCORE, 0, &m_HadHigh);
    s.starsTotal = ReadInt(prefs, KeyString::KEY_STAR_COLLECT, 0, &m_HadStars);
    s.rotationsUsed = ReadInt(prefs, KeyString::KEY_ROTATE, 0, &m_HadRotate);
    // The number is kept as read, beside the clamped step, to be written back unchanged while the
    // tutorial is unfinished.
    m_StoredTutorial = ReadInt(prefs, KeyString::KEY_TUTORIAL, 0, &m_HadTutorial);
    s.tutorialStep = std::clamp(m_StoredTutorial, 0, 4);
    s.magicSeen = ReadInt(prefs, KeyString::KEY_MAGIC_BLOCK, 0, &m_HadMagic) != 0;
    s.firstTime = ReadInt(prefs, KeyString::KEY_FIRST_TIME, 0, &m_HadFirst) != 0;
    for (int id = 1; id <= kQuestCount; ++id) {
        const std::size_t i = static_cast<std::size_t>(id);
        s.questDone[i] = ReadInt(prefs, KeyString::ForQuest(KeyString::KEY_QUEST, id), 0) != 0;
        bool had = false;
        s.questVideos[i] = ReadInt(prefs, KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id), 0, &had);
        s.questVideoKey[i] = had;
        s.questShapeOn[i] = ReadInt(prefs, KeyString::ForQuest(KeyString::KEY_USING_QUEST, id), 0) == 1;
    }
    // Only the entries of the timed quests are copied; the timers themselves are read from this
    // copy later, by LoadTimers.
    m_TimerPrefs = nlohmann::json::object();
    m_TimersLoaded = false;
    for (int id = kFirstTimedQuest; id <= kLastTimedQuest; ++id) {
        RefillTimer& t = s.questTimers[static_cast<std::size_t>(id - kFirstTimedQuest)];
        t = TimedQuestTimer(id);
        for (const std::string& key : {t.m_KeyValue, t.m_KeyTime})
            if (prefs.is_object() && prefs.contains(key)) m_TimerPrefs[key] = prefs[key];
    }
}

// Writes into the given object and leaves keys it does not know as they are, so the caller should
// pass the preferences it read and not an empty object.
void Game::WritePrefs(nlohmann::json& prefs) const {
    const GameState& s = m_State;
    if (!prefs.is_object()) prefs = nlohmann::json::object();
    if (m_HadHigh || s.highScore != 0) prefs[KeyString::KEY_HIGH_SCORE] = s.highScore;
    if (m_HadStars || s.starsTotal != 0) prefs[KeyString::KEY_STAR_COLLECT] = s.starsTotal;
    if (m_HadRotate || s.rotationsUsed != 0) prefs[KeyString::KEY_ROTATE] = s.rotationsUsed;
    // The step is stored once the tutorial is done: a quit half-way starts it again.
    if (s.tutorialStep >= 4)
        prefs[KeyString::KEY_TUTORIAL] = 4;
    else if (m_HadTutorial)
        prefs[KeyString::KEY_TUTORIAL] = m_StoredTutorial;
    if (m_HadMagic || s.magicSeen) prefs[KeyString::KEY_MAGIC_BLOCK] = s.magicSeen ? 1 : 0;
    if (m_HadFirst || s.firstTime) prefs[KeyString::KEY_FIRST_TIME] = s.firstTime ? 1 : 0;
    for (int id = 1; id <= kQuestCount; ++id) {
        const std::size_t i = static_cast<std::size_t>(id);
        // Only finished quests are written; an unfinished one does not get a 0.
        if (s.questDone[i]) prefs[KeyString::ForQuest(KeyString::KEY_QUEST, id)] = 1;
        if (s.questVideos[i] != 0 || s.questVideoKey[i]) prefs[KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id)] = s.questVideos[i];
    }
    for (auto it = m_TimerPrefs.begin(); it != m_TimerPrefs.end(); ++it) prefs[it.key()] = it.value();
    if (!m_Corrupt.empty()) prefs[kSaveGameCorrupt] = m_Corrupt;
    // Written in every case: after a game over the empty text replaces the old save, which would
    // otherwise be resumed.
    prefs[KeyString::KEY_SAVE_GAME] = SaveText();
}

}  // namespace qm::rules
