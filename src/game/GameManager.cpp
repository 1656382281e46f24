#include "game/GameManager.h"

#include <algorithm>
#include <cmath>

#include "board/BlockTile.h"
#include "board/Board.h"
#include "board/ScoreText.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/ButtonRotate.h"
#include "game/GameRecorder.h"
#include "rules/KeyString.h"
#include "game/LabelScoreIngame.h"
#include "game/StatsKeeper.h"
#include "rules/Game.h"
#include "game/Tutorial.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"
#include "ads/AdController.h"
#include "audio/SoundManager.h"
#include "support/Leaderboard.h"

namespace qm {

namespace {

// Lets callers switch optional scene objects without testing each pointer.
void SetActive(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

GameManager::GameManager() {
    m_State.tutorialStep = 0;  // until the start of play reads the stored step
    m_ShapeHost.landed = [this](Shape& shape, const TileList& cells) { OnShapeLanded(shape, cells); };
    m_ShapeHost.offerMagic = [this](Shape& shape) { m_CurrentMagicBlock = &shape; };
    m_ShapeHost.hideHand = [this] { HideHand(); };
    m_ShapeHost.tutorialHand = [this]() -> eng::GameObject* { return m_Tutorial ? m_Tutorial->m_Hand : nullptr; };
    m_ShapeHost.score = &m_Score;
    m_ShapeHost.trayScale = &m_TrayScale;
    m_ShapeHost.destroyer = &m_BlockDestroyerSprite;
}

// ---- scene start and start of play --------------------------------------------------------------

void GameManager::OnSceneStart() {
    Register();
    m_Game.SetRandom(scene().random());
    // 60 frames a second; the loop paces itself to vertical blanks where it can. Only the
    // primary pointer exists in this engine, so there is no multi-touch to switch off.
    scene().clock().SetTargetFrameRate(60);
    eng::ObjectPool& pool = scene().pool();
    for (std::size_t i = 0; i < m_EffectBreakPrefab.size(); ++i)
        if (m_EffectBreakPrefab[i]) pool.Preload("EffectBreak" + std::to_string(i + 1), m_EffectBreakPrefab[i], 16);
    if (m_StarCollectPrefab) pool.Preload("StarCollect", m_StarCollectPrefab, 5);
    if (m_EffectStarPrefab) pool.Preload("EffectStar", m_EffectStarPrefab, 5);
    if (m_SuggestBorderPrefab) pool.Preload("SuggestBorder", m_SuggestBorderPrefab, 10);
    if (m_EffectNewBestPrefab) pool.Preload("EffectNewBest", m_EffectNewBestPrefab, 1);
}

void GameManager::OnStart() {
    eng::Prefs& prefs = scene().prefs();
    m_Score = 0;
    m_HighScore = prefs.GetInt(KeyString::KEY_HIGH_SCORE, 0);
    m_Star = prefs.GetInt(KeyString::KEY_STAR_COLLECT, 0);
    m_Rotate = prefs.GetInt(KeyString::KEY_ROTATE, 0);
    // A stored step outside 0..4 counts as the nearest one (never an index out of range).
    m_CurrentTutorial = std::clamp(prefs.GetInt(KeyString::KEY_TUTORIAL, 0), 0, 4);

    if (m_TextStarCount) m_TextStarCount->SetScore(m_RotateCount);
    if (m_LabelScoreIngame) m_LabelScoreIngame->Reset();

    Board* board = Board::Instance();
    HandToBoard(*board);
    board->Init();

    if (m_CurrentTutorial > 3) {
        if (!prefs.GetString(KeyString::KEY_SAVE_GAME, "").empty()) {
            LoadData();
        } else {
            GenerateTray();
            StatsKeeper::NoteGameStarted();
        }
        if (GameRecorder* r = GameRecorder::Registered()) r->BeginGame();
    } else {
        // The rules lay out the step (its lit cells, blocks, stars and the one shape in slot 1);
        // the board and the tray show it.
        SetActive(m_ButtonPause, false);
        m_Game.Start("");
        ShowTutorialStep();
    }
}

void GameManager::SyncTray() {
    for (Shape* s : m_TrayBlocks)
        if (s) s->m_Host = &m_ShapeHost;
    FillPosition(m_State);
}

void GameManager::HandToBoard(Board& board) {
    board.m_GameState = &m_Game.state();
    board.m_Look = BoardLook{&m_BlockTilePrefab, &m_BlockSprites, &m_BlockLoseSprite, &m_BlockDestroyerSprite};
    board.m_OnHandMove = [this](int value) { EndMove(value); };
    board.m_OnFadeDone = [this] { ShowResult(); };
}

// ---- the input loop -------------------------------------------------------------------------------
//
// Each frame while playing and no popup is open: a press first tests the rotate button's 0.8 × 0.8
// square (rotate mode, or a rotation video when its badge shows), then the tray slots' 1.5 × 1.5
// squares in slot order (a settling shape ends the frame; placed, arriving or settling shapes are
// passed over). A held shape follows the pointer (in rotate mode only once it moved over 0.2), and
// the release goes to MouseUp.

eng::Vec3 GameManager::PointerWorld() const {
    eng::Camera* cam = scene().MainCamera();
    // Without a main camera the pointer counts as being at the world origin.
    if (!cam) return {};
    return cam->ScreenToWorldPoint(scene().input().PointerPosition());
}

void GameManager::OnFrame() {
    if (!m_Playing) return;
    eng::Input& in = scene().input();
    eng::Vec3 p = PointerWorld();
    if (IsPopupOpen()) return;
    HandleKeys();
    if (m_KeyHeld) return;  // the keyboard has the shape; the pointer waits

    if (in.PointerDown()) {
        p = PointerWorld();
        if (m_ButtonRotate) {
            eng::Vec3 b = m_ButtonRotate->transform().Position();
            eng::Rect r{b.x - 0.4f, b.y - 0.4f, 0.8f, 0.8f};
            if (r.Contains(p)) {
                // The test on m_Rotating keeps a second press from spending another rotation while
                // rotate mode is already on.
                if (m_RotateCount >= 1 && !m_Rotating) {
                    if (m_DoingTutorial) TutorialSetHandPosition(SlotPosition(1));
                    StartRotateMode();
                } else if (RotateVideoBadgeShown()) {
                    ShowRewardVideo(RewardVideoType::ROTATE);
                }
            }
        }
        for (int k = 0; k < static_cast<int>(m_TraySlots.size()); ++k) {
            eng::Vec3 s = SlotPosition(k);
            eng::Rect r{s.x - 0.75f, s.y - 0.75f, 1.5f, 1.5f};
            if (!r.Contains(p)) continue;
            // The tray can hold fewer shapes than there are slots, for instance when dealing
            // stopped early.
            Shape* shape = k < static_cast<int>(m_TrayBlocks.size()) ? m_TrayBlocks[static_cast<std::size_t>(k)] : nullptr;
            if (!shape) continue;
            if (shape->doingFit) return;  // a shape settling onto the board: nothing more this frame
            if (shape->placed || !shape->appear) continue;
            if (m_DoingTutorial) TutorialHide();
            // The distance on later frames is measured from this point, and it decides between a
            // tap and a drag.
            m_SelectedPos = p;
            m_Selected = true;
            m_SelectedBlock = shape;
            // Counts from 1, so that 0 can mean nothing is held; SlotPosition needs it minus 1.
            m_SelectedId = k + 1;
            break;
        }
    }

    float d = eng::Vec3::Distance(p, m_SelectedPos);
    // Set only by a test made in this frame. `fits` can still hold cells from an earlier frame,
    // and MouseUp must not drop a shape on those.
    bool isFit = false;
    if (m_Selected && m_SelectedBlock) {
        // In rotate mode the shape stays in its slot for movements up to 0.2, so a slightly
        // unsteady tap still counts as a turn.
        bool follow = !m_Rotating || d > 0.2f;
        if (follow) {
            m_SelectedBlock->FollowTouch();
            // FollowTouch may have ended the hold (the magic-block offer) or opened a popup.
            if (m_SelectedBlock) {
                // Keeps the board cells under the shape, which MouseUp uses for the drop if the
                // pointer is released in this same frame.
                fits = m_SelectedBlock->IsShapeFited();
                if (m_Rotating) HideRotateAnim();
                isFit = fits.has_value();
                if (!isFit) {
                    Board::Instance()->HideAllHover();
                    Board::Instance()->RestoreBlockSprites();
                }
            }
        }
    }
    // Comes after the follow step, so the drop uses the place where the pointer was let go. The
    // 0.2 limit is the same as above: a hold that never followed is a tap.
    if (in.PointerUp()) MouseUp(d > 0.2f, isFit);
}

// ---- keyboard play --------------------------------------------------------------------------------

void GameManager::EndKeyHold() { m_KeyHeld = false; }

// Puts the held shape (full size, lifted look) so that its first block lies on the centre of
// (col, row), moved inside the board when a block would stick out. False when it cannot fit the
// board at all.
bool GameManager::PlaceHeldByKeys(int col, int row) {
    Shape* s = m_SelectedBlock;
    Board* board = Board::Instance();
    if (!s || s->m_Blocks.empty() || !s->m_Blocks.front()) return false;
    // The first block is the reference: (col, row) names its cell, and the extents below are
    // counted from it.
    int x0 = s->m_Blocks.front()->X, y0 = s->m_Blocks.front()->Y;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const ShapeBlock* b : s->m_Blocks) {
        if (!b) continue;
        minX = std::min(minX, b->X - x0), maxX = std::max(maxX, b->X - x0);
        minY = std::min(minY, b->Y - y0), maxY = std::max(maxY, b->Y - y0);
    }
    int w = board->m_BoardWidth, h = board->m_BoardHeight;
    // The shape covers maxX - minX + 1 columns, so a difference equal to the board's width is
    // already one too many.
    if (maxX - minX >= w || maxY - minY >= h) return false;
    // Leaves room on both sides of the first block. With offsets from -1 to 1 on a board 8 wide,
    // col is held between 1 and 6.
    col = std::clamp(col, -minX, w - 1 - maxX);
    row = std::clamp(row, -minY, h - 1 - maxY);
    Tile* t = board->GetTile(col, row);
    if (!t) return false;
    // Stores the cell after clamping, which is how HandleKeys sees that a requested step was not
    // possible.
    m_KeyCol = col;
    m_KeyRow = row;
    // A sequence still running on the shape could go on changing it after it has been placed here.
    s->StopAllSequences();
    s->transform().SetLocalScale({1, 1, 1});
    for (ShapeBlock* b : s->m_Blocks)
        if (b) b->transform().SetLocalScale({0.8f, 0.8f, 1});
    s->first = true;
    s->selectedComp = true;
    s->offset = {0, 0, 0};
    // Measured after the scale is set, because the distance between the shape's origin and its
    // first block grows with that scale.
    eng::Vec3 block = s->m_Blocks.front()->transform().Position() - s->transform().Position();
    // Taking off the block's offset puts the block, not the shape's origin, on the tile. The
    // block's z is left out, so the shape itself sits at z = -3.
    s->transform().SetPosition(eng::Vec3{t->Position.x, t->Position.y, -3} - eng::Vec3{block.x, block.y, 0});
    // Tested at once, so Enter can rely on `fits` for the cell shown. Without a fit, the
    // highlights of the previous cell are taken away.
    fits = s->IsShapeFited();
    if (!fits) {
        board->HideAllHover();
        board->RestoreBlockSprites();
    }
    return true;
}

void GameManager::HandleKeys() {
    eng::Input& in = scene().input();
    for (int k = 0; k < 3; ++k) {
        if (!in.KeyPressed(std::to_string(k + 1))) continue;
        Shape* s = k < static_cast<int>(m_TrayBlocks.size()) ? m_TrayBlocks[static_cast<std::size_t>(k)] : nullptr;
        bool busy = false;
        for (Shape* t : m_TrayBlocks)
            if (t && t->doingFit) busy = true;
        if (!s || s->placed || !s->appear || busy) continue;
        if (m_KeyHeld && m_SelectedBlock && m_SelectedBlock != s) MouseUp(true, false);  // the other one goes back
        if (m_DoingTutorial) TutorialHide();
        m_Selected = true;
        m_SelectedBlock = s;
        m_SelectedId = k + 1;
        m_SelectedPos = PointerWorld();
        m_KeyHeld = PlaceHeldByKeys(4, 4);
        if (!m_KeyHeld) MouseUp(true, false);
    }
    if (!m_KeyHeld) return;
    if (!m_Selected || !m_SelectedBlock) {
        EndKeyHold();
        return;
    }
    if (in.KeyPressed("r")) {
        if (!m_Rotating && m_RotateCount >= 1) StartRotateMode();
        if (m_Rotating) {
            m_SelectedBlock->Rotate();
            m_Game.Rotate(m_SelectedId - 1);
            if (GameRecorder* r = GameRecorder::Registered()) r->Rotate(m_SelectedId - 1);
            HideRotateAnim();
            PlaceHeldByKeys(m_KeyCol, m_KeyRow);
        }
    }
    const struct {
        const char* key;
        int dx, dy;
    } moves[] = {{"left", -1, 0}, {"right", 1, 0}, {"up", 0, 1}, {"down", 0, -1}};
    for (const auto& m : moves)
        if (in.KeyPressed(m.key)) {
            int c = m_KeyCol + m.dx, r = m_KeyRow + m.dy;
            int oc = m_KeyCol, orow = m_KeyRow;
            PlaceHeldByKeys(c, r);
            if (m_KeyCol != c || m_KeyRow != r) PlaceHeldByKeys(oc, orow);  // it would leave the board: stay
        }
    if (in.KeyPressed("enter") || in.KeyPressed("space")) {
        bool fit = fits.has_value();
        for (Shape* t : m_TrayBlocks)
            if (t && t->doingFit) return;  // a shape is still landing: try again later
        EndKeyHold();
        MouseUp(true, fit);
    }
}

void GameManager::OnFocus(bool focused) {
    // Moved but not fitting selects the put-back branch of MouseUp: a turn needs an unmoved shape
    // and a drop needs a fit. A shape held when the focus returns therefore goes back to its slot.
    if (focused) MouseUp(true, false);
}

void GameManager::MouseUp(bool moved, bool isFit) {
    for (Shape* s : m_TrayBlocks)
        if (s && s->doingFit) return;  // the next release is handled in its place
    if (!m_Selected || !m_SelectedBlock) return;
    m_KeyHeld = false;
    Shape* shape = m_SelectedBlock;
    if (m_Rotating && !moved) {
        shape->ForceDeselect(SlotPosition(m_SelectedId - 1));
        shape->Rotate();
        m_Game.Rotate(m_SelectedId - 1);
        if (GameRecorder* r = GameRecorder::Registered()) r->Rotate(m_SelectedId - 1);
        if (m_DoingTutorial) TutorialForceHideHand();
    } else if (isFit && fits) {
        if (m_ButtonRotate && m_ButtonRotate->selected) {
            m_ButtonRotate->OnDeselect();
            m_Rotating = false;
        }
        if (m_DoingTutorial) {
            Board::Instance()->SetColorForTiles(eng::Color{1, 1, 1, 1});
            Board::Instance()->EnableTiles();
            StartSequence("coNextTutorial", coNextTutorial());
        }
        TileList cells = *fits;
        if (GameRecorder* r = GameRecorder::Registered(); r && !cells.empty() && cells.front())
            r->Place(m_SelectedId - 1, cells.front()->X, cells.front()->Y);
        shape->FitToTheBoard(cells);
        Board::Instance()->HideAllSuggest();
    } else {
        if (m_DoingTutorial) TutorialShow(m_CurrentTutorial);
        shape->Deselected(SlotPosition(m_SelectedId - 1));
    }
    if (m_Rotating)
        ShowRotateAnim();
    else
        HideRotateAnim();
    Board::Instance()->HideAllHover();
    m_SelectedId = 0;
    m_Selected = false;
    m_SelectedBlock = nullptr;
}

// ---- rotation hints and rotate mode -------------------------------------------------------------

void GameManager::ShowRotateAnim() {
    for (std::size_t i = 0; i < m_RotateAnim.size(); ++i) {
        Shape* s = i < m_TrayBlocks.size() ? m_TrayBlocks[i] : nullptr;
        // Hint i belongs to tray shape i. This only switches hints on; those of placed shapes are
        // taken away by HideRotateAnim.
        if (s && !s->placed) SetActive(m_RotateAnim[i], true);
    }
}

void GameManager::HideRotateAnim() {
    for (eng::GameObject* o : m_RotateAnim) SetActive(o, false);
}

// A rotation the rules took from the stock: the last one hides the button's glow, its lit face and
// the count; the rotation used is stored and reported (not in a game on the side).
void GameManager::ShowRotationSpent() {
    if (m_KeepsRecords) {
        scene().prefs().SetInt(KeyString::KEY_ROTATE, m_Rotate);
        ReportQuest(rules::QuestKind::Rotate);
    }
    if (m_RotateCount == 0) {
        SetActive(m_RotateEffect, false);
        if (m_ButtonRotate) {
            SetActive(m_ButtonRotate->m_On, false);
            m_ButtonRotate->UpdateProgress(m_RotateProgress);
        }
        if (m_TextStarCount) m_TextStarCount->gameObject().SetActive(false);
    }
}

void GameManager::StartRotateMode() {
    if (GameRecorder* r = GameRecorder::Registered()) r->RotateMode();
    if (m_Game.StartRotateMode().empty()) return;  // none in stock, or already on
    ShowRotationSpent();
    SaveData();  // spent for good: a quit before the move does not give it back
    if (m_ButtonRotate) m_ButtonRotate->OnClick();
    ShowRotateAnim();
}

bool GameManager::RotateVideoBadgeShown() const {
    return m_ButtonRotate && m_ButtonRotate->m_ButtonVideo && m_ButtonRotate->m_ButtonVideo->ActiveSelf();
}

void GameManager::SetRotateBadge(bool shown) {
    if (m_ButtonRotate) SetActive(m_ButtonRotate->m_ButtonVideo, shown);
}

// ---- end of a move and of a game ------------------------------------------------------------------

bool GameManager::IsAllTrayPlaced() const {
    // Missing entries count as placed, and so does an empty tray.
    for (const Shape* s : m_TrayBlocks)
        if (s && !s->placed) return false;
    return true;
}

// True means that no shape left in the tray can be placed. An empty tray is dealt again and
// reported as false, except in the tutorial, where coNextTutorial deals the next one.
bool GameManager::CheckNoFit() {
    if (IsAllTrayPlaced()) {
        if (m_DoingTutorial) return false;
        GenerateTray();
        // The video offer shows only when no rotation is in stock and a video is ready.
        if (m_RotateCount != 0)
            SetRotateBadge(false);
        else
            SetRotateBadge(IsRewardVideoLoaded());
        return false;
    }
    bool any = false;
    for (Shape* s : m_TrayBlocks)
        if (s && s->IsFitable()) any = true;  // every shape is asked, so each refreshes its look
    return !any;
}

bool GameManager::EndOfTurn(bool noFit, float fadeWait) {
    Board* board = Board::Instance();
    if (noFit && board) {
        const rules::MoveEnd end = rules::DecideMoveEnd(m_State.tray, m_State.board.taken, m_State.enabled, m_RotateCount >= 1,
                                                        m_PlayOn, IsRewardVideoLoaded());
        switch (end.kind) {
            case rules::MoveEnd::Kind::Suggest: {
                TileList cells;
                for (rules::Cell c : end.cells)
                    if (Tile* t = board->GetTile(c.x, c.y)) cells.push_back(t);
                board->CreateSuggestBorder(cells);
                break;
            }
            case rules::MoveEnd::Kind::OfferContinue:
                ShowPopup(PopupName::PopupPlayOn);
                m_Playing = false;
                break;
            case rules::MoveEnd::Kind::GameOver:
                m_Playing = false;
                board->FadeOut(fadeWait);
                break;
        }
    }
    if (GameRecorder* r = GameRecorder::Registered()) r->MoveEnded();
    // Saved after every move, a suggestion included: a restart then neither loses the move nor
    // finds the stars it cleared on the board again.
    SaveData();
    return noFit;
}

void GameManager::OnPlayOn(bool playOn) {
    if (GameRecorder* r = GameRecorder::Registered()) r->Continue(playOn);
    if (playOn) {
        m_Playing = true;  // the screen takes input again at once; the rules clear after the wait
        StartSequence("coPlayOn", coPlayOn());
    } else {
        m_Game.Continue(false);
        m_Playing = false;
        if (Board* board = Board::Instance()) board->FadeOut(0);
    }
}

eng::Sequence GameManager::coPlayOn() {
    co_await eng::WaitSeconds(Board::Instance()->waitLose);
    Board* board = Board::Instance();
    // The rules take the continue from the offer (rules::Game::Continue): the middle, and column 1
    // beside it when a shape then fits, cleared with their stars; a new tray; or, when still
    // nothing fits, the move's end (a suggestion, or the fade and the result). Saved either way.
    const bool wasPlaying = m_Playing;
    m_Playing = false;
    m_Game.SetRandom(scene().random());
    const rules::Events ev = m_Game.Continue(true, IsRewardVideoLoaded());
    if (ev.empty()) {
        m_Playing = wasPlaying;
        co_return;
    }
    using K = rules::Event::Kind;
    bool dealt = false;
    const rules::Event* end = nullptr;
    for (const rules::Event& e : ev) {
        if (e.kind == K::MiddleCleared)
            for (rules::Cell c : e.cells) board->ClearCellWithEffect(c.x, c.y);
        if (e.kind == K::TrayDealt) dealt = true;
        if (e.kind == K::Suggested || e.kind == K::ContinueOffered || e.kind == K::GameOver) end = &e;
    }
    ShowStars(ev, true);
    if (dealt) {
        MakeTray();
    } else {
        for (Shape* s : m_TrayBlocks)
            if (s) s->IsFitable();  // the wider hole may let more shapes fit: refresh their look
    }
    ShowMoveEnd(end, 0);
}

void GameManager::ShowResult() {
    if (GameRecorder* r = GameRecorder::Registered()) r->GameOver();
    eng::Prefs& prefs = scene().prefs();
    if (!m_KeepsRecords) {
        prefs.SetString(m_SaveKey, "");
        if (m_OnSideGameOver) m_OnSideGameOver(m_Score);
        return;
    }
    StatsKeeper::NoteGameFinished(m_Score);
    prefs.SetString(KeyString::KEY_SAVE_GAME, "");
    if (m_IsNewBest) {
        bool showRate = prefs.GetInt(KeyString::KEY_RATE_US, 0) == 0 && m_HighScore > 700;
        PlaySfx(SoundName::NewBest);
        ShowPopup(PopupName::PopupNewBest);
        StartSequence("coShowResult", coShowResult(showRate));
        SubmitScore(m_HighScore);
    } else {
        ShowPopup(PopupName::PopupResult);
        ShowInterstitial();
    }
}

eng::Sequence GameManager::coShowResult(bool showRate) {
    co_await eng::WaitSeconds(3.f);
    HidePopup(PopupName::PopupNewBest);
    // The rating popup takes the place of the result and its interstitial, so only one of the two
    // paths is shown.
    if (showRate) {
        ShowPopup(PopupName::PopupRateUs);
    } else {
        ShowPopup(PopupName::PopupResult);
        ShowInterstitial();
    }
}

void GameManager::Reset() {
    ClearGame();
    GenerateTray();
    StatsKeeper::NoteGameStarted();
    if (GameRecorder* r = GameRecorder::Registered()) r->BeginGame();
}

void GameManager::ClearGame() {
    ++m_GameNumber;
    StopSequence("coPlayOn");
    Board::Instance()->Reset();
    ClearTray();
    for (rules::TraySlot& t : m_State.tray) t = rules::TraySlot{};
    m_Score = 0;
    m_SelectedId = 0;
    m_Selected = false;
    m_SelectedBlock = nullptr;
    m_Rotating = false;
    // A rotate button left pressed would swallow the next rotation's press uncounted.
    if (m_ButtonRotate && m_ButtonRotate->selected) m_ButtonRotate->OnDeselect();
    m_RotateCount = 0;
    m_RotateProgress = 0;
    if (m_ButtonRotate) m_ButtonRotate->ResetProgress();
    SetRotateBadge(false);
    if (m_TextStarCount) {
        m_TextStarCount->SetScore(0);
        m_TextStarCount->gameObject().SetActive(false);
    }
    if (m_LabelScoreIngame) m_LabelScoreIngame->Reset();
    SetActive(m_TextNewBest, false);
    m_IsNewBest = false;
    m_Playing = true;
    m_PlayOn = false;
    HideRotateAnim();
}

void GameManager::UseMagicBlock() {
    if (!m_CurrentMagicBlock) return;
    if (GameRecorder* r = GameRecorder::Registered()) {
        const auto at = std::find(m_TrayBlocks.begin(), m_TrayBlocks.end(), m_CurrentMagicBlock);
        if (at != m_TrayBlocks.end()) r->Magic(static_cast<int>(at - m_TrayBlocks.begin()));
    }
    m_SelectedBlock = nullptr;
    m_Game.UseMagic(SlotOf(m_CurrentMagicBlock));
    m_CurrentMagicBlock->ActiveMagicBlock();
    m_CurrentMagicBlock = nullptr;
    for (Shape* s : m_TrayBlocks)
        if (s) s->IsFitable();
}

// ---- the tray ---------------------------------------------------------------------------------------

eng::Vec3 GameManager::SlotPosition(int k) const {
    // A missing slot gives the world origin instead of an error.
    if (k < 0 || k >= static_cast<int>(m_TraySlots.size()) || !m_TraySlots[static_cast<std::size_t>(k)]) return {};
    return m_TraySlots[static_cast<std::size_t>(k)]->transform().Position();
}

void GameManager::ClearTray() {
    m_KeyHeld = false;
    for (Shape* s : m_TrayBlocks)
        if (s) s->gameObject().Destroy();  // gone at the end of the frame; callers may still finish
    m_TrayBlocks.clear();
    if (m_SelectedBlock && std::find(m_TrayBlocks.begin(), m_TrayBlocks.end(), m_SelectedBlock) == m_TrayBlocks.end()) {
        m_SelectedBlock = nullptr;
        m_Selected = false;
        m_SelectedId = 0;
    }
    m_CurrentMagicBlock = nullptr;
}

eng::GameObject* GameManager::MakeShape(const eng::Prefab& prefab) {
    if (!prefab) return nullptr;
    eng::GameObject* obj = prefab(scene());
    if (!obj) return nullptr;
    if (Shape* shape = obj->GetComponent<Shape>()) shape->m_Host = &m_ShapeHost;
    eng::Vec3 spawn = m_SpawnSlot ? m_SpawnSlot->transform().Position() : eng::Vec3{};
    obj->transform().SetPosition(spawn);
    obj->transform().SetLocalScale({m_TrayScale, m_TrayScale, 1});
    return obj;
}

int GameManager::DealableCount(int score) const {
    return rules::DealableCount(score, static_cast<int>(m_ShapePrefabs.size()));
}

std::vector<int> GameManager::QuestCandidates(int score) {
    SyncQuestShapes();
    return m_Game.QuestCandidates(score);
}

const eng::Prefab* GameManager::PrefabOf(int id) const {
    const std::size_t entry = static_cast<std::size_t>(id >= 100 ? id - 100 : id);
    const std::vector<eng::Prefab>& list = id >= 100 ? m_QuestShapePrefabs : m_ShapePrefabs;
    return id >= 0 && entry < list.size() && list[entry] ? &list[entry] : nullptr;
}

int GameManager::SlotOf(const Shape* s) const {
    for (std::size_t k = 0; k < m_TrayBlocks.size() && k < 3; ++k)
        if (s && m_TrayBlocks[k] == s) return static_cast<int>(k);
    return -1;
}

void GameManager::SyncQuestShapes() {
    const eng::Prefs& prefs = scene().prefs();
    for (const rules::QuestDef& d : rules::QuestCatalogue())
        m_State.questShapeOn[static_cast<std::size_t>(d.id)] =
            prefs.GetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, d.id), 0) == 1;
}

