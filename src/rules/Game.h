#pragma once
// A whole game as the rules play it: one GameState value and the commands that change it, each
// answering the events that happened. Nothing here draws, waits or reads a clock: the play
// screen turns the events into its pictures and sounds, and hands in what only it knows (whether
// a rewarded video is ready, the time).
//
// Rules in brief:
// - A placement puts the shape's blocks on free cells (the tutorial's lit cells only), scores
//   one point a block, then clears every full row and column at once for 5 · L · (L + 1) points
//   (L lines). Each star on a cleared cell is won: the total, the star quests and the rotation
//   meter count it at once; every sixth star on the meter is a rotation.
// - With the tray placed a new one is dealt (see Deal). Otherwise, when no shape left has a
//   place, the move's end decides: with a rotation in stock (one the move's own stars brought
//   included: they are counted at the clear) and a turn of a shape that fits, the game goes
//   on and that place is suggested; else a continue is offered once a game when a video is
//   ready; else the game is over.
// - A continue empties the middle 4 × 4 cells (and, when a shape then fits, also the four cells
//   of column 1 beside them).
// - Rotate mode costs one rotation; in it a tray shape turns a quarter clockwise per tap, and a
//   placement ends it. A magic block lies anywhere and clears what it covers.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/Board.h"
#include "rules/Quests.h"
#include "rules/Random.h"
#include "rules/RefillTimer.h"
#include "rules/Shapes.h"

namespace qm::rules {

/// Tutorial step 0 … 3 as it is set up: the lit cells (the rest of the board is dark and takes
/// nothing), the colour-1 blocks already there, the stars on them, and the normal template of
/// the one shape, dealt into slot 1.
struct TutorialLayout {
    std::uint64_t lit = 0;
    std::uint64_t blocks = 0;
    std::uint64_t stars = 0;
    int templateId = 0;
};
/// The layout of step `step` (an empty one outside 0 … 3).
TutorialLayout TutorialStep(int step);

/// The normal templates dealing may draw from at `score`, of `templates` in all: the last seven
/// are held back up to 300 points, the last four up to 500, the last two up to 800.
int DealableCount(int score, int templates);

/// What a tray is dealt from: the normal templates dealing may draw from (ids 0 … normals − 1),
/// the quests whose reward shape may be dealt (in catalogue order; tray id q + 99), whether a
/// tray id has a template, and whether its shape has a place on the board as it is now.
struct DealSource {
    int normals = 0;
    std::vector<int> quests;
    std::function<bool(int)> exists;
    std::function<bool(int)> fits;
};
/// Deals three tray ids from `random`: each draw is uniform over the normals and the quests; slot
/// 0 must fit (once eleven draws in a row did not, the single block, id 0, is drawn instead);
/// slots 1 and 2 are not tested, but never bring a second large shape. −1 marks a slot left
/// empty when more than a thousand draws found nothing (no templates, or a full board).
std::array<int, 3> DealTray(Random& random, const DealSource& from);

/// One tray slot: empty (its shape placed) or holding a shape.
struct TraySlot {
    bool empty = true;
    Piece piece;
};

/// What the end of a move decides when no shape left in the tray has a place.
struct MoveEnd {
    enum class Kind { Suggest, OfferContinue, GameOver };
    Kind kind = Kind::GameOver;
    int slot = -1;            ///< Suggest: the shape to turn
    int turns = 0;            ///< Suggest: its clockwise quarter turns, 1 … 3
    std::vector<Cell> cells;  ///< Suggest: where the turned shape lies (block order)
};
/// The decision: with a rotation in stock, the first shape (in slot order) that has a place after
/// one, two or three quarter turns is suggested at its first place (columns outside, rows
/// inside); else the continue is offered when this game's is unused and a video is ready; else
/// the game is over. Empty slots are passed over.
MoveEnd DecideMoveEnd(const std::array<TraySlot, 3>& tray, std::uint64_t taken, std::uint64_t enabled,
                      bool rotationInStock, bool continueUsed, bool videoReady);

/// Everything the rules know. Stored parts: the saved game (board, tray, meter, score) and the
/// counters of the preference file (best, stars, rotations, tutorial step, quests).
struct GameState {
    Board board;
    /// The tutorial's lit cells (every cell outside the tutorial).
    std::uint64_t enabled = kAllCells;
    std::array<TraySlot, 3> tray;

