#pragma once
// The game controller of the play screen: start of play, the pointer loop (pick, drag, drop,
// return, rotate-tap), the end of a tray and of a game, dealing, score, stars and rotations.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RewardVideoType.h"
#include "audio/SoundName.h"
#include "board/Tile.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectPool.h"
#include "engine/SceneSingleton.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "game/GamePopups.h"
#include "rules/Game.h"
#include "shapes/Shape.h"

namespace eng {
class GameObject;
}

namespace qm {

class Board;
class ButtonRotate;
class LabelScoreIngame;
class ScoreText;
class Shape;
class Tutorial;

/// One instance in the play scene. Fields marked "scene" are set by the scene builder before the
/// scene starts and never assigned by the game; the rest are the game's own. The counters and
/// flags of a game (score, best, stars, rotations, the meter, the tutorial's step, playing, the
/// continue) are names for the fields of one rules::GameState (State()), which the automation
/// interface reads and the saved game is written from. Other controllers
/// read the scene data held here (templates, block sprites, tray, counters, flags). Main thread.
/// Instance() is the registered one; if none has registered, a bare one on a new object of the
/// current scene (it belongs to that scene and dies with it). Registered() never makes one.
class GameManager : public eng::Component, public eng::SceneSingleton<GameManager, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "GameManager";
    GameManager();
    /// The game as the rules hold it: its state is the truth of the board's cells (the board
    /// writes them through) and of the tray (SyncTray), and its counters are the fields below.
    rules::Game& Game() { return m_Game; }
    /// The game's counters, flags, board and tray as the rules hold them.
    const rules::GameState& State() const { return m_Game.state(); }

private:
    // First: the counter fields below are names for its state's members. Dealing draws from the
    // scene's random source (handed in when the scene starts); m_NoRandom only stands in before.
    rules::Random m_NoRandom;
    rules::Game m_Game{m_NoRandom};
    rules::GameState& m_State = m_Game.state();

public:

    // ---- Tray and selection ----------------------------------------------------------------------
    /// Anchors of the three tray slots (scene). Slot 1 is the tutorial's slot.
    std::vector<eng::GameObject*> m_TraySlots;
    /// Where new tray shapes are made before they slide to their slot (scene).
    eng::GameObject* m_SpawnSlot = nullptr;
    /// Template of one board cell, read by the board (scene).
    eng::Prefab m_BlockTilePrefab;
    /// Normal shape templates (scene). Entry 0 is a single block (fallback), 3 and 4 are the
    /// large shapes, 0/18/16/8 the tutorial's; the last entries are held back at low scores.
    std::vector<eng::Prefab> m_ShapePrefabs;
    /// Quest reward shapes: quest q's at entry q − 1 (scene; 22 entries).
    std::vector<eng::Prefab> m_QuestShapePrefabs;
    /// The current tray's shapes, in slot order.
    std::vector<Shape*> m_TrayBlocks;
    /// The shape the pointer holds, or null.
    Shape* m_SelectedBlock = nullptr;
    /// Slot index of the held shape plus one; 0 when nothing is held.
    int m_SelectedId = 0;
    /// A shape is held.
    bool m_Selected = false;
    /// World point of the press that picked the shape.
    eng::Vec3 m_SelectedPos;
    /// Cells under the held shape's blocks from the last fit test; none when it did not fit.
    FitList fits;
    /// What was dealt into each slot: a normal template's index, or quest q's shape as q + 99.
    std::array<int, 3> trayIds{0, 0, 0};
    /// Scale of a shape lying in the tray.
    float m_TrayScale = 0.4f;

    // ---- Effect templates (scene), preloaded into the pool when the scene starts ------------------
    /// The flying star ("StarCollect", 5 copies).
    eng::Prefab m_StarCollectPrefab;
    /// Break effect of colour c at entry c − 1 ("EffectBreak" + c, 16 copies each).
    std::vector<eng::Prefab> m_EffectBreakPrefab;
    /// The small burst at the rotate button when a star arrives ("EffectStar", 5 copies).
    eng::Prefab m_EffectStarPrefab;
    /// One piece of the rotation suggestion frame ("SuggestBorder", 10 copies).
    eng::Prefab m_SuggestBorderPrefab;
    /// The new-best burst ("EffectNewBest", 1 copy).
    eng::Prefab m_EffectNewBestPrefab;

    // ---- Counters ----------------------------------------------------------------------------------
    /// This game's score.
    int& m_Score = m_State.score;
    /// The best score (stored under "key_high_score").
    int& m_HighScore = m_State.highScore;
    /// Stars collected over all games (stored).
    int& m_Star = m_State.starsTotal;
    /// Rotations used over all games (stored).
    int& m_Rotate = m_State.rotationsUsed;
    /// This game has passed the stored best score.
    bool& m_IsNewBest = m_State.newBest;