// The rules deal (rules::Game::Deal, from the scene's random source); the screen makes the shapes.
void GameManager::GenerateTray() {
    m_Game.SetRandom(scene().random());
    SyncQuestShapes();
    m_Game.Deal();
    MakeTray();
}

void GameManager::MakeTray() {
    ClearTray();
    bool made = true;
    for (int a = 0; a < 3; ++a) {
        rules::TraySlot& slot = m_State.tray[static_cast<std::size_t>(a)];
        const eng::Prefab* prefab = made && !slot.empty && a < static_cast<int>(m_TraySlots.size()) ? PrefabOf(slot.piece.id) : nullptr;
        eng::GameObject* obj = prefab ? MakeShape(*prefab) : nullptr;
        Shape* shape = obj ? obj->GetComponent<Shape>() : nullptr;
        if (!shape) {
            if (obj) obj->Destroy();
            made = false;  // as many slots as the screen could make, in order
            slot = rules::TraySlot{};
            continue;
        }
        trayIds[static_cast<std::size_t>(a)] = slot.piece.id;
        m_TrayBlocks.push_back(shape);
        shape->Appear(SlotPosition(a));
    }
}

void GameManager::GenerateTrayTutorial(int id) {
    ClearTray();
    if (id < 0 || id > 3) return;
    std::size_t t = static_cast<std::size_t>(rules::TutorialStep(id).templateId);
    for (rules::TraySlot& slot : m_State.tray) slot = rules::TraySlot{};
    if (t >= m_ShapePrefabs.size()) return;
    m_State.tray[1] = rules::TraySlot{false, rules::MakePiece(static_cast<int>(t))};
    trayIds[1] = static_cast<int>(t);
    for (int k = 0; k < 3; ++k) {
        eng::GameObject* obj = MakeShape(m_ShapePrefabs[t]);
        Shape* shape = obj ? obj->GetComponent<Shape>() : nullptr;
        if (!shape) continue;
        m_TrayBlocks.push_back(shape);
        if (k == 1) {
            shape->Appear(SlotPosition(1));
        } else {
            shape->placed = true;
            shape->appear = true;
            obj->SetActive(false);  // parked at the spawn point, which a wide window shows
        }
    }
}

