// The saved game: the text written after a move, its restore, the restored game's checks, and
// stored texts that cannot be restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/ButtonRotate.h"
#include "board/ScoreText.h"
#include "rules/KeyString.h"
#include "rules/SaveGame.h"

namespace qmtest {
namespace {

using nlohmann::json;

class SaveGameTest : public GameFixture {
protected:
    /// Ends this app (its store flushed) and starts the game again on the same data folder.
    void Restart(std::uint64_t seed = 1) {
        scene().prefs().Save();
        app.reset();
        qm::GameOptions o;
        o.seed = seed;
        app = std::make_unique<qm::GameApp>(services, o);
        app->Start();
    }
    std::string Saved() { return scene().prefs().GetString(qm::KeyString::KEY_SAVE_GAME, ""); }
    /// The shape's block offsets and values, in block order.
    static std::vector<std::vector<int>> Blocks(const qm::Shape& s) {
        std::vector<std::vector<int>> out;
        for (const qm::ShapeBlock* b : s.m_Blocks) out.push_back({b->X, b->Y, b->value});
        return out;
    }
    /// A fresh copy of a template's blocks (made and destroyed again).
    std::vector<std::vector<int>> TemplateBlocks(const eng::Prefab& p) {
        eng::GameObject* o = p(scene());
        auto blocks = Blocks(*o->GetComponent<qm::Shape>());
        o->Destroy();
        Frames(1);
        return blocks;
    }
    int Cell(int x, int y) { return board().GetTile(x, y)->Value; }
    bool Star(int x, int y) { return board().GetTile(x, y)->Block->IsStarShown(); }
};

// The crafted position: colour 3 at (0,0), colour 5 with a star at (0,1); colour 2 with a star at
// (7,7); slot 1 placed; slot 2 holds quest 14's reward shape; counters set by hand.
constexpr const char* kGolden =
    R"({"board":["3-105-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0",)"
    R"("0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-102"],)"
    R"("tray":[5,-1,113],"rotateProgress":4,"rotateCount":2,"score":321})";

TEST_F(SaveGameTest, WritesTheGoldenTextAndRestoresIt) {
    StartGame({{"key_high_score", 900}});
    WaitTray();
    board().ShowTileBlock(0, 0, 3);
    board().ShowTileBlock(0, 1, 15);
    board().ShowTileBlock(7, 7, 12);
    gm().trayIds = {5, 7, 113};
    Tray(1)->placed = true;
    gm().m_RotateProgress = 4;
    gm().m_RotateCount = 2;
    gm().m_Score = 321;
    gm().SaveData();
    EXPECT_EQ(Saved(), kGolden);

    Restart();
    WaitTray();
    EXPECT_EQ(Cell(0, 0), 3);
    EXPECT_FALSE(Star(0, 0));
    EXPECT_EQ(Cell(0, 1), 5);
    EXPECT_TRUE(Star(0, 1));
    EXPECT_EQ(Cell(7, 7), 2);
    EXPECT_TRUE(Star(7, 7));
    int filled = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) filled += Cell(x, y) != 0;
    EXPECT_EQ(filled, 3);
    ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);
    EXPECT_FALSE(Tray(0)->placed);
    EXPECT_TRUE(Tray(1)->placed);  // the placeholder keeps the slot numbering
    EXPECT_FALSE(Tray(2)->placed);
    EXPECT_EQ(Blocks(*Tray(0)), TemplateBlocks(gm().m_ShapePrefabs[5]));
    EXPECT_EQ(Blocks(*Tray(2)), TemplateBlocks(gm().m_QuestShapePrefabs[13]));  // quest 14's shape
    EXPECT_EQ(gm().m_Score, 321);
    EXPECT_EQ(gm().m_RotateProgress, 4);
    EXPECT_EQ(gm().m_RotateCount, 2);
    EXPECT_TRUE(gm().m_TextStarCount->gameObject().ActiveSelf());
    // The rotations in stock light the button as they did when they were earned.
    ASSERT_NE(gm().m_ButtonRotate, nullptr);
    EXPECT_TRUE(gm().m_ButtonRotate->m_On->ActiveSelf());
    EXPECT_TRUE(gm().m_RotateEffect->ActiveSelf());
    EXPECT_EQ(scene().prefs().GetInt(qm::KeyString::KEY_FIRST_TIME, 0), 1);
    // Saved again unchanged: the restored shapes keep their own ids.
    gm().SaveData();
    EXPECT_EQ(Saved(), kGolden);
}