    // ---- Tutorial ------------------------------------------------------------------------------------
    /// The hand pointer and step frames (scene; may be null).
    Tutorial* m_Tutorial = nullptr;
    /// A tutorial step is on the board.
    bool& m_DoingTutorial = m_State.doingTutorial;
    /// The tutorial step 0..3; 4 once done.
    int& m_CurrentTutorial = m_State.tutorialStep;

    // ---- Rotation ----------------------------------------------------------------------------------
    /// The rotate button (scene).
    ButtonRotate* m_ButtonRotate = nullptr;
    /// Rotate mode is on: a tap on a tray shape turns it.
    bool& m_Rotating = m_State.rotating;
    /// Rotations available.
    int& m_RotateCount = m_State.rotateCount;
    /// Stars gathered toward the next rotation, 0..5.
    int& m_RotateProgress = m_State.rotateProgress;
    /// The readout at the rotate button; shows m_RotateCount (scene).
    ScoreText* m_TextStarCount = nullptr;
    /// One turn hint per tray slot, shown over unplaced shapes in rotate mode (scene; ≤ 3).
    std::vector<eng::GameObject*> m_RotateAnim;
    /// Highlight shown while rotations are available (scene).
    eng::GameObject* m_RotateEffect = nullptr;

    // ---- Look (scene), read by the board, shapes and panels -----------------------------------------
    /// Block sprite of colour c at entry c − 1.
    std::vector<eng::SpriteRef> m_BlockSprites;
    /// The grey block of the end-of-game fade.
    eng::SpriteRef m_BlockLoseSprite;
    /// The magic block's sprite.
    eng::SpriteRef m_BlockDestroyerSprite;
    /// Digit sprites 0..9 (the quest panel's numbers).
    std::vector<eng::SpriteRef> m_NumberSprites;

    // ---- Screen objects (scene) ---------------------------------------------------------------------
    /// Told that a counter the quests of a kind read (best, stars, rotations) has changed and
    /// been stored (scene: the quest manager's report; empty: nothing is told).
    std::function<void(rules::QuestKind)> m_OnQuestCounter;
    /// The screen's popups the controller opens and closes (scene: the play screen's; unset:
    /// NoGamePopups, nothing opens). Null stands for NoGamePopups.
    void SetPopups(std::shared_ptr<GamePopups> popups) { m_Popups = popups ? std::move(popups) : std::make_shared<NoGamePopups>(); }
    /// The running score label.
    LabelScoreIngame* m_LabelScoreIngame = nullptr;
    /// The in-game new-best mark.
    eng::GameObject* m_TextNewBest = nullptr;
    /// New-quest badges, shown and hidden by the quest panel.
    std::vector<eng::GameObject*> m_NotiNewQuest;
    /// The pause button; hidden while the tutorial runs.
    eng::GameObject* m_ButtonPause = nullptr;

    // ---- Game state ----------------------------------------------------------------------------------
    /// The tray shape offered as a magic block (set by the shape), or null.
    Shape* m_CurrentMagicBlock = nullptr;
    /// The game takes input and saves; false from game over until a new game or a continue.
    bool& m_Playing = m_State.playing;
    /// The one continue of this game has been used.
    bool& m_PlayOn = m_State.playOn;
    /// Games started by Reset since the scene started (a reward bought in one game is not paid
    /// into the next).
    long& m_GameNumber = m_State.gameNumber;

    // ---- A game on the side (the daily challenge) ------------------------------------------------------
    /// The preference key of the game in progress: "key_save_game" for the normal game.
    std::string m_SaveKey = "key_save_game";
    /// False while a game on the side is played: it leaves the best score, the stars and
    /// rotations counted over all games, the quests and the statistics alone, deals no quest
    /// reward shape, and its end goes to m_OnSideGameOver instead of the result popups.
    bool& m_KeepsRecords = m_State.keepsRecords;
    /// Called with the final score when a game on the side is over (after the fade).
    std::function<void(int score)> m_OnSideGameOver;

    // ---- Lifecycle -----------------------------------------------------------------------------------
    /// Registers, asks for 60 frames a second, preloads the effect pools.
    void OnSceneStart() override;
    /// Start of play: counters from the store, board Init, then the saved game, a fresh tray or
    /// the tutorial.
    void OnStart() override;
    /// The input loop (see the class comment of the .cpp).
    void OnFrame() override;
    /// Regaining focus releases a dragged shape (it goes back to its slot).
    void OnFocus(bool focused) override;