void GameManager::AddToShapePrefabs(const std::vector<eng::Prefab>& prefabs) {
    // Adding at the end keeps earlier positions, and with them the ids in saved games.
    // DealableCount holds back the end of the list, so a longer list also changes which shapes
    // wait for a higher score.
    m_ShapePrefabs.insert(m_ShapePrefabs.end(), prefabs.begin(), prefabs.end());
}

// ---- tutorial steps -------------------------------------------------------------------------------

eng::Sequence GameManager::coNextTutorial() {
    TutorialDestroyBorder();
    co_await eng::WaitSeconds(2.f);
    // The rules go on to the next step, or finish the tutorial and deal the first tray.
    m_Game.SetRandom(scene().random());
    SyncQuestShapes();
    const rules::Events ev = m_Game.NextTutorialStep();
    if (ev.empty()) co_return;  // not in the tutorial any more
    if (!m_DoingTutorial) {
        scene().prefs().SetInt(KeyString::KEY_TUTORIAL, 4);
        TutorialHide();
        SetActive(m_ButtonPause, true);
        MakeTray();
        StatsKeeper::NoteGameStarted();
        if (GameRecorder* r = GameRecorder::Registered()) r->BeginGame();
    } else {
        ShowTutorialStep();
    }
}

void GameManager::ShowTutorialStep() {
    Board::Instance()->SetupTutorial(m_CurrentTutorial);
    GenerateTrayTutorial(m_CurrentTutorial);
    TutorialShow(m_CurrentTutorial);
}

