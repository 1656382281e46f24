#pragma once
// A whole game on null services in virtual time, with helpers to press, drag and release at world
// points and to lay out boards by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/Prefs.h"
#include "game/GameManager.h"
#include "platform/Services.h"
#include "platform/SimulatedAdNetwork.h"
#include "scene/GameApp.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace qmtest {

class GameFixture : public ::testing::Test {
protected:
    plat::Services services;
    std::unique_ptr<qm::GameApp> app;

    /// Starts a game whose store holds `prefs` (the tutorial finished unless it says otherwise).
    /// With `ads` a simulated ad network fills every request (after 0.5 s of game time).
    void StartGame(nlohmann::json prefs = nlohmann::json::object(), std::uint64_t seed = 1, bool ads = false) {
        if (!prefs.contains("key_tutorial")) prefs["key_tutorial"] = 4;
        if (ads) services.SetAds(std::make_unique<plat::SimulatedAdNetwork>());
        services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", prefs.dump(), false);
        qm::GameOptions o;
        o.seed = seed;
        app = std::make_unique<qm::GameApp>(services, o);
        app->Start();
    }

    qm::GameManager& gm() { return *qm::GameManager::Registered(); }
    qm::Board& board() { return *qm::Board::Registered(); }
    eng::Scene& scene() { return app->scene(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Tick(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.999)); }

    eng::Vec2 Screen(eng::Vec3 world) { return scene().MainCamera()->WorldToScreenPoint(world); }
    void Queue(plat::InputEvent::Kind k, eng::Vec3 world) {
        plat::InputEvent e;
        e.kind = k;
        eng::Vec2 p = Screen(world);
        e.x = p.x;
        e.y = p.y;
        app->Queue(e);
    }
    /// A key pressed and released (the game's key names: "2", "left", "tab", "s"), then one frame.
    void Key(const std::string& k) {
        plat::InputEvent down;
        down.kind = plat::InputEvent::Kind::KeyDown;
        down.key = k;
        plat::InputEvent up = down;
        up.kind = plat::InputEvent::Kind::KeyUp;
        app->Queue(down);
        app->Queue(up);
        Frames(1);
    }
    /// Queues a pointer event at a world point and runs one frame.
    void Down(eng::Vec3 w) { Queue(plat::InputEvent::Kind::PointerDown, w), Frames(1); }
    void Move(eng::Vec3 w) { Queue(plat::InputEvent::Kind::PointerMove, w), Frames(1); }
    void Up(eng::Vec3 w) { Queue(plat::InputEvent::Kind::PointerUp, w), Frames(1); }

    qm::Shape* Tray(int k) { return gm().m_TrayBlocks.at(static_cast<std::size_t>(k)); }
    eng::Vec3 Slot(int k) { return gm().SlotPosition(k); }
    /// Runs until every unplaced tray shape has arrived in its slot.
    void WaitTray() {
        for (int i = 0; i < 120; ++i) {
            bool all = true;
            for (qm::Shape* s : gm().m_TrayBlocks)
                if (s && !s->placed && !s->appear) all = false;
            if (all) return;
            Frames(1);
        }
    }

    /// Puts colour-1 blocks into every cell marked '#' of `rows` (top row first, 8 × 8).
    void LayBoard(const std::vector<std::string>& rows) {
        qm::Board& b = board();
        for (int x = 0; x < b.m_BoardWidth; ++x)
            for (int y = 0; y < b.m_BoardHeight; ++y) {
                const std::string& r = rows[static_cast<std::size_t>(b.m_BoardHeight - 1 - y)];
                if (r[static_cast<std::size_t>(x)] == '#')
                    b.ShowTileBlock(x, y, 1);
                else
                    b.HideTileBlock(x, y);
            }
    }
    eng::Vec3 Cell(int x, int y) {
        qm::Tile* t = board().GetTile(x, y);
        return {t->Position.x, t->Position.y, 0};
    }
    /// The pointer point that puts the held, lifted shape's block `i` over the centre of (x, y).
    eng::Vec3 PointerFor(qm::Shape& s, int i, int x, int y) {
        eng::Vec3 block = s.m_Blocks.at(static_cast<std::size_t>(i))->transform().Position();
        eng::Vec3 shape = s.transform().Position();
        eng::Vec3 pointerNow = shape - s.offset;
        return Cell(x, y) - (block - pointerNow);
    }
    /// Picks slot k, waits out the lift, drags block 0 over (x, y) and releases; then runs
    /// `settle` frames.
    void DragTo(int k, int x, int y, int settle = 30) {
        Down(Slot(k));
        Move(Slot(k) + eng::Vec3{0, 0.3f, 0});  // past 0.2, so rotate mode lifts it too
        Frames(14);
        qm::Shape* s = Tray(k);
        eng::Vec3 p = PointerFor(*s, 0, x, y);
        Move(p);
        Move(p);
        Up(p);
        Frames(settle);
    }
};

}  // namespace qmtest
