// The gameplay's share of the automation interface: counters, flags, board and tray (from the
// game's rules::GameState), selection and rotate button in `state`, and the `drop` command.
#include <cmath>
#include <string>

#include "board/BlockTile.h"
#include "board/Board.h"
#include "control/ControlSession.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/ButtonRotate.h"
#include "game/GameManager.h"
#include "game/MoveHint.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"
#include "ui/PlayScene.h"

namespace qm {

namespace {

using Json = nlohmann::json;

// Without a main camera this yields a default point, so callers still write their x and y keys.
eng::Vec2 ToScreen(eng::Scene& scene, eng::Vec3 world) {
    eng::Camera* cam = scene.MainCamera();
    return cam ? cam->WorldToScreenPoint(world) : eng::Vec2{};
}

// A block's value: colour 1 … 9, plus 10 with a star; 999 on a magic block.
Json PieceBlocks(const rules::Piece& piece) {
    Json list = Json::array();
    for (const rules::Block& b : piece.blocks)
        list.push_back({{"x", b.x}, {"y", b.y}, {"value", piece.magic ? 999 : piece.colour + (b.star ? 10 : 0)}});
    return list;
}

// Null entries are skipped, so the list can be shorter than m_Blocks and its indices need not
// match.
Json ShapeBlocks(const Shape& s) {
    Json list = Json::array();
    for (const ShapeBlock* b : s.m_Blocks)
        if (b) list.push_back({{"x", b->X}, {"y", b->Y}, {"value", b->value}});
    return list;
}

void AddState(ControlSession& session, Json& st) {
    GameManager* gm = GameManager::Registered();
    if (!gm) return;
    eng::Scene& scene = session.app().scene();
    const rules::GameState& g = gm->State();
    st["score"] = g.score;
    st["highScore"] = g.highScore;
    st["star"] = g.starsTotal;
    st["rotate"] = g.rotationsUsed;
    st["rotateCount"] = g.rotateCount;
    st["rotateProgress"] = g.rotateProgress;
    st["rotating"] = g.rotating;
    st["isNewBest"] = g.newBest;
    st["playing"] = g.playing;
    st["playOn"] = g.playOn;
    st["tutorial"] = {{"current", g.tutorialStep}, {"doing", g.doingTutorial}};
    if (MoveHint* hint = MoveHint::Registered()) {
        Json cells = Json::array();
        for (search::Mask m = hint->Cells(); m; m &= m - 1) {
            const int bit = __builtin_ctzll(m);
            cells.push_back({search::ColOf(bit), search::RowOf(bit)});
        }
        st["hint"] = {{"enabled", hint->Enabled()}, {"shown", hint->Shown()},   {"searching", hint->Searching()},
                      {"slot", hint->Slot()},       {"cells", cells},           {"idleSeconds", hint->IdleSeconds()}};
    }

    // The board and the tray as the rules hold them (the board writes its cells through, the
    // rules deal and turn the tray's pieces); where the screen shows something the rules no
    // longer hold, the screen's.
    if (Board* board = Board::Registered()) {
        Json cols = Json::array();
        for (int x = 0; x < static_cast<int>(board->board.size()); ++x) {
            Json col = Json::array();
            for (int y = 0; y < static_cast<int>(board->board[static_cast<std::size_t>(x)].size()); ++y) {
                const Tile& t = board->board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                eng::Vec2 p = ToScreen(scene, {t.Position.x, t.Position.y, 0});
                // The star is the one the cell shows: a cleared cell keeps its star until its burst
                // takes it (the rules have won it already), and the end-of-game fade greys the
                // stars away.
                col.push_back({{"value", g.board.Colour(x, y)},
                               {"star", t.Block && t.Block->IsStarShown()},
                               {"enable", (g.enabled & rules::CellBit(x, y)) != 0},
                               {"x", p.x},
                               {"y", p.y}});
            }
            cols.push_back(col);
        }
        st["board"] = {{"width", board->m_BoardWidth}, {"height", board->m_BoardHeight}, {"cells", cols}};
    }

    Json tray = Json::array();
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        eng::Vec2 p = ToScreen(scene, gm->SlotPosition(k));
        Shape* s = i < gm->m_TrayBlocks.size() ? gm->m_TrayBlocks[i] : nullptr;
        // A shape waiting in its slot is the rules' piece; a placed one stays on show, with the
        // tray id it was dealt under, until the screen makes the next tray.
        const rules::TraySlot& slot = g.tray[i];
        const bool held = s && !s->placed && !slot.empty;
        Json e{{"id", held ? slot.piece.id : gm->trayIds[i]}, {"present", s != nullptr}, {"x", p.x}, {"y", p.y}};
        e["placed"] = s ? s->placed : false;
        e["appear"] = s ? s->appear : false;
        e["canFit"] = s ? s->canFit : false;
        e["magic"] = held ? slot.piece.magic : s && s->m_Value == 999;
        e["videoBadge"] = s && s->m_Video && s->m_Video->ActiveSelf();
        e["blocks"] = held ? PieceBlocks(slot.piece) : s ? ShapeBlocks(*s) : Json::array();
        tray.push_back(e);
    }
    st["tray"] = tray;
    st["selected"] = gm->m_Selected && gm->m_SelectedBlock ? gm->m_SelectedId : 0;

