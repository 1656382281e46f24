// The data folder as the real binary meets it: removed while the game runs, turned into a file,
// unusable at the start, shared with a second copy, and a newest file torn by a power cut.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "e2e/GameProcess.h"

namespace {

using Json = nlohmann::json;
using qmtest::BoardDigits;
using qmtest::FirstFit;
using qmtest::GameProcess;
using qmtest::RunToEnd;
using qmtest::TempDir;

// Reads in binary so that zero bytes and line ends come back exactly as stored. A file that cannot
// be opened gives nullopt while an empty one gives "", so comparing two results also notices a
// file that appeared or vanished.
std::optional<std::string> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The saved game's board in the store of `dir` (64 digits as BoardDigits gives), "" when none.
std::string SavedBoard(const std::string& dir) {
    // With exceptions switched off, a missing file (read as "") and a malformed one both come back
    // as discarded, so neither throws out of the test.
    const Json prefs = Json::parse(Slurp(dir + "/prefs.json").value_or(""), nullptr, false);
    if (prefs.is_discarded() || !prefs.contains("key_save_game")) return "";
    // The saved game sits in the store as a string that itself holds JSON, hence the second parse.
    const Json game = Json::parse(prefs["key_save_game"].get<std::string>(), nullptr, false);
    return game.is_discarded() ? "" : game.dump();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller starts a game on the folder.
void Plant(const std::string& dir, const std::string& prefs) { std::ofstream(dir + "/prefs.json") << prefs; }

// Places the first shape that fits; the state after it.
Json Move(GameProcess& game) {
    // Asks for the state itself, so callers may have sent other commands since their last Move.
    Json s = game.Send({{"cmd", "state"}});
    int slot = 0, col = 0, row = 0;
    // EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used in a function
    // that returns Json. A board without a fit is recorded as a failure and the drop is still
    // tried at 0, 0, 0.
    EXPECT_TRUE(FirstFit(s, slot, col, row));
    Json a = game.Send({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}});
    EXPECT_TRUE(a.value("placed", false)) << a.dump();
    game.Send({{"cmd", "advance"}, {"seconds", 1}});
    return game.Send({{"cmd", "state"}});
}

TEST(DataFolder, RemovedWhilePlayingIsMadeAgainWithTheWholeState) {
    TempDir root;
    const std::string dir = root.path() + "/data";
    std::filesystem::create_directory(dir);
    // 321 works as a marker: remove_all deletes its only copy on disk, so finding it again proves
    // that the running game wrote it from memory.
    Plant(dir, R"({"key_tutorial":4,"key_high_score":321})");
    GameProcess game({"--headless", "--control", "--data-dir", dir});
    ASSERT_TRUE(game.Started());
    game.Send({{"cmd", "advance"}, {"seconds", 1}});
    Move(game);
    std::filesystem::remove_all(dir);
    // The folder is already gone when this move is made, so any store read below was written by
    // the running process after the removal.
    const Json s = Move(game);
    const Json prefs = Json::parse(Slurp(dir + "/prefs.json").value_or(""), nullptr, false);
    ASSERT_FALSE(prefs.is_discarded()) << "no store in the folder after the next move";
    EXPECT_EQ(prefs.value("key_high_score", 0), 321) << "the whole state, not only what changed";
    EXPECT_EQ(prefs.value("key_tutorial", 0), 4);
    EXPECT_NE(SavedBoard(dir), "");
    EXPECT_FALSE(s.contains("saveProblem"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/quillmere.lock")) << "the lock is taken again";
    EXPECT_EQ(game.CloseAndWait(), 0);
}

TEST(DataFolder, ProgressThatCannotBeSavedIsToldAndEndsWithStatusFive) {
    TempDir root;
    const std::string dir = root.path() + "/data";
    std::filesystem::create_directory(dir);
    Plant(dir, R"({"key_tutorial":4})");
    // Kept beside the data folder, not in it, because that folder is deleted and replaced below.
    const std::string errPath = root.path() + "/stderr";
    GameProcess game({"--headless", "--control", "--data-dir", dir}, errPath);
    ASSERT_TRUE(game.Started());
    game.Send({{"cmd", "advance"}, {"seconds", 1}});
    Move(game);
    // A file where the folder was: nothing can be written, and the folder cannot be made again.
    std::filesystem::remove_all(dir);
    std::ofstream(dir) << "in the way";
    const Json s = Move(game);
    ASSERT_TRUE(s.contains("saveProblem")) << "the state does not tell";
    EXPECT_EQ(s["saveProblem"], "the data folder is not a folder");
    game.Send({{"cmd", "advance"}, {"seconds", 1}});  // it keeps trying, and goes on playing
    // Sent as a command instead of closing the input, because the answer has to be read before the
    // exit status is collected.
    const Json quit = game.Send({{"cmd", "quit"}});
    // The default of true makes a missing "ok" fail as well, for example the empty object Send
    // gives when the process died without answering.
    EXPECT_FALSE(quit.value("ok", true)) << "a quit that lost the progress answered ok";
    EXPECT_NE(quit.value("error", "").find("could not be saved"), std::string::npos) << quit.dump();
    EXPECT_EQ(game.Wait(), 5);
    // Read only after Wait, when the child has ended and can add nothing more to the file.
    const std::string err = Slurp(errPath).value_or("");
    EXPECT_NE(err.find("progress could not be saved to " + dir + "/prefs.json"), std::string::npos) << err;
}

TEST(DataFolder, AFolderThatCannotBeUsedIsRefusedAtTheStart) {
    TempDir root;
    const std::string file = root.path() + "/a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string dir, says;
    };
    // Two ways to fail: the path is itself a regular file, or it lies below one, where no
    // directory can be created.
    for (const Case& c : {Case{file, "is a file, not a folder"}, Case{file + "/below", "cannot be made"}}) {
        SCOPED_TRACE(c.dir);
        std::string out, err;
        EXPECT_EQ(RunToEnd({"--headless", "--control", "--data-dir", c.dir}, &out, &err), 3);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("--data-dir"), std::string::npos) << err;
        EXPECT_EQ(out, "") << "it played on";
    }
    // Neither attempt may replace or change the file that stood in the way.
    EXPECT_EQ(Slurp(file), std::optional<std::string>("not a folder"));
}

TEST(DataFolder, ASecondCopyOnTheSameFolderStopsAndWritesNothing) {
    TempDir dir;
    Plant(dir.path(), R"({"key_tutorial":4})");
    GameProcess first({"--headless", "--control", "--data-dir", dir.path()});
    ASSERT_TRUE(first.Started());
    first.Send({{"cmd", "advance"}, {"seconds", 1}});
    Move(first);
    // No command goes to the first copy between this read and the one after the loop, so a
    // difference points at the second copies.
    const std::optional<std::string> before = Slurp(dir.path() + "/prefs.json");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--control", "--data-dir", dir.path()},
          std::vector<std::string>{"--autoplay", "1", "--scene", "--data-dir", dir.path()}}) {
        std::string out, err;
        // args[1] labels the failing run: "--control" for the first list, "1" for the autoplay
        // one.
        EXPECT_EQ(RunToEnd(args, &out, &err), 4) << args[1];
        EXPECT_NE(err.find("already running"), std::string::npos) << err;
    }
    EXPECT_EQ(Slurp(dir.path() + "/prefs.json"), before) << "the second copy touched the first one's saves";
    EXPECT_EQ(first.CloseAndWait(), 0);
    // Once the first has ended, the folder is free again.
    EXPECT_EQ(RunToEnd({"--headless", "--data-dir", dir.path()}), 0);
}