    // ---- Operations ----------------------------------------------------------------------------------
    /// A shape's blocks are down on `cells` (block order; the magic block at its drop): the rules
    /// place it (rules::Game::Place), and the move's events become its pictures (ShowMove).
    void OnShapeLanded(Shape& shape, const TileList& cells);
    /// The end of a move for a board set up by hand (rules::Game::EndMove): its full lines clear
    /// in colour `value`, then as after a placement.
    void EndMove(int value);
    /// The end of a restored game's or a continue's move (noFit = CheckNoFit()):
    /// when nothing fits, the rules decide (rules::DecideMoveEnd, with a rotation in stock counted
    /// as it stands now): a turned shape's place is outlined, or the continue's popup opens
    /// (PopupPlayOn), or the game ends with the fade after `fadeWait` seconds. Then SaveData
    /// (which clears the save once the game is over). Returns noFit.
    bool EndOfTurn(bool noFit, float fadeWait);
    /// The continue's outcome: true resumes play and starts coPlayOn; false ends the game and
    /// fades at once.
    void OnPlayOn(bool playOn);
    /// The continue: waits for the last burst (Board::waitLose), marks it used, clears the middle
    /// 4 × 4 cells (bursts, stars collected), then: if a tray shape fits, also clears (1, 2)..(1, 5);
    /// if none does, ends the turn as after a move (suggestion or fade and result). Saves the game.
    eng::Sequence coPlayOn();
    /// End-of-move check (the board calls it after every move): with the whole tray placed deals
    /// a new tray (not during the tutorial) and answers false; else refreshes every shape's fit
    /// look and answers true when none fits.
    bool CheckNoFit();
    /// The end-of-game result (after the fade): clears the save, shows the new-best or result popup.
    void ShowResult();
    /// A new game: empty board, fresh tray, score 0, no rotations; stars and best stay.
    void Reset();
    /// Empties the board and the tray and brings this game's counters and flags back to a new
    /// game's, dealing nothing (Reset without the deal; before another game is restored).
    void ClearGame();
    /// Turns the offered shape (m_CurrentMagicBlock) into a magic block; nothing when none.
    void UseMagicBlock();
    /// The payout of a rotation video (rules::Game::RotateReward): six stars without quest
    /// reports, then rotate mode.
    void OnRotateReward();
    /// Points won outside a move (a position set up by hand) through the rules; the best follows
    /// and is stored, and the readout counts up.
    void AddScore(int add);
    /// One star won outside a clear and shown at once (reportQuest false for reward stars):
    /// CountStar, then StarLanded.
    void AddStar(bool reportQuest);
    /// A star won outside a move's clear (the continue's cells) through the rules: counted,
    /// stored, the meter advanced and every sixth a rotation, at once, so the save holds it.
    void CountStar(bool reportQuest);
    /// A counted star's flight reached the meter: the burst there and the meter drawn as counted
    /// (the flight is only a picture).
    void StarLanded();
    /// The rotate button's press is shown: the readout shows the rotations in stock (the rules
    /// counted the one spent).
    void ShowRotateCount();
    /// Starts the five-second hide of the tutorial hand.
    void HideHand();
    /// Writes the game in progress, or clears it once the game is over.
    void SaveData();
    /// The board, tray, meter and score as a saved-game text (whether or not the game is over).
    std::string SaveText() const;
    /// The tray on the screen into `s` (each shape's tray id, colour, blocks and stars as it is
    /// turned now, its turns and magic; a placed or missing shape is an empty slot).
    void FillPosition(rules::GameState& s) const;
    /// The tray on the screen into the game's state (FillPosition).
    void SyncTray();
    /// Restores the stored game in progress.
    void LoadData();
    /// Appends templates to the end of m_ShapePrefabs (they are then the first held back).
    void AddToShapePrefabs(const std::vector<eng::Prefab>& prefabs);

    /// Deals a whole tray, replacing the current one (tray dealing rules in the .cpp).
    void GenerateTray();
    /// Deals tutorial step `id`'s tray: its shape in slot 1, the two others placed out of sight.
    void GenerateTrayTutorial(int id);
    /// True when every tray shape is placed (true for an empty tray).
    bool IsAllTrayPlaced() const;
    /// The release: rotate-tap, drop or return of the held shape.
    void MouseUp(bool moved, bool isFit);
    /// Shows the turn hint over every unplaced tray shape.
    void ShowRotateAnim();
    /// Hides every turn hint.
    void HideRotateAnim();
    /// Enters rotate mode with one rotation from stock (the rotate button's press), through the
    /// rules (rules::Game::StartRotateMode); nothing when none is in stock or it is on.
    void StartRotateMode();

