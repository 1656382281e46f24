// The bot: whole games through the real scene, the next one started from the result screen, the
// same games again for the same seed, and the tutorial skipped in the store it is given.
#include <gtest/gtest.h>

#include <numeric>

#include "control/AutoPlayer.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"

namespace qmtest {
namespace {

using Json = nlohmann::json;

struct Played {
    bool ok = false;
    qm::AutoPlayStats stats;
    int best = 0;
    std::vector<int> scoreAfterGame;  // the game's score as the callback saw it
};

Played PlayGames(long games, std::uint64_t seed, qm::AutoBot kind = qm::AutoBot::Greedy) {
    plat::Services services;
    const std::string path = services.files().DataDir() + "/prefs.json";
    EXPECT_TRUE(qm::AutoPlayer::SkipTutorial(services.files(), path));
    qm::GameOptions o;
    o.seed = seed;
    o.skipDrawing = true;
    qm::GameApp app(services, o);
    app.Start();
    qm::ControlSession session(app, nullptr);
    qm::AutoPlayer bot(session, nullptr, kind);
    Played p;
    p.ok = bot.Play(games, [&](const qm::AutoPlayStats&) { p.scoreAfterGame.push_back(qm::GameManager::Registered()->m_Score); });
    p.stats = bot.Stats();
    p.best = app.prefs().GetInt(qm::KeyString::KEY_HIGH_SCORE, -1);
    return p;
}

TEST(AutoPlayer, PlaysWholeGamesAndStartsTheNextFromTheResult) {
    Played a = PlayGames(2, 11);
    ASSERT_TRUE(a.ok);
    const qm::AutoPlayStats& st = a.stats;
    EXPECT_EQ(st.games, 2);
    ASSERT_EQ(st.scores.size(), 2u);
    // Each game ended on its own score (the second began again from 0) and the best of the
    // store is the better of the two.
    EXPECT_EQ(st.scores[0], a.scoreAfterGame[0]);
    EXPECT_EQ(st.scores[1], a.scoreAfterGame[1]);
    EXPECT_GT(st.scores[0], 0);
    EXPECT_GT(st.scores[1], 0);
    EXPECT_EQ(a.best, std::max(st.scores[0], st.scores[1]));
    // A game places at least the blocks of its score's worth of moves; clears add up.
    EXPECT_GT(st.moves, 20);
    EXPECT_EQ(std::accumulate(st.linesPerClearHistogram.begin(), st.linesPerClearHistogram.end(), 0L), st.clears);
    EXPECT_GE(st.linesCleared, st.clears);
    Json j = st.ToJson(2.0);
    for (const char* k : {"games", "moves", "meanScore", "medianScore", "maxScore", "linesPerClear", "gamesPerSecond"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_DOUBLE_EQ(j["gamesPerSecond"].get<double>(), 1.0);

    // The same seed plays the same games.
    Played b = PlayGames(2, 11);
    EXPECT_EQ(b.stats.scores, st.scores);
    EXPECT_EQ(b.stats.moves, st.moves);
}

TEST(AutoPlayer, TheSearchBotsPlansAreMovesTheGameTakes) {
    // Seed 1's first game is a short one for the search bot.
    Played a = PlayGames(1, 1, qm::AutoBot::Search);
    ASSERT_TRUE(a.ok);
    const qm::AutoPlayStats& st = a.stats;
    EXPECT_EQ(st.games, 1);
    EXPECT_GT(st.moves, 20);
    // Every planned placement was one the board accepted: the search's cells are the game's.
    EXPECT_EQ(st.plansRefused, 0);
    EXPECT_EQ(st.ToJson(1.0)["bot"], "search");
    EXPECT_EQ(a.best, st.scores[0]);
    qm::AutoBot bot = qm::AutoBot::Greedy;
    EXPECT_FALSE(qm::ParseAutoBot("best", bot));
    EXPECT_TRUE(qm::ParseAutoBot("search", bot));
    EXPECT_EQ(bot, qm::AutoBot::Search);
}

TEST(AutoPlayer, TheSearchBotPlaysOnTheRulesAlone) {
    qm::AutoPlayStats st;
    ASSERT_TRUE(qm::PlayOnRules(1, 1, st, {}, qm::AutoBot::Search));
    EXPECT_EQ(st.games, 1);
    EXPECT_EQ(st.bot, qm::AutoBot::Search);
    ASSERT_EQ(st.scores.size(), 1u);
    EXPECT_GT(st.scores[0], 0);
    EXPECT_GT(st.moves, 20);
}

TEST(AutoPlayer, SkipTutorialKeepsTheStoreAndLeavesABrokenOneAlone) {
    plat::Services services;
    const std::string path = services.files().DataDir() + "/prefs.json";
    services.files().WriteAtomic(path, R"({"key_high_score":50,"key_tutorial":1})", false);
    ASSERT_TRUE(qm::AutoPlayer::SkipTutorial(services.files(), path));
    EXPECT_EQ(Json::parse(*services.files().Read(path)), Json::parse(R"({"key_high_score":50,"key_tutorial":4})"));
    services.files().WriteAtomic(path, "[1,2", false);
    EXPECT_FALSE(qm::AutoPlayer::SkipTutorial(services.files(), path));
    EXPECT_EQ(*services.files().Read(path), "[1,2");
}

TEST(AutoPlayStats, MedianAndMeanOfScores) {
    qm::AutoPlayStats s;
    s.scores = {10, 40, 20, 30};
    s.clears = 4;
    s.linesCleared = 6;
    EXPECT_DOUBLE_EQ(s.MedianScore(), 25.0);
    EXPECT_DOUBLE_EQ(s.MeanScore(), 25.0);
    EXPECT_EQ(s.MaxScore(), 40);
    EXPECT_DOUBLE_EQ(s.LinesPerClear(), 1.5);
    s.scores = {7, 1, 3};
    EXPECT_DOUBLE_EQ(s.MedianScore(), 3.0);
}

}  // namespace
}  // namespace qmtest
