// The golden games played through the whole scene: the bot's seeded games end with the recorded
// score, moves and board, and after 50 moves the saved game and the preferences read as recorded.
// Every game starts from a fresh store with the tutorial done; the wall clock stands still, so
// nothing but the moves decides the texts.
//
// QM_GOLDEN_ALL=1 plays all 1,000 recorded games (a few minutes); by default the first 20 and
// every saved-game record. QM_GOLDEN_WRITE=1 records the files anew from this build (only ever
// for a new kind of record: the files are the rules' contract).
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/Board.h"
#include "control/AutoPlayer.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "golden/GoldenFormat.h"

namespace qmtest {
namespace {

const std::string kData = std::string(QM_SOURCE_DIR) + "/tests/golden/data/";

bool Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

struct Run {
    plat::Services services;
    std::string path = services.files().DataDir() + "/prefs.json";
    std::unique_ptr<qm::GameApp> app;
    std::unique_ptr<qm::ControlSession> session;
    std::unique_ptr<qm::AutoPlayer> bot;
    explicit Run(std::uint64_t seed) {
        qm::AutoPlayer::SkipTutorial(services.files(), path);
        qm::GameOptions o;
        o.seed = seed;
        o.skipDrawing = true;
        app = std::make_unique<qm::GameApp>(services, o);
        app->Start();
        session = std::make_unique<qm::ControlSession>(*app, nullptr);
        bot = std::make_unique<qm::AutoPlayer>(*session, nullptr);
    }
};

std::string SceneGame(std::uint64_t seed) {
    Run r(seed);
    std::vector<std::vector<int>> colours;
    long score = -1;
    bool ok = r.bot->Play(1, [&](const qm::AutoPlayStats& st) {
        score = st.scores.back();
        qm::Board* b = qm::Board::Registered();
        for (int x = 0; x < b->m_BoardWidth; ++x) {
            colours.emplace_back();
            for (int y = 0; y < b->m_BoardHeight; ++y) colours.back().push_back(b->GetTile(x, y)->Value);
        }
    });
    EXPECT_TRUE(ok) << "seed " << seed;
    return golden::GameLine(seed, score, r.bot->Stats().moves, colours);
}

std::string SceneSave(std::uint64_t seed) {
    Run r(seed);
    r.bot->SetMoveLimit(golden::kSaveMoves);
    EXPECT_TRUE(r.bot->Play(1000000)) << "seed " << seed;
    r.bot->Settle();
    r.app->prefs().Save();
    const std::string save = r.app->prefs().GetString(qm::KeyString::KEY_SAVE_GAME, "");
    const auto text = r.services.files().Read(r.path);
    nlohmann::json prefs = nlohmann::json::parse(text.value_or(""), nullptr, false);
    return nlohmann::json{{"seed", seed}, {"save", save}, {"prefs", prefs}}.dump();
}

TEST(SceneGolden, SeededGamesEndAsRecorded) {
    const bool write = Env("QM_GOLDEN_WRITE");
    const int games = write || Env("QM_GOLDEN_ALL") ? golden::kGames : 20;
    std::vector<std::string> lines;
    for (int i = 0; i < games; ++i) lines.push_back(SceneGame(golden::kFirstGameSeed + static_cast<std::uint64_t>(i)));
    if (write) {
        ASSERT_TRUE(golden::WriteLines(kData + "games.txt", lines));
        return;
    }
    const std::vector<std::string> want = golden::ReadLines(kData + "games.txt");
    ASSERT_EQ(want.size(), static_cast<std::size_t>(golden::kGames));
    for (int i = 0; i < games; ++i) ASSERT_EQ(lines[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)]);
}

TEST(SceneGolden, SavedGameAndPrefsAfterFiftyMovesAsRecorded) {
    const bool write = Env("QM_GOLDEN_WRITE");
    std::vector<std::string> lines;
    for (int i = 0; i < golden::kSaves; ++i) lines.push_back(SceneSave(golden::kFirstSaveSeed + static_cast<std::uint64_t>(i)));
    if (write) {
        ASSERT_TRUE(golden::WriteLines(kData + "saves.jsonl", lines));
        return;
    }
    const std::vector<std::string> want = golden::ReadLines(kData + "saves.jsonl");
    ASSERT_EQ(want.size(), lines.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const nlohmann::json w = nlohmann::json::parse(want[i]);
        const nlohmann::json got = nlohmann::json::parse(lines[i]);
        // The saved game byte for byte; the preferences key by key (see PrefsDiffer).
        EXPECT_EQ(got["save"].get<std::string>(), w["save"].get<std::string>()) << "seed " << w["seed"];
        EXPECT_EQ(golden::PrefsDiffer(w["prefs"].dump(), got["prefs"].dump()), "") << "seed " << w["seed"];
    }
}

}  // namespace
}  // namespace qmtest
