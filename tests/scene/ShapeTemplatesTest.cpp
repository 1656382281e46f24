// The shape templates as the dealing rules and the tutorial need them, and the shapes built from
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "platform/Services.h"
#include "scene/GameApp.h"
#include "rules/ShapeTemplates.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace {

using qm::ShapeTemplates;
using Cells = std::set<std::pair<int, int>>;

Cells CellsOf(const char* picture) {
    Cells c;
    for (const auto& b : ShapeTemplates::Parse(picture)) c.insert({b.x, b.y});
    return c;
}

// Moves a set of cells so its lowest x and y are 0.
Cells Normalised(const Cells& in) {
    int mx = 1 << 20, my = 1 << 20;
    for (auto [x, y] : in) mx = std::min(mx, x), my = std::min(my, y);
    Cells out;
    for (auto [x, y] : in) out.insert({x - mx, y - my});
    return out;
}

Cells TurnClockwise(const Cells& in) {
    Cells out;
    for (auto [x, y] : in) out.insert({y, -x});
    return Normalised(out);
}

TEST(ShapeTemplates, PicturesParseWithYUpAndStarsMarked) {
    int w = 0, h = 0;
    auto blocks = ShapeTemplates::Parse("#*./..#", &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].x, 0);
    EXPECT_EQ(blocks[0].y, 1);  // the top row is y = 1
    EXPECT_FALSE(blocks[0].star);
    EXPECT_TRUE(blocks[1].star);
    EXPECT_EQ(blocks[2].x, 2);
    EXPECT_EQ(blocks[2].y, 0);
}

// The entries the dealing rules and the tutorial name.
TEST(ShapeTemplates, NormalTemplatesAreInTheOrderTheRulesNeed) {
    const auto& n = ShapeTemplates::Normal();
    ASSERT_GE(n.size(), 19u);
    ASSERT_LE(n.size(), 100u);
    EXPECT_EQ(CellsOf(n[0].picture), (Cells{{0, 0}}));                   // fallback, tutorial 0
    EXPECT_EQ(CellsOf(n[16].picture), (Cells{{0, 0}, {1, 0}, {2, 0}}));  // tutorial 2
    EXPECT_EQ(CellsOf(n[18].picture), (Cells{{0, 0}, {0, 1}}));          // tutorial 1
    // Tutorial 3: one clockwise turn fits the hole (3, 3), (3, 4), (4, 3); as dealt it does not.
    const Cells hole{{0, 0}, {0, 1}, {1, 0}};
    EXPECT_NE(Normalised(CellsOf(n[8].picture)), hole);
    EXPECT_EQ(TurnClockwise(CellsOf(n[8].picture)), hole);
    // 3 and 4 are the large ones: no other normal template has as many blocks.
    std::size_t smallestLarge = std::min(CellsOf(n[3].picture).size(), CellsOf(n[4].picture).size());
    EXPECT_GE(smallestLarge, 5u);
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (i == 3 || i == 4) continue;
        EXPECT_LE(CellsOf(n[i].picture).size(), smallestLarge) << "entry " << i;
    }
    for (const auto& t : n) {
        EXPECT_GE(t.color, 1);
        EXPECT_LE(t.color, 9);
        EXPECT_FALSE(CellsOf(t.picture).empty());
    }
    // The first template is not held back (it is the fallback of the first slot).
    EXPECT_LT(0u, n.size() - 7);
}

TEST(ShapeTemplates, OneRewardShapePerQuestWithTheLargeOnes) {
    const auto& q = ShapeTemplates::Quest();
    ASSERT_EQ(q.size(), 22u);
    std::size_t big14 = CellsOf(q[13].picture).size(), big21 = CellsOf(q[20].picture).size();
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (i == 13 || i == 20) continue;
        EXPECT_LE(CellsOf(q[i].picture).size(), std::min(big14, big21)) << "quest " << i + 1;
    }
    for (const auto& t : q) EXPECT_FALSE(CellsOf(t.picture).empty());
}

// A shape built from a template: with the shape at scale 1 and unturned, two blocks' world
// positions differ by their offset difference times the cell size; colours and stars follow the
// picture.
TEST(ShapeTemplates, BuiltShapesLayTheirBlocksOnTheCellGrid) {
    plat::Services services;
    services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", R"({"key_tutorial":4})", false);
    qm::GameApp app(services, {});
    app.Start();
    qm::GameManager* gm = qm::GameManager::Registered();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->m_ShapePrefabs.size(), ShapeTemplates::Normal().size());
    ASSERT_EQ(gm->m_QuestShapePrefabs.size(), 22u);
    std::vector<eng::Prefab> all = gm->m_ShapePrefabs;
    all.insert(all.end(), gm->m_QuestShapePrefabs.begin(), gm->m_QuestShapePrefabs.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        eng::GameObject* o = all[i](app.scene());
        qm::Shape* s = o->GetComponent<qm::Shape>();
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(s->m_Blocks.empty());
        const auto* b0 = s->m_Blocks[0];
        for (const auto* b : s->m_Blocks) {
            eng::Vec3 d = b->transform().Position() - b0->transform().Position();
            EXPECT_NEAR(d.x, (b->X - b0->X) * 0.6f, 1e-4) << "template " << i;
            EXPECT_NEAR(d.y, (b->Y - b0->Y) * 0.6f, 1e-4) << "template " << i;
            EXPECT_EQ(b->value % 10, s->m_Value) << "one colour per shape";
        }
        o->Destroy();
    }
    // Stars: "#*#" (entry 6) carries a star on its middle block only.
    eng::GameObject* o = gm->m_ShapePrefabs[6](app.scene());
    auto& blocks = o->GetComponent<qm::Shape>()->m_Blocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_LT(blocks[0]->value, 10);
    EXPECT_GT(blocks[1]->value, 10);
    EXPECT_LT(blocks[2]->value, 10);
}

}  // namespace