void GameManager::HideHand() { StartSequence("coHideHand", coHideHand()); }

eng::Sequence GameManager::coHideHand() {
    co_await eng::WaitSeconds(5.f);
    if (m_Tutorial && m_Tutorial->m_Hand) m_Tutorial->m_Hand->SetActive(false);
}

void GameManager::TutorialShow(int id) {
    if (m_Tutorial) m_Tutorial->Show(id);
}
void GameManager::TutorialHide() {
    if (m_Tutorial) m_Tutorial->Hide();
}
void GameManager::TutorialForceHideHand() {
    if (m_Tutorial) m_Tutorial->ForceHideHand();
}
void GameManager::TutorialSetHandPosition(eng::Vec3 p) {
    if (m_Tutorial) m_Tutorial->SetHandPosition(p);
}
void GameManager::TutorialDestroyBorder() {
    if (m_Tutorial) m_Tutorial->DestroyBorder();
}

// ---- saved game --------------------------------------------------------------------------------------
//
// The record is written after every move and cleared once the game is over. A stored text that
// does not decode or does not fit this board and these templates is moved aside under
// "key_save_game_corrupt" (nothing is thrown away), one line goes to the log, and a fresh game
// starts; every other key stays as it was.

namespace {
constexpr const char* kCorruptSuffix = "_corrupt";

// Clockwise quarter turns a shape has been given (each turn takes 90° off its rotation).
int QuarterTurns(const Shape& s) {
    // Rounding absorbs small errors in the angle: -90 gives 1 turn and -450 gives 5.
    const long t = std::lround(-s.transform().LocalRotation() / 90.f);
    // C++ keeps the sign in a remainder, so 4 is added before the second one: +90 degrees is -1
    // and becomes 3 clockwise turns.
    return static_cast<int>(((t % 4) + 4) % 4);
}
}  // namespace