    if (ButtonRotate* b = gm->m_ButtonRotate) {
        eng::Vec2 p = ToScreen(scene, b->transform().Position());
        st["rotateButton"] = {{"x", p.x}, {"y", p.y}, {"count", g.rotateCount}, {"videoBadge", gm->RotateVideoBadgeShown()}};
    }
}

// Returns false with a message in err and leaves out untouched on failure. The JSON type must be
// integer, so 1.0 is refused. The bound of a million either way keeps the cast to int within
// range.
bool ReadInt(const Json& r, const char* field, int& out, std::string& err) {
    if (!r.contains(field)) {
        err = std::string("missing field: ") + field;
        return false;
    }
    if (!r[field].is_number_integer()) {
        err = std::string("wrong type: ") + field + " must be an integer";
        return false;
    }
    long long v = r[field].get<long long>();
    if (v < -1000000 || v > 1000000) {
        err = std::string("bad value: ") + field + " is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Press on slot K, wait out the lift, drag the first block over the centre of (C, R), release,
// and run until the move has ended (the shape settled, lines cleared, end of turn decided).
Json CmdDrop(ControlSession& session, const Json& r) {
    int slot = 0, col = 0, row = 0;
    std::string err;
    // Evaluation stops at the first failing field, so err describes just that one, in the order
    // slot, col, row.
    if (!ReadInt(r, "slot", slot, err) || !ReadInt(r, "col", col, err) || !ReadInt(r, "row", row, err))
        return ControlSession::Error(err);
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    // This and the following checks come before the first pointer event, so a request they refuse
    // never touches the game.
    if (!gm || !board) return ControlSession::Error("not available: drop");
    if (slot < 0 || slot > 2) return ControlSession::Error("bad value: slot must be 0, 1 or 2");
    Tile* cell = board->GetTile(col, row);
    if (!cell) return ControlSession::Error("bad value: cell (" + std::to_string(col) + ", " + std::to_string(row) + ") is off the board");
    Shape* shape = slot < static_cast<int>(gm->m_TrayBlocks.size()) ? gm->m_TrayBlocks[static_cast<std::size_t>(slot)] : nullptr;
    if (!shape) return ControlSession::Error("bad value: slot " + std::to_string(slot) + " is empty");
    if (shape->placed) return ControlSession::Error("bad value: the shape of slot " + std::to_string(slot) + " is placed");
    if (!shape->appear) return ControlSession::Error("bad value: the shape of slot " + std::to_string(slot) + " is still arriving");
    if (shape->m_Blocks.empty() || !shape->m_Blocks.front()) return ControlSession::Error("bad value: the shape has no blocks");

    eng::Scene& scene = session.app().scene();
    using K = plat::InputEvent::Kind;
    // Frames left for the whole command, shared by run and runUntil, so a move that never settles
    // can't keep it looping. If press, move, matching and release take one frame each and the lift
    // takes 20, 24 are spent and 576 remain.
    int budget = 600;
    auto run = [&](int n) {
        for (int i = 0; i < n && budget > 0; ++i, --budget) session.RunFrame();
    };
    // The condition is tested before each frame and again at the end: one that already holds costs
    // no frame, and one met by the last frame still counts.
    auto runUntil = [&](const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && budget > 0 && !done(); ++i, --budget) session.RunFrame();
        return done();
    };
    // Converts to pixels at the time of the call and only queues the event, so each use is
    // followed by a run to let the game process it.
    auto queue = [&](K kind, eng::Vec3 world) {
        eng::Vec2 p = ToScreen(scene, world);
        session.QueuePointer(kind, p.x, p.y);
    };
    // Worked out once, before the press, and used for both the drag and the release, so the
    // pointer is let go at the point it was moved to.
    eng::Vec3 target = shape->PointerOverCell({cell->Position.x, cell->Position.y, 0});

    queue(K::PointerDown, gm->SlotPosition(slot));
    run(1);
    // The press may fail to pick up the shape. The pointer is then released, so it isn't left down
    // for the next command, and the answer is ok with placed false, not an error.
    bool held = gm->m_Selected && gm->m_SelectedBlock == shape;
    if (!held) {
        queue(K::PointerUp, gm->SlotPosition(slot));
        run(1);
        return Json{{"ok", true}, {"placed", false}};
    }
    queue(K::PointerMove, target);
    run(1);
    // Also ends when the shape stops being the selected one, since selectedComp would then be no
    // use to wait for. At most 60 frames are spent here.
    runUntil([&] { return gm->m_SelectedBlock != shape || shape->selectedComp; }, 60);
    run(1);  // one frame of matching with the lift done
    queue(K::PointerUp, target);
    run(1);
    // The tray may have been dealt anew during the frame (a magic block's move): compare by slot.
    auto current = [&]() -> Shape* {
        return slot < static_cast<int>(gm->m_TrayBlocks.size()) ? gm->m_TrayBlocks[static_cast<std::size_t>(slot)] : nullptr;
    };
    // The slot comparison must stay first: when the slot no longer holds this shape, the short
    // circuit avoids reading through the old pointer. The waits below keep the same order for the
    // same reason.
    bool accepted = current() != shape || shape->doingFit || shape->placed;
    if (!accepted) {
        // A refused shape gets up to 60 frames for first to clear before the command answers.
        runUntil([&] { return current() != shape || !shape->first; }, 60);
        return Json{{"ok", true}, {"placed", false}};
    }
    // Passing the remaining budget as the limit lets this last wait use every frame still left.
    runUntil([&] { return current() != shape || (shape->placed && !shape->doingFit); }, budget);
    return Json{{"ok", true}, {"placed", true}};
}

}  // namespace

void RegisterGameplayControl(ControlSession& s) {
    s.AddStatePart(AddState);
    s.RegisterCommand("drop", CmdDrop);
}

}  // namespace qm