TEST_F(SaveGameTest, AllSlotsPlacedRestoresTheBoardAndDealsAFreshTray) {
    StartGame({{"key_save_game",
                R"({"board":["1-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0",)"
                R"("0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-4"],"tray":[-1,-1,-1],"rotateProgress":1,"rotateCount":0,"score":40})"}});
    EXPECT_EQ(Cell(0, 0), 1);
    EXPECT_EQ(Cell(7, 7), 4);
    EXPECT_EQ(gm().m_Score, 40);
    ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Tray(k)->placed) << k;
}

TEST_F(SaveGameTest, RestoredGameStartsWithRotateModeOffAndTheContinueAvailable) {
    // Closed in rotate mode, after a continue, with a new best: none of that is in the record.
    StartGame({}, 1, true);
    WaitTray();
    gm().m_RotateCount = 1;
    gm().StartRotateMode();
    gm().m_PlayOn = true;
    gm().AddScore(30);
    ASSERT_TRUE(gm().m_IsNewBest);
    gm().SaveData();
    Restart();
    EXPECT_FALSE(gm().m_Rotating);
    EXPECT_FALSE(gm().m_PlayOn);
    EXPECT_FALSE(gm().m_IsNewBest);
    EXPECT_TRUE(gm().m_Playing);
    EXPECT_EQ(gm().m_Score, 30);
    // Score equal to the best: the next point is a new best again.
    gm().AddScore(1);
    EXPECT_TRUE(gm().m_IsNewBest);
}

// Rotate mode spends its rotation when it starts: a quit before the move does not give it back,
// so rotations (and the quest counting them) cannot be had again and again by restarting.
TEST_F(SaveGameTest, ARotationSpentOnRotateModeStaysSpentAfterAQuit) {
    StartGame();
    WaitTray();
    gm().m_RotateCount = 2;
    gm().SaveData();
    Frames(1);
    const eng::Vec3 b = gm().m_ButtonRotate->transform().Position();
    Down(b);
    Up(b);
    ASSERT_TRUE(gm().m_Rotating);
    ASSERT_EQ(gm().m_RotateCount, 1);
    const int used = scene().prefs().GetInt(qm::KeyString::KEY_ROTATE, 0);
    EXPECT_EQ(used, 1);
    app->Quit();  // the player closes the game in rotate mode, before placing the shape
    Restart();
    EXPECT_FALSE(gm().m_Rotating);
    EXPECT_EQ(gm().m_RotateCount, 1) << "the spent rotation came back";
    EXPECT_EQ(scene().prefs().GetInt(qm::KeyString::KEY_ROTATE, 0), used);
}

TEST_F(SaveGameTest, TurnedAndMagicShapesComeBackAsTheyWere) {
    StartGame();
    WaitTray();
    Tray(0)->Rotate();
    Tray(2)->Rotate();
    Tray(2)->Rotate();
    Tray(2)->Rotate();
    Tray(1)->ActiveMagicBlock();
    auto b0 = Blocks(*Tray(0)), b1 = Blocks(*Tray(1)), b2 = Blocks(*Tray(2));
    gm().SaveData();
    json saved = json::parse(Saved());
    EXPECT_EQ(saved["trayTurns"], json({1, 0, 3}));
    EXPECT_EQ(saved["trayMagic"], json({false, true, false}));
    Restart();
    WaitTray();
    EXPECT_EQ(Blocks(*Tray(0)), b0);
    EXPECT_EQ(Blocks(*Tray(1)), b1);
    EXPECT_EQ(Tray(1)->m_Value, 999);
    EXPECT_EQ(Blocks(*Tray(2)), b2);
}