void GameManager::SaveData() {
    eng::Prefs& prefs = scene().prefs();
    if (!m_Playing) {
        prefs.SetString(m_SaveKey, "");
        return;
    }
    // A shape still landing is on the board and in the tray at once; the end of its move saves.
    for (const Shape* s : m_TrayBlocks)
        if (s && s->doingFit) return;
    // The tray as the screen has it (the same as the rules' but for a tray set up by hand).
    SyncTray();
    // Written (write, rename) at the end of this frame; synced to the disk every few seconds.
    prefs.SetString(m_SaveKey, rules::SaveText(m_State));
}

void GameManager::FillPosition(rules::GameState& s) const {
    for (std::size_t i = 0; i < 3; ++i) {
        const Shape* shape = i < m_TrayBlocks.size() ? m_TrayBlocks[i] : nullptr;
        rules::TraySlot& slot = s.tray[i];
        slot = rules::TraySlot{};
        if (!shape || shape->placed) continue;
        slot.empty = false;
        rules::Piece& p = slot.piece;
        p.id = trayIds[i];
        p.turns = QuarterTurns(*shape);
        p.magic = shape->m_Value == 999;
        p.colour = p.magic ? 1 : shape->m_Value;
        for (const ShapeBlock* b : shape->m_Blocks)
            if (b) p.blocks.push_back({b->X, b->Y, b->value > 9 && b->value != 999});
        if (p.blocks.empty()) {  // blocks not collected yet: the template's, as turned
            const int turns = p.turns;
            p.blocks = rules::MakePiece(p.id).blocks;
            p.turns = 0;
            for (int k = 0; k < turns; ++k) p.TurnClockwise();
        }
    }
}

