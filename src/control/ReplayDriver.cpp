/*
 * Replays the commands as a state machine that BeforeFrame advances at most one step per frame.
 * Wait holds a command until it is due and the game can take it, then Act either completes it at
 * once or starts a chain: Pressed, Lifting, Released and Landing for a placement, Continuing or
 * Ending for the other two. m_Next moves on only when a command is finished, so it also supplies
 * the line number for error messages. A message in m_Error stops all further steps.
 */
#include "control/ReplayDriver.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/Board.h"
#include "engine/Camera.h"
#include "game/GameManager.h"
#include "game/GameRecorder.h"
#include "rules/KeyString.h"
#include "scene/GameApp.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"
#include "game/PopupName.h"
#include "ui/UIManager.h"

namespace qm {

namespace {
using Kind = replay::Command::Kind;
// Game seconds a step may wait for the play screen before the replay gives up on that line.
constexpr double kPatience = 30.0;
// Game seconds the continue's clearing takes before its result is checked.
constexpr double kContinueSeconds = 1.5;
}  // namespace

ReplayDriver::ReplayDriver(GameApp& app, replay::Recording recording, std::string name)
    : m_App(app), m_Rec(std::move(recording)), m_Name(std::move(name)) {
    // Elapsed counts from this moment, so the commands' recorded times are measured from the
    // driver's construction.
    m_Start = app.scene().clock().UnscaledTime();
    m_StepSince = m_Start;
}

// The tutorial and saved-game keys are written after the header's prefs are copied, so they win
// over recorded values of the same keys. Prefs that are not a JSON object count as empty.
nlohmann::json ReplayDriver::StartPrefs(const replay::Header& h) {
    nlohmann::json prefs = h.prefs.is_object() ? h.prefs : nlohmann::json::object();
    prefs[KeyString::KEY_TUTORIAL] = 4;
    prefs[KeyString::KEY_SAVE_GAME] = h.start;
    return prefs;
}

void ReplayDriver::SeedScene(GameApp& app, const replay::Header& h) {
    app.scene().random().Seed(h.seed);
    // A recorded generator state is set after seeding, because seeding afterwards would discard
    // it.
    if (h.hasRandom) app.scene().random().SetState(h.random);
}

double ReplayDriver::Elapsed() const { return m_App.scene().clock().UnscaledTime() - m_Start; }

int ReplayDriver::Score() const {
    GameManager* gm = GameManager::Registered();
    return gm ? gm->m_Score : 0;
}

// Returns false so that a check can end with `return Fail(...)`. The line is given as 0 once no
// command is left.
bool ReplayDriver::Fail(const std::string& what) {
    const int line = m_Next < m_Rec.commands.size() ? m_Rec.commands[m_Next].line : 0;
    m_Error = fmt::format("{} line {}: {}", m_Name, line, what);
    return false;
}

// Null stands for no play screen, a slot out of range or an empty slot alike.
Shape* ReplayDriver::SlotShape(int slot) const {
    GameManager* gm = GameManager::Registered();
    if (!gm || slot < 0 || slot >= static_cast<int>(gm->m_TrayBlocks.size())) return nullptr;
    return gm->m_TrayBlocks[static_cast<std::size_t>(slot)];
}

// The tray is still: every shape left has arrived, none is held or landing.
bool ReplayDriver::Ready() const {
    GameManager* gm = GameManager::Registered();
    if (!gm || gm->m_Selected) return false;
    // A shape that is neither placed nor marked `appear` is still on its way in, and `doingFit`
    // marks one still landing. Empty slots and placed shapes at rest do not hold the replay up.
    for (const Shape* s : gm->m_TrayBlocks)
        if (s && ((!s->placed && !s->appear) || s->doingFit)) return false;
    return true;
}

// Takes world coordinates and queues the event in screen pixels. Without a main camera nothing is
// queued.
void ReplayDriver::Pointer(int kind, float worldX, float worldY) {
    eng::Camera* cam = m_App.scene().MainCamera();
    if (!cam) return;
    const eng::Vec2 p = cam->WorldToScreenPoint({worldX, worldY, 0});
    plat::InputEvent e;
    e.kind = static_cast<plat::InputEvent::Kind>(kind);
    e.x = p.x;
    e.y = p.y;
    m_App.Queue(e);
}

// A command with no recorded result passes unchecked. Call this before m_Next is advanced, or the
// failure would name the wrong line.
bool ReplayDriver::Check(const replay::Command& c) {
    if (!c.after) return true;
    const std::string d = replay::Difference(GameRecorder::SceneAfter(), *c.after);
    return d.empty() || Fail(fmt::format("after {} {}", replay::Describe(c), d));
}

// Each kind's preconditions are tested before the game is touched, so a mismatch is reported by
// its cause. Place, Continue and End only begin here; BeforeFrame finishes them in later frames.
void ReplayDriver::Act(const replay::Command& c) {
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    if (!gm || !board) {
        Fail("the play screen is not there");
        return;
    }
    const std::string what = replay::Describe(c);
    auto next = [this] {
        ++m_Next;
        m_Step = Step::Wait;
        m_StepSince = Elapsed();
    };
    switch (c.kind) {
        case Kind::Place: {
            Shape* s = SlotShape(c.slot);
            if (!s || s->placed || s->m_Blocks.empty() || !s->m_Blocks.front()) {
                Fail(what + ": the slot holds no shape (it was placed)");
                return;
            }
            const ShapeBlock* first = s->m_Blocks.front();
            for (const ShapeBlock* b : s->m_Blocks) {
                if (!b) continue;
                // The command's cell is where the shape's first block goes, and the others keep
                // their offset from it. For column 3, row 4, with the first block at (1, 0), a
                // block at (2, 1) is tested against tile (4, 5).
                const Tile* t = board->GetTile(c.col + b->X - first->X, c.row + b->Y - first->Y);
                // Every covered tile must exist and be enabled. A shape whose m_Value is 999 skips
                // only the test for an empty tile.
                if (!t || !t->Enable || (s->m_Value != 999 && t->Value != 0)) {
                    Fail(what + " does not fit the board");
                    return;
                }
            }
            const Tile* cell = board->GetTile(c.col, c.row);
            // The drag ends where the pointer has to be for the shape to cover the cell. The point
            // is kept in members because the move and the release are queued in later frames.
            const eng::Vec3 target = s->PointerOverCell({cell->Position.x, cell->Position.y, 0});
            m_TargetX = target.x;
            m_TargetY = target.y;
            m_Shape = s;
            const eng::Vec3 at = gm->SlotPosition(c.slot);
            Pointer(static_cast<int>(plat::InputEvent::Kind::PointerDown), at.x, at.y);
            m_Step = Step::Pressed;
            m_StepSince = Elapsed();
            return;
        }
        case Kind::RotateMode:
            if (gm->m_Rotating) {
                Fail(what + ": rotate mode is already on");
                return;
            }
            if (gm->m_RotateCount < 1) {
                Fail(what + " needs a rotation in stock, there is none");
                return;
            }
            gm->StartRotateMode();
            next();
            return;
        case Kind::Rotate: {
            Shape* s = SlotShape(c.slot);
            if (!s || s->placed) {
                Fail(what + ": the slot holds no shape (it was placed)");
                return;
            }
            if (!gm->m_Rotating) {
                Fail(what + " outside rotate mode");
                return;
            }
            s->Rotate();
            next();
            return;
        }
        case Kind::Magic: {
            Shape* s = SlotShape(c.slot);
            if (!s || s->placed) {
                Fail(what + ": the slot holds no shape (it was placed)");
                return;
            }
            // UseMagicBlock takes no argument, so the shape has to be set here first.
            gm->m_CurrentMagicBlock = s;
            gm->UseMagicBlock();
            next();
            return;
        }
        case Kind::RotateReward:
            gm->OnRotateReward();
            next();
            return;
        case Kind::Continue:
            if (UIManager* ui = UIManager::Registered()) ui->HidePopup(PopupName::PopupPlayOn);
            gm->OnPlayOn(c.accepted);
            m_Step = Step::Continuing;
            m_StepSince = Elapsed();
            return;
        case Kind::QuestShape:
            m_App.prefs().SetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, c.quest), c.on ? 1 : 0);
            next();
            return;
        case Kind::End:
            m_Step = Step::Ending;
            m_StepSince = Elapsed();
            return;
    }
}