TEST_F(SaveGameTest, CountersOutOfRangeAreTakenAsTheNearestValidValue) {
    const std::string empty8 = R"("0-0-0-0-0-0-0-0")";
    std::string board = "[";
    for (int i = 0; i < 8; ++i) board += (i ? "," : "") + empty8;
    board += "]";
    StartGame({{"key_save_game", R"({"board":)" + board + R"(,"tray":[0,0,0],"rotateProgress":9,"rotateCount":-4,"score":-7})"}});
    EXPECT_EQ(gm().m_RotateProgress, 5);
    EXPECT_EQ(gm().m_RotateCount, 0);
    EXPECT_EQ(gm().m_Score, 0);
    // The sixth star still gives exactly one rotation.
    gm().AddStar(false);
    EXPECT_EQ(gm().m_RotateCount, 1);
    EXPECT_EQ(gm().m_RotateProgress, 0);

    StartGame({{"key_tutorial", 7}});
    EXPECT_EQ(gm().m_CurrentTutorial, 4);
    EXPECT_FALSE(gm().m_DoingTutorial);
    StartGame({{"key_tutorial", -3}});
    EXPECT_EQ(gm().m_CurrentTutorial, 0);
    EXPECT_TRUE(gm().m_DoingTutorial);
    ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);  // step 0's tray
}

// A restored board on which no tray shape fits is decided like the end of a move.
TEST_F(SaveGameTest, ARestoredGameWithNoPlaceLeftEndsAndLeavesNoSave) {
    // Free cells only at (0,0), (0,2), (0,4), (0,6), (2,0), (4,0), (6,0), none beside another.
    std::vector<std::string> cols;
    for (int x = 0; x < 8; ++x) {
        std::string c;
        for (int y = 0; y < 8; ++y) {
            bool free = (x == 0 && y % 2 == 0) || (y == 0 && x % 2 == 0);
            c += (y ? "-" : "") + std::string(free ? "0" : "1");
        }
        cols.push_back(c);
    }
    // Slots: entry 16 (three in a row) and entry 18 (two stacked) fit nowhere on isolated cells.
    json save = {{"board", cols}, {"tray", {16, 18, -1}}, {"rotateProgress", 0}, {"rotateCount", 0}, {"score", 50}};
    StartGame({{"key_save_game", save.dump()}});
    EXPECT_FALSE(gm().m_Playing);   // no rotation, no video: the fade has begun
    EXPECT_EQ(Saved(), "");         // a game that ends leaves no save
    Seconds(8);
    EXPECT_EQ(Saved(), "");
}

TEST_F(SaveGameTest, ARestoredGameWithATurnedPlaceGetsTheSuggestion) {
    // Free cells only at (3,0), (3,1), (3,2): entry 16 (three side by side) fits there only turned.
    std::vector<std::string> cols;
    for (int x = 0; x < 8; ++x) {
        std::string c;
        for (int y = 0; y < 8; ++y) c += (y ? "-" : "") + std::string(x == 3 && y <= 2 ? "0" : "1");
        cols.push_back(c);
    }
    json save = {{"board", cols}, {"tray", {16, -1, -1}}, {"rotateProgress", 0}, {"rotateCount", 1}, {"score", 50}};
    StartGame({{"key_save_game", save.dump()}});
    EXPECT_TRUE(gm().m_Playing);
    EXPECT_FALSE(board().suggestObjects.empty());
}

