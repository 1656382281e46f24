// Tray dealing: the first slot always fits, at most one large shape, templates held back at low
// scores, reward shapes only when switched on and above 300, and what trayIds records.
#include <set>

#include "GameFixture.h"

namespace qmtest {

namespace {

using Grid = std::vector<std::vector<int>>;  // [x][y], 0 free

// An independent fit search: some anchor puts every offset on a free cell of the grid.
bool FitsSomewhere(const Grid& g, const std::vector<std::pair<int, int>>& offsets) {
    int w = static_cast<int>(g.size()), h = static_cast<int>(g[0].size());
    for (int ax = -5; ax < w + 5; ++ax)
        for (int ay = -5; ay < h + 5; ++ay) {
            bool ok = true;
            for (auto [dx, dy] : offsets) {
                int x = ax + dx, y = ay + dy;
                if (x < 0 || y < 0 || x >= w || y >= h || g[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0) {
                    ok = false;
                    break;
                }
            }
            if (ok) return true;
        }
    return false;
}

}  // namespace

class Dealing : public GameFixture {
protected:
    void SetUp() override { StartGame(); }

    Grid Values() {
        Grid g(8, std::vector<int>(8, 0));
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) g[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = board().GetTile(x, y)->Value;
        return g;
    }
    std::vector<std::pair<int, int>> Offsets(int k) {
        std::vector<std::pair<int, int>> v;
        for (const qm::ShapeBlock* b : Tray(k)->m_Blocks) v.push_back({b->X, b->Y});
        return v;
    }
    void Deal(std::uint64_t seed) {
        scene().random().Seed(seed);
        gm().GenerateTray();
        ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);
    }
    void SwitchOn(int quest) { scene().prefs().SetInt("key_using_quest_" + std::to_string(quest), 1); }
    int N() { return static_cast<int>(gm().m_ShapePrefabs.size()); }
};

// Nearly full boards with a few free cells: the first slot's shape fits on every one of them, for
// many seeds and at low and high scores (checked by a search of our own over the cell values).
TEST_F(Dealing, FirstSlotFitsOnNearlyFullBoards) {
    const std::vector<std::vector<std::string>> boards = {
        // one free cell
        {"########", "########", "########", "###.####", "########", "########", "########", "#######."},
        // a 1 × 2 gap and a lone hole
        {"#######.", "########", "##..####", "########", "########", "########", "########", "########"},
        // a checkerboard corner: only single cells are free there
        {".#.#.###", "#.#.####", ".#.#.###", "########", "########", "########", "########", "#######."},
        // an L-shaped pocket
        {"########", "########", "########", "##.#####", "##..####", "########", "########", "#######."},
    };
    int seeds = 0;
    for (const auto& rows : boards) {
        for (int score : {0, 400, 900}) {
            gm().m_Score = score;
            for (std::uint64_t seed = 1; seed <= 60; ++seed) {
                LayBoard(rows);
                Deal(seed * 7919 + static_cast<std::uint64_t>(score));
                ASSERT_TRUE(FitsSomewhere(Values(), Offsets(0)))
                    << "seed " << seed << " score " << score << " dealt template " << gm().trayIds[0];
                ++seeds;
            }
        }
    }
    EXPECT_EQ(seeds, 4 * 3 * 60);
}

// Where nothing but a single block fits, the first slot ends up with entry 0 (the fallback after
// eleven failed draws, or a lucky draw of it).
TEST_F(Dealing, OnlyASingleCellFreeDealsTheSingleBlockFirst) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        LayBoard({"########", "########", "########", "########", "####.###", "########", "########", "########"});
        Deal(seed);
        EXPECT_EQ(gm().trayIds[0], 0) << "seed " << seed;
        EXPECT_EQ(Tray(0)->m_Blocks.size(), 1u);
    }
}

// A tray never holds two of the large shapes (entries 3 and 4, quest shapes 14 and 21), in any
// slots — but it does hold one now and then.
TEST_F(Dealing, NeverTwoLargeShapes) {
    SwitchOn(14);
    SwitchOn(21);
    gm().m_Score = 5000;
    const std::set<int> large{3, 4, 14 + 99, 21 + 99};
    int withLarge = 0;
    std::set<int> slotsWithLarge;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
        Deal(seed);
        int count = 0;
        for (int k = 0; k < 3; ++k)
            if (large.count(gm().trayIds[static_cast<std::size_t>(k)])) {
                ++count;
                slotsWithLarge.insert(k);
            }
        ASSERT_LE(count, 1) << "seed " << seed << ": " << gm().trayIds[0] << " " << gm().trayIds[1] << " " << gm().trayIds[2];
        withLarge += count;
    }
    EXPECT_GT(withLarge, 30);
    EXPECT_EQ(slotsWithLarge.size(), 3u) << "a large shape may come in any slot";
}

// The last 7, 4 or 2 templates are held back by score; reward shapes join only above 300 and
// only when switched on.
TEST_F(Dealing, ScoreHoldsBackTemplatesAndGatesRewardShapes) {
    ASSERT_GE(N(), 19);
    struct Case {
        int score;
        int dealable;
    };
    for (Case c : {Case{0, N() - 7}, Case{300, N() - 7}, Case{301, N() - 4}, Case{500, N() - 4}, Case{501, N() - 2},
                   Case{800, N() - 2}, Case{801, N()}})
        EXPECT_EQ(gm().DealableCount(c.score), c.dealable) << "score " << c.score;

    for (int q = 1; q <= 22; ++q) SwitchOn(q);
    scene().prefs().SetInt("key_using_quest_7", 0);
    auto idsAt = [&](int score, int deals) {
        std::set<int> ids;
        gm().m_Score = score;
        for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(deals); ++seed) {
            LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
            Deal(seed);
            for (int id : gm().trayIds) ids.insert(id);
        }
        return ids;
    };
    std::set<int> at300 = idsAt(300, 300);
    EXPECT_LT(*at300.rbegin(), N() - 7) << "no reward shape and nothing held back at 300";
    std::set<int> at301 = idsAt(301, 400);
    EXPECT_TRUE(at301.count(100)) << "quest 1's shape joins above 300";
    EXPECT_FALSE(at301.count(106)) << "quest 7 is switched off";
    for (int id : at301) EXPECT_TRUE(id < N() - 4 || id >= 100) << id;
    EXPECT_TRUE(at301.count(N() - 5)) << "entries up to N - 5 come back above 300";
    gm().m_KeepsRecords = false;  // the daily challenge
    EXPECT_TRUE(gm().QuestCandidates(5000).empty()) << "the daily challenge deals no reward shape";
    gm().m_KeepsRecords = true;

    for (int q = 1; q <= 22; ++q) scene().prefs().SetInt("key_using_quest_" + std::to_string(q), 0);
    std::set<int> off = idsAt(5000, 300);
    EXPECT_LT(*off.rbegin(), 100) << "switched off, no reward shape is dealt at any score";
    EXPECT_TRUE(off.count(N() - 1)) << "every template is dealt above 800";
}

// trayIds records quest q's shape as q + 99, and the shape dealt is that quest's reward shape.
TEST_F(Dealing, TrayIdsRecordRewardShapesAsQuestPlus99) {
    SwitchOn(14);
    gm().m_Score = 301;
    bool seen = false;
    for (std::uint64_t seed = 1; seed <= 400 && !seen; ++seed) {
        LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
        Deal(seed);
        if (gm().trayIds[2] == 113) {
            seen = true;
            EXPECT_EQ(Tray(2)->gameObject().Name(), "QuestShape14");
        }
    }
    EXPECT_TRUE(seen);
}

}  // namespace qmtest