    int score = 0;
    int highScore = 0;
    int starsTotal = 0;     ///< stars won over all games
    int rotationsUsed = 0;  ///< rotations spent over all games
    int rotateCount = 0;    ///< rotations in stock
    int rotateProgress = 0; ///< stars on the meter, 0 … 5
    bool rotating = false;  ///< rotate mode
    bool playing = true;    ///< takes moves; false from a game over or a continue offer
    bool playOn = false;    ///< this game's continue has been used
    bool newBest = false;   ///< this game passed the stored best
    long gameNumber = 0;    ///< games begun by NewGame

    int tutorialStep = 4;   ///< 0 … 3 while the tutorial runs, 4 once done
    bool doingTutorial = false;

    std::array<bool, kQuestCount + 1> questDone{};    ///< by id
    std::array<int, kQuestCount + 1> questVideos{};   ///< videos watched, by id (video quests)
    std::array<bool, kQuestCount + 1> questShapeOn{}; ///< reward shape switched on, by id
    /// The refill timers of the timed video quests (20, 21, 22 at entries 0, 1, 2): a quest is
    /// open while its timer is full; its video spends it, and it fills again three hours later.
    std::array<RefillTimer, 3> questTimers{TimedQuestTimer(20), TimedQuestTimer(21), TimedQuestTimer(22)};
    std::array<bool, kQuestCount + 1> questVideoKey{};  ///< the video counter is stored, by id
    bool magicSeen = false;  ///< the magic block has been explained once
    bool firstTime = false;  ///< a saved game has been restored once
    /// False for a game on the side (the daily challenge): it leaves the best score, the stars
    /// and rotations counted over all games and the quests alone, and deals no reward shape.
    bool keepsRecords = true;
};

/// The saved-game text of `s`: its board, tray (tray ids, turns, magic), meter and score; "" once
/// the game is over (not playing).
std::string SaveText(const GameState& s);
/// Restores a saved game into `s` (board, tray, meter, score; play goes on, no continue used, no
/// new best, rotate mode off); false (`s` untouched) with the reason in `why` when it does not read
/// for this board or names a tray id that `idOk` refuses (−1 is an empty slot).
bool LoadSave(const std::string& text, GameState& s, std::string* why, const std::function<bool(int)>& idOk);

/// What a command did, in order.
struct Event {
    enum class Kind {
        Placed,          ///< slot; cells
        LinesCleared,    ///< value = lines; cells = every cleared cell (columns, then rows)
        ScoreAdded,      ///< value = points
        NewBest,         ///< the first time this game passes the best
        StarWon,         ///< cells = the star's cell
        RotationEarned,  ///< the meter's sixth star
        QuestDone,       ///< value = quest id
        QuestReopened,   ///< value = quest id: a timed quest's timer is full again
        TrayDealt,       ///< the three slots hold new shapes
        Suggested,       ///< slot; value = quarter turns; cells = where the turned shape fits
        ContinueOffered, ///< the move's end offers the continue
        GameOver,
        RotateModeOn,
        Turned,          ///< slot; value = its quarter turns now
        MadeMagic,       ///< slot
        MiddleCleared,   ///< cells emptied by a continue
        TutorialStepDone,///< value = the step just played
        TutorialShown,   ///< value = the step set up
        TutorialFinished,
        SaveRejected,    ///< the stored game did not read; text = why
    };
    Kind kind;
    int slot = -1;
    int value = 0;
    std::vector<Cell> cells;
    std::string text;

    Event(Kind k, int s = -1, int v = 0, std::vector<Cell> c = {}, std::string t = {})
        : kind(k), slot(s), value(v), cells(std::move(c)), text(std::move(t)) {}
};
using Events = std::vector<Event>;

/// The game and its commands. Commands that do not apply (a taken cell, a placed slot, no
/// rotation in stock, …) change nothing and answer no event.
class Game {
public:
    /// Dealing draws from `random`, which must outlive the game.
    explicit Game(Random& random) : m_Random(&random) {}
    /// Dealing draws from `random` from now on (it must outlive the game).
    void SetRandom(Random& random) { m_Random = &random; }

    GameState& state() { return m_State; }
    const GameState& state() const { return m_State; }