std::string GameManager::SaveText() const {
    rules::GameState s = m_State;
    s.playing = true;  // the position stands even once the game is over
    return rules::SaveText(s);
}

void GameManager::LoadData() {
    eng::Prefs& prefs = scene().prefs();
    const std::string text = prefs.GetString(m_SaveKey, "");
    if (text.empty()) {
        if (m_KeepsRecords && prefs.GetInt(KeyString::KEY_FIRST_TIME, 0) == 0) prefs.SetInt(KeyString::KEY_FIRST_TIME, 1);
        return;
    }
    Board* board = Board::Instance();
    HandToBoard(*board);
    board->Init();
    auto idOk = [this](int t) { return PrefabOf(t) != nullptr; };
    std::string why;
    if (board->m_BoardWidth != rules::kBoardWidth || board->m_BoardHeight != rules::kBoardHeight) why = "board size";
    if (!why.empty() || !rules::LoadSave(text, m_State, &why, idOk)) {
        // The normal game's is kept under "key_save_game_corrupt", a side game's beside its own key.
        const std::string aside = m_SaveKey + kCorruptSuffix;
        eng::Log::Infof("saved game not restored ({}); kept under {}, a new game starts", why, aside);
        prefs.SetString(aside, text);
        prefs.SetString(m_SaveKey, "");
        GenerateTray();
        return;
    }

    for (int x = 0; x < rules::kBoardWidth; ++x)
        for (int y = 0; y < rules::kBoardHeight; ++y)
            if (m_State.board.Taken(x, y)) board->ShowTileBlock(x, y, m_State.board.Colour(x, y) + (m_State.board.Star(x, y) ? 10 : 0));

    ClearTray();
    for (std::size_t i = 0; i < 3; ++i) {
        const rules::TraySlot& slot = m_State.tray[i];
        const int t = slot.empty ? -1 : slot.piece.id;
        const eng::Prefab& prefab = t == -1 ? m_ShapePrefabs[0] : t >= 100 ? m_QuestShapePrefabs[static_cast<std::size_t>(t % 100)] : m_ShapePrefabs[static_cast<std::size_t>(t)];
        eng::GameObject* obj = MakeShape(prefab);
        Shape* shape = obj ? obj->GetComponent<Shape>() : nullptr;
        if (!shape) {
            if (obj) obj->Destroy();
            ClearTray();
            GenerateTray();  // a template that makes no shape: deal afresh rather than lose a slot
            break;
        }
        m_TrayBlocks.push_back(shape);
        if (t == -1) {
            shape->placed = true;
            shape->appear = true;
            continue;
        }
        for (int k = 0; k < slot.piece.turns; ++k) shape->Rotate();
        if (slot.piece.magic) shape->ActiveMagicBlock();
        shape->Appear(SlotPosition(static_cast<int>(i)));
        trayIds[i] = t;
    }

    // The meter, the score and the flags came back with the rules' state.
    if (m_LabelScoreIngame) m_LabelScoreIngame->ForceSet();
    if (m_ButtonRotate) m_ButtonRotate->UpdateProgress(m_RotateProgress);
    if (m_TextStarCount) m_TextStarCount->SetScore(m_RotateCount);
    RefreshRotateLook();  // rotations in stock light the button, as when they were earned

    // Checked like a finished move: a full tray is dealt afresh; a tray with no place left gets
    // the end-of-move decision (suggestion, continue or fade) instead of a game that cannot end.
    bool noFit = CheckNoFit();
    if (m_TrayBlocks.empty()) noFit = true;  // not even a single block could be dealt
    if (noFit) EndOfTurn(true, 0.f);

    if (m_KeepsRecords && prefs.GetInt(KeyString::KEY_FIRST_TIME, 0) == 0) prefs.SetInt(KeyString::KEY_FIRST_TIME, 1);
}