TEST_F(SaveGameTest, ASaveWhileAShapeIsLandingWaitsForTheEndOfItsMove) {
    StartGame();
    WaitTray();
    const int id1 = gm().trayIds[1], id2 = gm().trayIds[2];
    // Slot 0's shape goes to the bottom-left corner; its lowest, leftmost block leads.
    qm::Shape* s = Tray(0);
    int lead = 0, minX = 99, minY = 99;
    for (const qm::ShapeBlock* b : s->m_Blocks) minX = std::min(minX, b->X), minY = std::min(minY, b->Y);
    for (int i = 0; i < static_cast<int>(s->m_Blocks.size()); ++i)
        if (s->m_Blocks[static_cast<std::size_t>(i)]->X == minX && s->m_Blocks[static_cast<std::size_t>(i)]->Y == minY) lead = i;
    Down(Slot(0));
    Move(Slot(0) + eng::Vec3{0, 0.3f, 0});
    Frames(14);
    eng::Vec3 p = PointerFor(*s, lead, 0, 0);
    Move(p);
    Move(p);
    Up(p);
    ASSERT_TRUE(s->doingFit);
    gm().SaveData();  // a star landing now (it saves too) must not store the shape twice
    EXPECT_EQ(Saved(), "");
    Frames(30);
    json saved = json::parse(Saved());
    EXPECT_EQ(saved["tray"], json({-1, id1, id2}));
    EXPECT_NE(saved["board"][0].get<std::string>().substr(0, 1), "0");
}

struct BadText {
    const char* what;
    std::string text;
};

std::string Columns(int n, const std::string& col = "0-0-0-0-0-0-0-0") {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(col);
    return a.dump();
}
std::string Record(const std::string& board, const std::string& tray = "[0,1,2]", const std::string& rest = R"("rotateProgress":0,"rotateCount":0,"score":10)") {
    return R"({"board":)" + board + R"(,"tray":)" + tray + "," + rest + "}";
}

TEST_F(SaveGameTest, TextsThatCannotBeRestoredStartAFreshGameAndKeepEveryOtherKey) {
    const std::string eight = Columns(8);
    const std::vector<BadText> cases = {
        {"not JSON", "{\"board\":["},
        {"plain text", "hello"},
        {"a JSON list", "[1,2,3]"},
        {"a JSON number", "42"},
        {"no score", R"({"board":)" + eight + R"(,"tray":[0,1,2],"rotateProgress":0,"rotateCount":0})"},
        {"board not a list", Record("\"0-0\"")},
        {"seven columns", Record(Columns(7))},
        {"nine columns", Record(Columns(9))},
        {"a column of seven values", Record(Columns(8, "0-0-0-0-0-0-0"))},
        {"a column of nine values", Record(Columns(8, "0-0-0-0-0-0-0-0-0"))},
        {"a column that is a number", Record(R"([0,"0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0","0-0-0-0-0-0-0-0"])")},
        {"no colour 10", Record(Columns(8, "10-0-0-0-0-0-0-0"))},
        {"no colour 100", Record(Columns(8, "100-0-0-0-0-0-0-0"))},
        {"no colour 110", Record(Columns(8, "110-0-0-0-0-0-0-0"))},
        {"a word for a value", Record(Columns(8, "x-0-0-0-0-0-0-0"))},
        {"an empty value", Record(Columns(8, "0--0-0-0-0-0-0"))},
        {"a negative value", Record(Columns(8, "-1-0-0-0-0-0-0-0"))},
        {"a huge value", Record(Columns(8, "99999999999999999999-0-0-0-0-0-0-0"))},
        {"tray of two", Record(eight, "[0,1]")},
        {"tray of four", Record(eight, "[0,1,2,3]")},
        {"tray id naming no template", Record(eight, "[0,1,99]")},
        {"tray id of quest 23", Record(eight, "[0,1,122]")},
        {"tray id below -1", Record(eight, "[0,-2,1]")},
        {"tray id a text", Record(eight, R"([0,"1",2])")},
        {"tray id a fraction", Record(eight, "[0,1.5,2]")},
        {"score a text", Record(eight, "[0,1,2]", R"("rotateProgress":0,"rotateCount":0,"score":"10")")},
        {"score beyond int", Record(eight, "[0,1,2]", R"("rotateProgress":0,"rotateCount":0,"score":99999999999)")},
        {"rotateCount null", Record(eight, "[0,1,2]", R"("rotateProgress":0,"rotateCount":null,"score":1)")},
        {"turns of two", Record(eight, "[0,1,2]", R"("rotateProgress":0,"rotateCount":0,"score":1,"trayTurns":[1,1])")},
        {"magic not true or false", Record(eight, "[0,1,2]", R"("rotateProgress":0,"rotateCount":0,"score":1,"trayMagic":[0,1,0])")},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame({{"key_save_game", c.text}, {"key_high_score", 777}, {"key_star_collect", 12}, {"key_rotate", 3},
                   {"key_quest_5", 1}, {"key_setting_sound", 0}});
        eng::Prefs& p = scene().prefs();
        EXPECT_EQ(p.GetString("key_save_game_corrupt", ""), c.text);
        EXPECT_EQ(Saved(), "");
        EXPECT_EQ(p.GetInt("key_high_score"), 777);
        EXPECT_EQ(p.GetInt("key_star_collect"), 12);
        EXPECT_EQ(p.GetInt("key_rotate"), 3);
        EXPECT_EQ(p.GetInt("key_quest_5"), 1);
        EXPECT_EQ(p.GetInt("key_setting_sound", 1), 0);
        EXPECT_FALSE(p.HasKey(qm::KeyString::KEY_FIRST_TIME));
        // A fresh game: empty board, score 0, a whole tray.
        int filled = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) filled += Cell(x, y) != 0;
        EXPECT_EQ(filled, 0);
        EXPECT_EQ(gm().m_Score, 0);
        ASSERT_EQ(gm().m_TrayBlocks.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(Tray(k)->placed);
    }
}