    /// The world position of tray slot k (origin when the slot is missing).
    eng::Vec3 SlotPosition(int k) const;
    /// The number of normal templates dealing may draw from at score `score` (N − 7, N − 4,
    /// N − 2 or N).
    int DealableCount(int score) const;
    /// The quest ids whose reward shape dealing would draw at score `score` now: the rules' over
    /// the stored switches ("key_using_quest_<id>"), none while the daily challenge is played.
    std::vector<int> QuestCandidates(int score);
    /// True when the rotate button's video badge is shown.
    bool RotateVideoBadgeShown() const;

    /// Keyboard play, read every frame before the pointer: "1"/"2"/"3" hold that slot's shape
    /// over the board with its first block on the middle cell (4, 4), pushed inside; arrows move it
    /// a cell (not past the edge); "enter"/"space" drop it where it fits, else it goes back; "r"
    /// turns it in rotate mode (entering rotate mode when a rotation is in stock).
    void HandleKeys();
    /// The cell under the keyboard-held shape's first block; (−1, −1) when none is held by keys.
    int KeyCol() const { return m_KeyHeld ? m_KeyCol : -1; }
    int KeyRow() const { return m_KeyHeld ? m_KeyRow : -1; }

    /// Timed sequences.
    eng::Sequence coShowResult(bool showRate);
    eng::Sequence coNextTutorial();
    eng::Sequence coHideHand();

    /// Plays a sound effect through the sound manager (nothing when there is none).
    static void PlaySfx(SoundName s);
    /// A popup of the screen is open (the board then takes no pointer input).
    bool IsPopupOpen() const;

private:
    /// Hands the board this game's state, the look of its cells and blocks, and the two calls back
    /// (a hand-set move's end, the fade's end); before the board's Init, and again harmlessly.
    void HandToBoard(Board& board);
    /// What a shape of this game asks of it: the landing, the magic block's offer, the tutorial's
    /// hand, the score, the tray scale and the magic picture. Handed to each shape dealt or put
    /// in the tray.
    ShapeHost m_ShapeHost;
    // Calls into the other subsystems, each in one place.
    void ShowPopup(PopupName p);
    void HidePopup(PopupName p);
    bool IsRewardVideoLoaded() const;
    void ShowRewardVideo(RewardVideoType type);
    void ShowInterstitial();
    void ReportQuest(rules::QuestKind kind);
    void ShowRotationSpent();
    void ShowMeter(int progress, int count);
    void RefreshRotateLook(int count);
    void SubmitScore(int score);
    // The tutorial's hand and frames.
    void TutorialShow(int id);
    void TutorialHide();
    void TutorialForceHideHand();
    void TutorialSetHandPosition(eng::Vec3 p);
    void TutorialDestroyBorder();

    eng::Vec3 PointerWorld() const;
    bool PlaceHeldByKeys(int col, int row);
    void EndKeyHold();
    bool m_KeyHeld = false;
    int m_KeyCol = 0, m_KeyRow = 0;
    void RefreshRotateLook();
    // The score, best and new-best mark as the screen last showed them, so that each step of a
    // move's points shows as it did.
    struct Shown {
        int high = 0;
        bool newBest = false;
    };
    Shown ShownNow() const { return {m_HighScore, m_IsNewBest}; }
    // A move's events as pictures (see the .cpp); `value` colours the bursts, `dropped` is the
    // placed shape (null for EndMove) on `cells`.
    void ShowMove(const rules::Events& ev, int value, Shown shown, const Shape* dropped, const TileList& cells);
    // The move's end (`end`: Suggested, ContinueOffered or GameOver; null when play goes on): the
    // outline, the continue's popup or the fade after `fadeWait` seconds; then the move is saved.
    void ShowMoveEnd(const rules::Event* end, float fadeWait);
    // The tutorial's step as the rules laid it out: the board's masked, lit and filled cells and
    // stars, the tray's one shape, the hand and the step's frame.
    void ShowTutorialStep();
    // One step of points: the readout counts up; a passed best is shown, stored and reported.
    void ShowPoints(int scoreAfter, Shown& shown);
    // Stars the rules counted (StarWon, RotationEarned): stored, reported, the rotation's sound.
    void ShowStars(const rules::Events& ev, bool reportQuest);
    // The tray shapes for the state's tray (after a deal); a slot whose template makes no shape is
    // left empty in the state too.
    void MakeTray();
    const eng::Prefab* PrefabOf(int id) const;
    int SlotOf(const Shape* s) const;
    // The reward shapes switched on (the quest panel stores them) into the state, for dealing.
    void SyncQuestShapes();
    eng::GameObject* MakeShape(const eng::Prefab& prefab);
    void ClearTray();
    void SetRotateBadge(bool shown);
    std::shared_ptr<GamePopups> m_Popups = std::make_shared<NoGamePopups>();
};

}  // namespace qm