    /// The start of play: the tutorial's step, the saved game `saveText` (when not empty) or a
    /// fresh tray.
    Events Start(const std::string& saveText, bool videoReady = false);
    /// A new game: empty board, score 0, no rotations, a fresh tray; stars and best stay.
    Events NewGame();
    /// Deals a whole tray (score bands, first slot always has a place, one large shape at most).
    Events Deal();
    /// Puts slot `slot`'s shape with its first block on (col, row).
    Events Place(int slot, int col, int row, bool videoReady = false);
    /// Rotate mode, paid with one rotation from stock.
    Events StartRotateMode();
    /// A quarter turn clockwise of slot `slot`'s shape (in rotate mode).
    Events Rotate(int slot);
    /// Makes slot `slot`'s shape a magic block (the golden-block video paid out).
    Events UseMagic(int slot);
    /// The answer to the continue offer: the middle cleared and play on, or the game over.
    Events Continue(bool accepted, bool videoReady = false);
    /// The rotation video paid out: six stars (no quest counts them), then rotate mode.
    Events RotateReward();
    /// The end of a move for a board set up by hand: clears its full lines and ends the move as a
    /// placement does (a new tray, or the move's end when nothing fits).
    Events EndMove(bool videoReady = false);
    /// Points won outside a move (a position set up by hand): the score, the best and its quests.
    Events AwardPoints(int points);
    /// A star won outside a clear (the continue's cells, a reward): counted (its quests told when
    /// `countsForQuest`) and on the meter, every sixth a rotation.
    Events AwardStar(bool countsForQuest);
    /// The next tutorial step after one was played (the play screen waits a moment first).
    Events NextTutorialStep();
    /// A watched video counted for quest `id` (a video quest).
    Events QuestVideo(int id);
    /// The quests' timers at `now`: a timed quest whose timer is full is open, its video counter
    /// back at 0. The play screen ticks it every frame. `now` is the device's local time as
    /// LocalDateTime::ToSeconds counts it; the first tick (or spend) reads the stored timers.
    Events TickQuests(long long now);
    /// A timed quest's video paid out at `now` (local time, as for TickQuests): its timer is
    /// spent, and stored.
    void ConsumeQuestTime(int id, long long now);

    /// True when slot `slot`'s shape lies on free, lit cells with its first block on (col, row).
    bool CanPlace(int slot, int col, int row) const;
    /// True when slot `slot` holds a shape that has a place as it is turned now.
    bool SlotFits(int slot) const;
    /// Normal templates dealing may draw from at `score`.
    static int DealableCount(int score);
    /// Quests whose reward shape may be dealt at `score` (rules::QuestCandidates over questShapeOn).
    std::vector<int> QuestCandidates(int score) const;

    /// The saved-game text of the game in progress ("" once it is over).
    std::string SaveText() const;
    /// Restores a saved game; false (state untouched) with the reason in `why` when it does not
    /// read for this board and these templates.
    bool LoadSave(const std::string& text, std::string* why = nullptr);

    /// The counters of the preference file read from its JSON object (missing keys: defaults).
    /// The timed quests' timers keep their stored keys as they are until the first tick.
    void ReadPrefs(const nlohmann::json& prefs);
    /// Writes the counters into the preference file's JSON object: each key the rules own that
    /// has been set, with the saved game under "key_save_game", and the timers' keys as stored.
    void WritePrefs(nlohmann::json& prefs) const;

private:
    void AddScore(int points, Events& ev);
    void WinStar(int x, int y, bool countsForQuest, Events& ev);
    void ReportQuests(QuestKind kind, Events& ev);
    int QuestCounter(const QuestDef& q) const;
    void ClearCell(int x, int y, Events& ev, std::vector<Cell>* cleared);
    void ClearLines(Events& ev);
    bool TrayPlaced() const;
    /// The end-of-move check: deals a placed tray (false); else true when no shape has a place.
    bool CheckNoFit(Events& ev);
    void EndOfTurn(bool noFit, bool videoReady, Events& ev);
    /// A move's blocks are down: its full lines clear, then the end-of-move check and its end.
    void FinishMove(bool videoReady, Events& ev);
    void SetupTutorial(int step, Events& ev);
    /// Reads the timers from their stored keys, once.
    void LoadTimers(PrefStore& store, const LocalDateTime& now);

    Random* m_Random;
    GameState m_State;
    // Keys of the preference file already present (written back even at their default).
    bool m_HadHigh = false, m_HadStars = false, m_HadRotate = false, m_HadTutorial = false, m_HadMagic = false,
         m_HadFirst = false;
    int m_StoredTutorial = 0;  // the tutorial's step as stored (kept until the tutorial is done)
    std::string m_Corrupt;  // a stored game that did not read, kept aside
    // The timers' keys as stored (read from the preference file, then written by the timers).
    nlohmann::json m_TimerPrefs = nlohmann::json::object();
    bool m_TimersLoaded = false;
};

}  // namespace qm::rules