TEST(Display, WithoutOneTheWindowIsRefusedNamingHeadless) {
    TempDir dir;
    std::optional<std::string> display, wayland, driver;
    // Spawn hands this process's environment to the child, so the variables must be gone here
    // before RunToEnd is called.
    for (auto [name, keep] : {std::pair{"DISPLAY", &display}, std::pair{"WAYLAND_DISPLAY", &wayland},
                              std::pair{"SDL_VIDEODRIVER", &driver}}) {
        // Copied into a string because the pointer from getenv may not outlive the unsetenv. A
        // variable that was not set leaves its optional empty.
        if (const char* v = std::getenv(name)) *keep = v;
        ::unsetenv(name);
    }
    std::string err;
    // --seconds bounds a game that opened an unseen window anyway.
    const int rc = RunToEnd({"--data-dir", dir.path(), "--seconds", "2"}, nullptr, &err);
    // Put back before the checks, since later tests in this process share the environment. Only
    // variables that were set return; one set to "" comes back as "", not as unset.
    if (display) ::setenv("DISPLAY", display->c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    if (driver) ::setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
}

// A power cut leaves the newest file torn; the start falls back to the last synced generation,
// losing at most the moves since that sync (a pause syncs).
TEST(DataFolder, ATornNewestFileFallsBackToTheLastSyncedGeneration) {
    // Truncated loses the second half of the file; HalfWritten keeps the full length but has zero
    // bytes there, as when the size reached the disk before the data.
    enum class Tear { Truncated, HalfWritten };
    for (Tear tear : {Tear::Truncated, Tear::HalfWritten}) {
        SCOPED_TRACE(tear == Tear::Truncated ? "truncated" : "half written");
        // A new folder for each kind of tear, so the .corrupt file of the first round cannot
        // satisfy the check in the second.
        TempDir dir;
        Plant(dir.path(), R"({"key_tutorial":4})");
        std::string syncedBoard, newestBoard;
        int syncedScore = 0, newestScore = 0;
        {
            GameProcess game({"--headless", "--control", "--data-dir", dir.path()});
            ASSERT_TRUE(game.Started());
            game.Send({{"cmd", "advance"}, {"seconds", 1}});
            Json s = Move(game);
            s = Move(game);
            game.Send({{"cmd", "pause"}, {"paused", true}});
            game.Send({{"cmd", "pause"}, {"paused", false}});
            syncedBoard = BoardDigits(s);
            syncedScore = s["score"];
            s = Move(game);  // written, not synced
            newestBoard = BoardDigits(s);
            newestScore = s["score"];
            // Were the two boards equal, the checks below could not tell which generation was
            // loaded.
            ASSERT_NE(newestBoard, syncedBoard);
            // SIGKILL leaves the game no chance to save on its way out, so the store stays as the
            // last move left it.
            game.Kill(9);
        }
        const std::string path = dir.path() + "/prefs.json";
        std::string bytes = Slurp(path).value_or("");
        // Also catches a missing store, which reads as "", and makes sure that the cut falls
        // inside real content.
        ASSERT_GT(bytes.size(), 100u);
        // For a file of 301 bytes half is 150: truncating leaves 150 bytes, half writing leaves
        // 150 followed by 151 zero bytes.
        const std::size_t half = bytes.size() / 2;
        if (tear == Tear::Truncated) {
            bytes.resize(half);
        } else {
            bytes.replace(half, std::string::npos, std::string(bytes.size() - half, '\0'));
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        GameProcess game({"--headless", "--control", "--data-dir", dir.path()});
        ASSERT_TRUE(game.Started());
        game.Send({{"cmd", "advance"}, {"seconds", 1}});
        const Json s = game.Send({{"cmd", "state"}});
        ASSERT_TRUE(s["playing"].get<bool>());
        const std::string board = BoardDigits(s);
        // Either generation is accepted, but nothing else: an empty board or a mixture of the two
        // fails.
        EXPECT_TRUE(board == syncedBoard || board == newestBoard) << board;
        // The score has to belong to the same generation as the board, so a new board with an old
        // score fails.
        EXPECT_EQ(s["score"].get<int>(), board == newestBoard ? newestScore : syncedScore);
        EXPECT_GE(s["highScore"].get<int>(), syncedScore);
        // Compared byte for byte with what was planted, zero bytes included, so the copy must be
        // the torn file itself and not a repaired one.
        EXPECT_EQ(Slurp(path + ".corrupt"), std::optional<std::string>(bytes)) << "the torn file is kept aside";
        EXPECT_EQ(game.CloseAndWait(), 0);
    }
}

}  // namespace