// ---- score, stars and rotations -----------------------------------------------------------------------

void GameManager::ShowPoints(int scoreAfter, Shown& shown) {
    if (m_LabelScoreIngame) m_LabelScoreIngame->Append();
    if (!m_KeepsRecords || scoreAfter <= shown.high) return;
    if (!shown.newBest) {
        SetActive(m_TextNewBest, true);
        shown.newBest = true;
        if (!m_DoingTutorial) {
            PlaySfx(SoundName::NewBestIngame);
            scene().pool().Spawn("EffectNewBest", {0, 0, 0});
        }
    }
    shown.high = scoreAfter;
    scene().prefs().SetInt(KeyString::KEY_HIGH_SCORE, m_HighScore);
    ReportQuest(rules::QuestKind::Point);
}

void GameManager::ShowStars(const rules::Events& ev, bool reportQuest) {
    for (const rules::Event& e : ev) {
        if (e.kind == rules::Event::Kind::StarWon && m_KeepsRecords) {
            scene().prefs().SetInt(KeyString::KEY_STAR_COLLECT, m_Star);
            if (reportQuest) ReportQuest(rules::QuestKind::Star);
        }
        if (e.kind == rules::Event::Kind::RotationEarned) PlaySfx(SoundName::GetRotate);
    }
}

void GameManager::AddScore(int add) {
    Shown shown = ShownNow();
    m_Game.AwardPoints(add);
    ShowPoints(m_Score, shown);
}

void GameManager::AddStar(bool reportQuest) {
    CountStar(reportQuest);
    StarLanded();
}

void GameManager::CountStar(bool reportQuest) {
    ShowStars(m_Game.AwardStar(reportQuest), reportQuest);
    // In the same save as the move that won it (a later frame's save when no move is under way).
    if (reportQuest && m_Playing) SaveData();
}

// ---- a move on the rules, and its pictures ------------------------------------------------------------
//
// The rules place the shape when its blocks are down (the drop only took its cells for the
// glide), clear the full lines, count the points and stars, deal and decide the move's end; the
// screen then shows it in this order: the blocks, the placement's points, the bursts and the
// stars they free, the lines' points (the readout counts up twice, as two steps), the clear's
// sound and pop-up, the new tray or the shapes' fit looks, and the outline, the continue's popup
// or the fade. Then the move is saved.

void GameManager::OnShapeLanded(Shape& shape, const TileList& cells) {
    if (cells.empty() || !cells.front()) return;
    const int slot = SlotOf(&shape);
    const bool magic = shape.m_Value == 999;
    if (!magic)
        for (const Tile* t : cells)
            if (t) m_State.board.Clear(t->X, t->Y);  // taken for the glide; the rules place it now
    // A tray shape made by hand (not dealt) is put into the state as it stands.
    if (slot >= 0) {
        const rules::TraySlot& now = m_State.tray[static_cast<std::size_t>(slot)];
        std::vector<rules::Cell> want;
        for (const Tile* t : cells)
            if (t) want.push_back({t->X, t->Y});
        if (now.empty || now.piece.CellsAt(want.front().x, want.front().y) != want || now.piece.magic != magic) {
            rules::GameState s = m_State;
            const bool placed = shape.placed;
            shape.placed = false;
            FillPosition(s);
            shape.placed = placed;
            m_State.tray[static_cast<std::size_t>(slot)] = s.tray[static_cast<std::size_t>(slot)];
        }
    }
    const Shown shown = ShownNow();
    m_Game.SetRandom(scene().random());
    // Dealing follows the tray's last shape only: then the reward shapes switched on are read.
    bool last = true;
    for (int k = 0; k < 3; ++k)
        if (k != slot && !m_State.tray[static_cast<std::size_t>(k)].empty) last = false;
    if (last) SyncQuestShapes();
    const rules::Events ev = m_Game.Place(slot, cells.front()->X, cells.front()->Y, IsRewardVideoLoaded());
    if (ev.empty()) {
        eng::Log::Infof("a shape landed where the rules do not place it (slot {})", slot);
        if (!magic)
            for (std::size_t i = 0; i < cells.size() && i < shape.m_Blocks.size(); ++i)
                if (cells[i] && shape.m_Blocks[i]) Board::Instance()->ShowTileBlock(cells[i]->X, cells[i]->Y, shape.m_Blocks[i]->value);
        return;
    }
    ShowMove(ev, shape.m_Value, shown, &shape, cells);
}

void GameManager::EndMove(int value) {
    const Shown shown = ShownNow();
    m_Game.SetRandom(scene().random());
    SyncQuestShapes();
    ShowMove(m_Game.EndMove(IsRewardVideoLoaded()), value, shown, nullptr, {});
}

