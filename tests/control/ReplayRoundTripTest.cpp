// Games played through the whole play screen are recorded, and the recordings play back on the
// rules alone to the same scores, boards and saved texts; the folder keeps the last 20; and a
// recording plays through the play screen again, move by move, as it was made.
#include <gtest/gtest.h>

#include "control/AutoPlayer.h"
#include "control/ReplayDriver.h"
#include "game/GameManager.h"
#include "game/GameRecorder.h"
#include "platform/NullServices.h"
#include "rules/KeyString.h"

namespace qmtest {
namespace {

using Json = nlohmann::json;

struct SceneGame {
    long score = 0;
    std::uint64_t board = 0;  // the cells taken when the game ended
};

// A whole play screen over the services' files, past the tutorial, drawing nothing, with the
// greedy bot at its controls. Members start in order: the tutorial is skipped before the app
// reads the prefs, and the app has started before the session drives it.
struct BotAtThePlayScreen {
    BotAtThePlayScreen(plat::Services& services, unsigned seed)
        : tutorialSkipped(qm::AutoPlayer::SkipTutorial(services.files(), "mem/prefs.json")),
          app(services, Options(seed)) {}
    static qm::GameOptions Options(unsigned seed) {
        qm::GameOptions o;
        o.seed = seed;
        o.skipDrawing = true;
        return o;
    }
    bool tutorialSkipped;
    qm::GameApp app;
    bool started = (app.Start(), true);
    qm::ControlSession session{app, nullptr};
    qm::AutoPlayer bot{session, nullptr, qm::AutoBot::Greedy};
};

std::vector<std::string> ListedRecordings(plat::MemoryFileSystem& files) {
    std::vector<std::string> out;
    auto index = files.Read("mem/replays/index.json");
    if (!index) return out;
    Json j = Json::parse(*index, nullptr, false);
    if (j.is_discarded() || !j.contains("files")) return out;
    for (const Json& f : j["files"]) out.push_back("mem/replays/" + f.get<std::string>());
    return out;
}

TEST(Replay, TwentyRecordedGamesPlayBackOnTheRulesToTheSameEnds) {
    plat::Services services;
    auto owned = std::make_unique<plat::MemoryFileSystem>();
    plat::MemoryFileSystem& files = *owned;
    services.SetFiles(std::move(owned));
    BotAtThePlayScreen scene(services, 7);
    ASSERT_TRUE(scene.tutorialSkipped);
    qm::GameApp& app = scene.app;
    qm::AutoPlayer& bot = scene.bot;
    std::vector<SceneGame> ends;
    // Twenty whole games, and a 21st left half way: its recording has no end yet, and the saved
    // game is the position its commands lead to.
    ASSERT_TRUE(bot.Play(21, [&](const qm::AutoPlayStats& st) {
        ends.push_back({st.scores.back(), qm::GameRecorder::SceneAfter().board});
        if (st.games == 20) bot.SetMoveLimit(st.moves + 15);
    }));
    ASSERT_EQ(ends.size(), 20u);
    bot.Settle();
    app.Quit();

    const std::vector<std::string> kept = ListedRecordings(files);
    ASSERT_EQ(kept.size(), 20u);  // the first game's recording went when the 21st began
    EXPECT_FALSE(files.Exists("mem/replays/game-000001.jsonl"));
    EXPECT_EQ(kept.front(), "mem/replays/game-000002.jsonl");
    EXPECT_EQ(kept.back(), "mem/replays/game-000021.jsonl");

    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i]);
        qm::replay::Recording rec;
        std::string error;
        ASSERT_TRUE(qm::replay::Parse(*files.Read(kept[i]), kept[i], rec, error)) << error;
        qm::rules::GameState end;
        ASSERT_TRUE(qm::replay::PlayOnRules(rec, kept[i], error, &end)) << error;
        ASSERT_FALSE(rec.commands.empty());
        if (i + 1 < kept.size()) {
            const SceneGame& scene = ends[i + 1];  // recording k holds game k
            EXPECT_EQ(rec.commands.back().kind, qm::replay::Command::Kind::End);
            EXPECT_EQ(end.score, scene.score);
            EXPECT_EQ(end.board.taken, scene.board);
            EXPECT_FALSE(end.playing);
            EXPECT_EQ(qm::replay::PositionText(end), rec.commands.back().save);
        } else {
            qm::rules::Random r;
            qm::rules::Game g(r);
            g.state() = end;
            EXPECT_TRUE(end.playing);
            EXPECT_EQ(g.SaveText(), app.prefs().GetString(qm::KeyString::KEY_SAVE_GAME, "?"));
            EXPECT_EQ(end.score, qm::GameManager::Registered()->m_Score);
        }
    }
}

