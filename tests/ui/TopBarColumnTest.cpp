// The top bar belongs to the game's column: on a window wider than 16:9 portrait its score, best
// score, "NEW BEST!" mark, buttons and the rotate button at its end stay inside the column and
// above the board, and a resize back to a phone's shape gives the full-width bar again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>

#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/ButtonRotate.h"
#include "game/GameManager.h"
#include "ui/UiTestSupport.h"

namespace {

struct Rect {
    float left, top, right, bottom;
};

// Screen pixels of a UI object's rectangle.
Rect ScreenRect(const eng::GameObject& o) {
    const eng::Canvas* canvas = nullptr;
    const eng::UIBox box = eng::ResolveUIBox(o, &canvas);
    const eng::Vec2 a = canvas->CanvasToScreen(box.center - box.size * 0.5f);
    const eng::Vec2 b = canvas->CanvasToScreen(box.center + box.size * 0.5f);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void EachRect(eng::GameObject& o, const std::function<void(eng::GameObject&)>& f) {
    if (o.GetComponent<eng::UIRect>()) f(o);
    for (eng::Transform* c : o.transform().Children()) EachRect(c->gameObject(), f);
}

void ExpectTopBarInColumn(int w, int h) {
    qmtest::Game g(w, h, false);
    g.SkipTutorial();
    g.Start();
    g.Frames(3);
    eng::Camera* cam = g.scene().MainCamera();
    ASSERT_NE(cam, nullptr);
    // The column: the 5.625 world units across that a 16:9 portrait screen shows.
    const float left = cam->WorldToScreenPoint({-2.8125f, 0, 0}).x, right = cam->WorldToScreenPoint({2.8125f, 0, 0}).x;
    auto* gm = qm::GameManager::Registered();
    ASSERT_NE(gm, nullptr);
    eng::GameObject* bar = g.scene().Find("TopBar");
    ASSERT_NE(bar, nullptr);
    int seen = 0;
    EachRect(*bar, [&](eng::GameObject& o) {
        const Rect r = ScreenRect(o);
        EXPECT_GE(r.left, left - 1) << w << "x" << h << " " << o.Name();
        EXPECT_LE(r.right, right + 1) << w << "x" << h << " " << o.Name();
        EXPECT_GE(r.top, -1) << w << "x" << h << " " << o.Name();
        ++seen;
    });
    EXPECT_GE(seen, 6);
    // Score, best and the new-best mark lie above the board's cells.
    qm::Board* board = qm::Board::Registered();
    ASSERT_NE(board, nullptr);
    const float cellsTop = cam->WorldToScreenPoint({0, board->GetTile(0, 7)->Position.y + board->m_TileSize / 2, 0}).y;
    for (const char* name : {"LabelScoreIngame", "Best", "TextNewBest", "TutorialWords"}) {
        eng::GameObject* o = bar->FindChild(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_LE(ScreenRect(*o).bottom, cellsTop) << w << "x" << h << " " << name;
    }
    // The rotate button at the bar's end is inside the column too.
    auto* rotate = gm->m_ButtonRotate->gameObject().GetComponent<eng::SpriteRenderer>();
    const eng::Vec3 p = rotate->transform().Position();
    const float half = rotate->DrawnSize().x / 2;
    EXPECT_GE(cam->WorldToScreenPoint({p.x - half, p.y, 0}).x, left - 1) << w << "x" << h;
    EXPECT_LE(cam->WorldToScreenPoint({p.x + half, p.y, 0}).x, right + 1) << w << "x" << h;
}

TEST(TopBarColumn, WideWindowsKeepTheTopBarInsideTheColumn) {
    ExpectTopBarInColumn(800, 700);
    ExpectTopBarInColumn(1600, 900);
}

TEST(TopBarColumn, PhoneShapesKeepTheFullBar) {
    for (auto [w, h] : {std::pair{540, 960}, {1080, 2340}}) {
        qmtest::Game g(w, h, false);
        g.SkipTutorial();
        g.Start();
        g.Frames(2);
        eng::GameObject* bar = g.scene().Find("TopBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 1) << w << "x" << h;
        EXPECT_NEAR(ScreenRect(*bar).right - ScreenRect(*bar).left, static_cast<float>(w), 1) << w << "x" << h;
    }
}

}  // namespace
