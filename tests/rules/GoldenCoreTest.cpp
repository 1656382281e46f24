// The golden games played on the rules alone: the same seeds give the same scores, moves and
// final boards as through the whole scene, and after 50 moves the same saved game and the same
// values under the keys the rules keep.
#include <gtest/gtest.h>

#include "golden/GoldenFormat.h"
#include "rules/Bot.h"

namespace {

using qm::rules::Game;
using qm::rules::Random;

const std::string kData = std::string(QM_SOURCE_DIR) + "/tests/golden/data/";

// A fresh store with the tutorial done, as the bot's runs begin.
const nlohmann::json kFreshPrefs = {{"key_tutorial", 4}};

std::string CoreGame(std::uint64_t seed) {
    Random random(seed);
    Game game(random);
    game.ReadPrefs(kFreshPrefs);
    game.Start("");
        game.TickQuests(0);  // the first frame opens the timed quests
    qm::rules::BotRecord rec;
    EXPECT_TRUE(qm::rules::PlayGame(game, rec)) << "seed " << seed;
    std::vector<std::vector<int>> colours(qm::rules::kBoardWidth);
    for (int x = 0; x < qm::rules::kBoardWidth; ++x)
        for (int y = 0; y < qm::rules::kBoardHeight; ++y) colours[static_cast<std::size_t>(x)].push_back(game.state().board.Colour(x, y));
    return golden::GameLine(seed, game.state().score, rec.moves, colours);
}

TEST(CoreGolden, SeededGamesEndAsRecorded) {
    const std::vector<std::string> want = golden::ReadLines(kData + "games.txt");
    ASSERT_EQ(want.size(), static_cast<std::size_t>(golden::kGames));
    int differ = 0;
    for (int i = 0; i < golden::kGames; ++i) {
        const std::string got = CoreGame(golden::kFirstGameSeed + static_cast<std::uint64_t>(i));
        if (got != want[static_cast<std::size_t>(i)] && ++differ <= 5)
            ADD_FAILURE() << "golden: " << want[static_cast<std::size_t>(i)] << "\nrules:  " << got;
    }
    EXPECT_EQ(differ, 0);
}

// The keys the rules keep in the preference file (the scene's own settings, ads and timers are
// compared by the run through the scene).
bool RulesKey(const std::string& k) {
    for (const char* prefix : {"key_high_score", "key_star_collect", "key_rotate", "key_tutorial", "key_magic_block",
                               "key_first_time", "key_save_game", "key_quest_"})
        if (k.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(CoreGolden, SavedGameAndPrefsAfterFiftyMovesAsRecorded) {
    const std::vector<std::string> want = golden::ReadLines(kData + "saves.jsonl");
    ASSERT_EQ(want.size(), static_cast<std::size_t>(golden::kSaves));
    for (const std::string& line : want) {
        const nlohmann::json w = nlohmann::json::parse(line);
        Random random(w["seed"].get<std::uint64_t>());
        Game game(random);
        game.ReadPrefs(kFreshPrefs);
        game.Start("");
        game.TickQuests(0);  // the first frame opens the timed quests
        qm::rules::BotRecord rec;
        while (rec.moves < golden::kSaveMoves) {
            ASSERT_TRUE(qm::rules::PlayGame(game, rec, golden::kSaveMoves));
            if (!game.state().playing && rec.moves < golden::kSaveMoves) game.NewGame();
        }
        nlohmann::json prefs = kFreshPrefs;
        game.WritePrefs(prefs);
        EXPECT_EQ(prefs["key_save_game"].get<std::string>(), w["save"].get<std::string>()) << "seed " << w["seed"];
        nlohmann::json goldenRules = nlohmann::json::object();
        for (auto it = w["prefs"].begin(); it != w["prefs"].end(); ++it)
            if (RulesKey(it.key())) goldenRules[it.key()] = it.value();
        EXPECT_EQ(golden::PrefsDiffer(goldenRules.dump(), prefs.dump()), "") << "seed " << w["seed"];
        // And nothing the rules write that the golden lacks.
        for (auto it = prefs.begin(); it != prefs.end(); ++it) EXPECT_TRUE(goldenRules.contains(it.key())) << it.key();
    }
}

}  // namespace