// A folder for recordings that cannot be written: play goes on and the saved game is kept as
// ever; nothing of the recordings is left behind.
TEST(Replay, RecordingsThatCannotBeWrittenLeavePlayAndTheSavedGameAlone) {
    struct NoRecordings : plat::MemoryFileSystem {
        int refused = 0;
        bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) override {
            if (path.find("/replays/") != std::string::npos) return ++refused, false;
            return plat::MemoryFileSystem::WriteAtomic(path, bytes, sync);
        }
    };
    plat::Services services;
    auto owned = std::make_unique<NoRecordings>();
    NoRecordings& files = *owned;
    services.SetFiles(std::move(owned));
    BotAtThePlayScreen scene(services, 5);
    ASSERT_TRUE(scene.tutorialSkipped);
    qm::GameApp& app = scene.app;
    qm::AutoPlayer& bot = scene.bot;
    ASSERT_TRUE(bot.Play(2, [&](const qm::AutoPlayStats& st) {
        if (st.games == 1) bot.SetMoveLimit(st.moves + 10);
    }));
    bot.Settle();
    app.Quit();
    EXPECT_GT(files.refused, 0);
    EXPECT_FALSE(app.prefs().Failing());
    EXPECT_EQ(app.prefs().GetString(qm::KeyString::KEY_SAVE_GAME, ""), qm::GameManager::Registered()->SaveText());
    const Json stored = Json::parse(*files.Read("mem/prefs.json"));
    EXPECT_EQ(stored[qm::KeyString::KEY_SAVE_GAME], qm::GameManager::Registered()->SaveText());
    for (const auto& [path, bytes] : files.files) EXPECT_EQ(path.find("/replays/"), std::string::npos) << path;
}

// One recording, made through the play screen, played through a fresh play screen by the
// driver: every move is dropped as recorded and leaves what the recording says.
TEST(Replay, ARecordingPlaysThroughThePlayScreenAgain) {
    std::string text;
    long score = 0;
    {
        plat::Services services;
        BotAtThePlayScreen scene(services, 3);
        ASSERT_TRUE(scene.tutorialSkipped);
        qm::AutoPlayer& bot = scene.bot;
        ASSERT_TRUE(bot.Play(1));
        score = bot.Stats().scores.back();
        text = qm::GameRecorder::Registered()->Text();
    }
    qm::replay::Recording rec;
    std::string error;
    ASSERT_TRUE(qm::replay::Parse(text, "game.jsonl", rec, error)) << error;

    plat::Services services;
    services.files().WriteAtomic("mem/prefs.json", qm::ReplayDriver::StartPrefs(rec.header).dump(), false);
    qm::GameOptions o;
    o.seed = rec.header.seed;
    o.skipDrawing = true;
    o.recordGames = false;
    qm::GameApp app(services, o);
    app.Start();
    qm::ReplayDriver::SeedScene(app, rec.header);
    qm::ReplayDriver driver(app, rec, "game.jsonl");
    for (long frame = 0; frame < 60L * 3600 && !driver.Done() && !driver.Failed(); ++frame) {
        driver.BeforeFrame();
        app.Tick(1.0 / 60.0);
    }
    ASSERT_TRUE(driver.Done()) << driver.Error();
    EXPECT_EQ(driver.Played(), static_cast<int>(rec.commands.size()));
    EXPECT_EQ(driver.Score(), score);
    EXPECT_FALSE(qm::GameRecorder::Registered()->Recording());  // a replay records nothing
}

}  // namespace
}  // namespace qmtest