TEST(SaveGameRecord, DecoderAcceptsWhatTheRecordAllows) {
    auto any = [](int t) { return t >= -1 && t < 122; };
    qm::RestoredGame r;
    // Blanks around values, members in another order, unknown members ignored.
    const std::string text =
        R"({"score":5,"x":1,"tray":[113,-1,0],"rotateCount":1,"rotateProgress":2,"board":[" 1 -  109-0","0-0-0"]})";
    std::string why;
    ASSERT_TRUE(qm::DecodeSaveGame(text, 2, 3, any, &r, &why)) << why;
    EXPECT_EQ(r.cells, (std::vector<std::vector<int>>{{1, 9, 0}, {0, 0, 0}}));
    EXPECT_EQ(r.stars, (std::vector<std::vector<bool>>{{false, true, false}, {false, false, false}}));
    EXPECT_EQ(r.record.tray, (std::array<int, 3>{113, -1, 0}));
    EXPECT_EQ(r.record.trayTurns, (std::array<int, 3>{0, 0, 0}));
    // The record writes the five members first and the optional ones only when used.
    qm::SaveGame g;
    g.board = {"1-0"};
    g.tray = {3, -1, 4};
    EXPECT_EQ(g.ToJson(), R"({"board":["1-0"],"tray":[3,-1,4],"rotateProgress":0,"rotateCount":0,"score":0})");
    g.trayTurns = {0, 2, 0};
    EXPECT_EQ(g.ToJson(),
              R"({"board":["1-0"],"tray":[3,-1,4],"rotateProgress":0,"rotateCount":0,"score":0,"trayTurns":[0,2,0],"trayMagic":[false,false,false]})");
    EXPECT_EQ(qm::EncodeColumn({3, 105, 0, 0, 0, 0, 0, 0}), "3-105-0-0-0-0-0-0");
}

}  // namespace
}  // namespace qmtest