void GameManager::ShowMove(const rules::Events& ev, int value, Shown shown, const Shape* dropped, const TileList& cells) {
    using K = rules::Event::Kind;
    Board* board = Board::Instance();
    const rules::Event* cleared = nullptr;
    const rules::Event* end = nullptr;
    int blockPoints = 0, linePoints = 0;
    bool dealt = false;
    for (const rules::Event& e : ev) {
        if (e.kind == K::LinesCleared) cleared = &e;
        if (e.kind == K::ScoreAdded) (cleared || !dropped ? linePoints : blockPoints) += e.value;
        if (e.kind == K::TrayDealt) dealt = true;
        if (e.kind == K::Suggested || e.kind == K::ContinueOffered || e.kind == K::GameOver) end = &e;
    }
    const int scoreBefore = m_Score - blockPoints - linePoints;
    if (dropped && dropped->m_Value == 999) {
        // The magic block: what it covers bursts in its own colour, its stars fly.
        for (Tile* t : cells) {
            if (!t || t->Value == 0) continue;
            if (t->Block) {
                scene().pool().Spawn("EffectBreak" + std::to_string(t->Value), {t->Position.x, t->Position.y, 0});
                if (t->Block->IsStarShown()) {
                    const eng::Vec3 at = t->Block->m_Star ? t->Block->m_Star->transform().Position()
                                                          : eng::Vec3{t->Position.x, t->Position.y, 0};
                    scene().pool().Spawn("StarCollect", at);
                }
                t->Block->HideBlock();
            }
            board->SetTileValue(t->X, t->Y, 0);
        }
    } else if (dropped) {
        for (std::size_t i = 0; i < cells.size() && i < dropped->m_Blocks.size(); ++i)
            if (cells[i] && dropped->m_Blocks[i]) board->ShowTileBlock(cells[i]->X, cells[i]->Y, dropped->m_Blocks[i]->value);
    }
    if (dropped) ShowPoints(scoreBefore + blockPoints, shown);
    const int lines = cleared ? cleared->value : 0;
    board->ShowLinesCleared(cleared ? cleared->cells : std::vector<rules::Cell>{}, value);
    ShowStars(ev, true);
    StatsKeeper::NoteLinesCleared(lines);
    ShowPoints(m_Score, shown);
    if (linePoints > 0) board->ShowClearScore(linePoints, lines);
    if (dealt) {
        MakeTray();
        SetRotateBadge(m_RotateCount == 0 && IsRewardVideoLoaded());
    } else if (!IsAllTrayPlaced()) {
        for (Shape* s : m_TrayBlocks)
            if (s) s->IsFitable();  // every shape is asked, so each refreshes its look
    }
    ShowMoveEnd(end, board->waitLose);
}

void GameManager::ShowMoveEnd(const rules::Event* end, float fadeWait) {
    using K = rules::Event::Kind;
    Board* board = Board::Instance();
    if (end && end->kind == K::Suggested) {
        TileList outline;
        for (rules::Cell c : end->cells)
            if (Tile* t = board->GetTile(c.x, c.y)) outline.push_back(t);
        board->CreateSuggestBorder(outline);
    } else if (end && end->kind == K::ContinueOffered) {
        ShowPopup(PopupName::PopupPlayOn);
    } else if (end && end->kind == K::GameOver) {
        board->FadeOut(fadeWait);
    }
    if (GameRecorder* r = GameRecorder::Registered()) r->MoveEnded();
    // Saved after every move, a suggestion included: a restart then neither loses the move nor
    // finds the stars it cleared on the board again.
    SaveData();
}

void GameManager::StarLanded() { ShowMeter(m_RotateProgress, m_RotateCount); }

void GameManager::ShowMeter(int progress, int count) {
    if (m_ButtonRotate) scene().pool().Spawn("EffectStar", m_ButtonRotate->transform().Position());
    if (progress == 1 && m_ButtonRotate) m_ButtonRotate->ResetProgress();
    // The sixth star leaves the meter full until the next one empties it.
    const int shown = progress == 0 && count > 0 ? 6 : progress;
    if (m_ButtonRotate) m_ButtonRotate->UpdateProgress(shown);
    if (m_TextStarCount) m_TextStarCount->SetScore(count);
    RefreshRotateLook(count);
}

void GameManager::RefreshRotateLook() { RefreshRotateLook(m_RotateCount); }

void GameManager::RefreshRotateLook(int count) {
    bool any = count >= 1;
    SetActive(m_RotateEffect, any);
    if (m_ButtonRotate) {
        SetActive(m_ButtonRotate->m_On, any);
        if (any) SetActive(m_ButtonRotate->m_ButtonVideo, false);
    }
    if (m_TextStarCount) m_TextStarCount->gameObject().SetActive(any);
}

void GameManager::ShowRotateCount() {
    if (m_TextStarCount) m_TextStarCount->SetScore(m_RotateCount);
}

void GameManager::OnRotateReward() {
    if (GameRecorder* r = GameRecorder::Registered()) r->RotateReward();
    int progress = m_RotateProgress, count = m_RotateCount;
    const rules::Events ev = m_Game.RotateReward();
    ShowStars(ev, false);
    // Each of the six stars shows on the meter as it stood after it.
    for (const rules::Event& e : ev) {
        if (e.kind != rules::Event::Kind::StarWon) continue;
        if (++progress == 6) progress = 0, ++count;
        ShowMeter(progress, count);
    }
    ShowRotationSpent();
    if (m_ButtonRotate) m_ButtonRotate->OnClick();
    ShowRotateAnim();
    if (m_Playing) SaveData();
}

// ---- calls into other subsystems ----------------------------------------------------------------------

void GameManager::PlaySfx(SoundName s) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundFx(s);
}

void GameManager::ShowPopup(PopupName p) { m_Popups->Show(p); }

void GameManager::HidePopup(PopupName p) { m_Popups->Hide(p); }

bool GameManager::IsPopupOpen() const { return m_Popups->AnyOpen(); }

bool GameManager::IsRewardVideoLoaded() const {
    AdController* ads = AdController::Registered();
    // Without an ad controller the answer is false, which keeps the video badge hidden.
    return ads && ads->IsRewardVideoLoaded();
}

void GameManager::ShowRewardVideo(RewardVideoType type) {
    if (AdController* ads = AdController::Registered()) ads->ShowRewardVideo(type);
}

void GameManager::ShowInterstitial() {
    if (AdController* ads = AdController::Registered()) ads->ShowInterstitial();
}

void GameManager::ReportQuest(rules::QuestKind kind) {
    if (m_OnQuestCounter) m_OnQuestCounter(kind);
}

void GameManager::SubmitScore(int score) {
    if (Leaderboard* lb = Leaderboard::Instance()) lb->OnSubmitScore(score);
}

}  // namespace qm