void ReplayDriver::BeforeFrame() {
    if (m_Done || Failed()) return;
    GameManager* gm = GameManager::Registered();
    if (!gm) {
        Fail("the play screen is not there");
        return;
    }
    // A recording without an End command is done once its last command has been played.
    if (m_Next >= m_Rec.commands.size()) {
        m_Done = true;
        return;
    }
    const replay::Command& c = m_Rec.commands[m_Next];
    const double waited = Elapsed() - m_StepSince;
    auto current = [&]() -> const Shape* { return SlotShape(c.slot); };
    switch (m_Step) {
        case Step::Wait: {
            if (Elapsed() < c.t) return;
            const bool needsPlay = c.kind != Kind::Continue && c.kind != Kind::End && c.kind != Kind::QuestShape;
            // Continue waits for play to have stopped, End and QuestShape need only their time to
            // come, and the other kinds need a running game with a still tray.
            const bool ready = needsPlay ? gm->m_Playing && Ready() : c.kind != Kind::Continue || !gm->m_Playing;
            if (!ready) {
                // Patience runs from the later of the due time and the start of the wait. A
                // command due at 12 s but reached at 15 s fails once 45 s have passed.
                if (Elapsed() - std::max(c.t, m_StepSince) > kPatience)
                    Fail(replay::Describe(c) + ": the game never came to take it");
                return;
            }
            Act(c);
            return;
        }
        case Step::Pressed:
            // The press was queued before the previous frame, so by now it has either selected
            // this very shape or been refused; there is nothing to wait for.
            if (!(gm->m_Selected && gm->m_SelectedBlock == m_Shape)) {
                Fail(replay::Describe(c) + ": the game did not let the shape be picked up");
                return;
            }
            Pointer(static_cast<int>(plat::InputEvent::Kind::PointerMove), m_TargetX, m_TargetY);
            m_Step = Step::Lifting;
            m_StepSince = Elapsed();
            return;
        case Step::Lifting:
            if (m_Shape->selectedComp) {
                m_Step = Step::Released;  // one more frame of matching over the cell, lifted
            } else if (waited > kPatience) {
                Fail(replay::Describe(c) + ": the shape never lifted");
            }
            return;
        case Step::Released:
            Pointer(static_cast<int>(plat::InputEvent::Kind::PointerUp), m_TargetX, m_TargetY);
            m_Step = Step::Landing;
            m_StepSince = Elapsed();
            return;
        case Step::Landing: {
            // Once the slot no longer holds the shape, it may have been destroyed. `gone` is
            // therefore tested first in both conditions below, so the pointer is compared but not
            // followed.
            const bool gone = current() != m_Shape;
            // The release has had a frame to act, so a shape still in its slot that is neither
            // placed nor landing was refused.
            if (!gone && !m_Shape->placed && !m_Shape->doingFit) {
                Fail(replay::Describe(c) + ": the game did not take the drop there");
                return;
            }
            if (!gone && !(m_Shape->placed && !m_Shape->doingFit)) {
                if (waited > kPatience) Fail(replay::Describe(c) + ": the shape never landed");
                return;
            }
            if (!Check(c)) return;
            ++m_Next;
            m_Step = Step::Wait;
            m_StepSince = Elapsed();
            return;
        }
        case Step::Continuing:
            if (waited < kContinueSeconds) return;
            if (!Check(c)) return;
            ++m_Next;
            m_Step = Step::Wait;
            m_StepSince = Elapsed();
            return;
        case Step::Ending:
            // Only a recording that ended with "over" waits for play to stop; any other reason
            // goes straight to comparing the saved game, if one was recorded.
            if (c.why == "over" && gm->m_Playing) {
                if (waited > kPatience) Fail("the recording ends with the game over, the replayed game goes on");
                return;
            }
            if (!c.save.empty() && gm->SaveText() != c.save) {
                Fail(fmt::format("the game ends at {}, the recording ends at {}", gm->SaveText(), c.save));
                return;
            }
            ++m_Next;
            // End finishes the replay even if more commands follow it.
            m_Done = true;
            return;
    }
}

}  // namespace qm
