/*
 * Turns the player's commands into a replay text and stores it as one file per game. BeginGame
 * fills the header from the live scene and opens the recording; the command hooks then append
 * through Add, and MoveEnded goes back to attach the resulting board to a move already in the
 * list. The disk is touched when Flush or Close calls Write, which puts out the whole text again
 * rather than adding to it. Hooks called while no recording is open change nothing, so BeginGame
 * has to come first.
 */
#include "game/GameRecorder.h"

#include <fmt/format.h>

#include "ads/AdController.h"
#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace qm {

namespace {
GameRecorder* g_Instance = nullptr;
using Json = nlohmann::json;
using Kind = replay::Command::Kind;

replay::Command Cmd(Kind kind) {
    replay::Command c;
    c.kind = kind;
    return c;
}

bool VideoReady() {
    AdController* ads = AdController::Registered();
    return ads && ads->IsRewardVideoLoaded();
}
}  // namespace

GameRecorder::GameRecorder() = default;

GameRecorder::~GameRecorder() {
    // Another recorder may have registered since, and its entry must survive this one's end.
    if (g_Instance == this) g_Instance = nullptr;
}

GameRecorder* GameRecorder::Registered() { return g_Instance; }

void GameRecorder::OnSceneStart() { g_Instance = this; }

void GameRecorder::OnPause(bool paused) {
    if (paused) Flush();
}

void GameRecorder::OnFocus(bool focused) {
    if (!focused) Flush();
}

double GameRecorder::Now() const { return scene().clock().UnscaledTime() - m_Start; }

replay::After GameRecorder::SceneAfter() {
    replay::After a;
    GameManager* gm = GameManager::Registered();
    Board* board = Board::Registered();
    // Without a game or a board the caller gets a default After.
    if (!gm || !board) return a;
    a.score = gm->m_Score;
    a.rotateProgress = gm->m_RotateProgress;
    a.rotateCount = gm->m_RotateCount;
    for (int x = 0; x < board->m_BoardWidth && x < rules::kBoardWidth; ++x)
        for (int y = 0; y < board->m_BoardHeight && y < rules::kBoardHeight; ++y) {
            const Tile* t = board->GetTile(x, y);
            // Value 0 is an empty cell, so stars are looked for on filled cells alone.
            if (!t || t->Value == 0) continue;
            a.board |= rules::CellBit(x, y);
            if (t->Block && t->Block->IsStarShown()) a.stars |= rules::CellBit(x, y);
        }
    for (std::size_t k = 0; k < 3; ++k) {
        const Shape* s = k < gm->m_TrayBlocks.size() ? gm->m_TrayBlocks[k] : nullptr;
        // An empty slot and a placed shape both read -1: ids 4, 7, 2 with the middle shape placed
        // give 4, -1, 2.
        a.tray[k] = !s || s->placed ? -1 : gm->trayIds[k];
    }
    return a;
}

void GameRecorder::BeginGame() {
    if (!m_Enabled) return;
    GameManager* gm = GameManager::Registered();
    if (!gm || gm->m_DoingTutorial) return;
    // Must come before the resets below, which overwrite the header and the commands that Close
    // still writes.
    if (m_Open) Close("stopped");
    m_Header = replay::Header{};
    m_Header.seed = m_Seed;
    // The seed alone would not do for a later game of the same run, as the source has moved on by
    // then.
    m_Header.random = scene().random().State();
    m_Header.hasRandom = true;
    m_Header.build = m_Build;
    m_Header.rules = replay::RulesIdentity();
    m_Header.start = gm->SaveText();
    // The counters the rules read, as the rules would store them (nothing else of the store).
    rules::Random unused;
    // A scratch game reads the whole store and writes back just the keys it knows, which filters
    // the prefs. The random source is there only for the constructor.
    rules::Game counters(unused);
    counters.ReadPrefs(scene().prefs().Snapshot());
    Json prefs = Json::object();
    counters.WritePrefs(prefs);
    // The reward shapes switched on, which dealing draws from.
    for (int id = 1; id <= rules::kQuestCount; ++id) {
        const std::string key = KeyString::ForQuest(KeyString::KEY_USING_QUEST, id);
        if (scene().prefs().GetInt(key, 0) == 1) prefs[key] = 1;
    }
    // The position is already in the header's start text.
    prefs.erase(KeyString::KEY_SAVE_GAME);
    prefs.erase("key_save_game_corrupt");
    m_Header.prefs = prefs;
    m_Commands.clear();
    m_OverSave.clear();
    m_Waiting = 0;
    m_Open = true;
    m_Listed = false;
    m_Start = scene().clock().UnscaledTime();
    // An empty path makes the first Write choose a new file name, and m_Listed at false makes it
    // enter that name in the index.
    m_Path.clear();
}

void GameRecorder::Add(replay::Command c) {
    if (!m_Enabled || !m_Open) return;
    c.t = Now();
    m_Commands.push_back(std::move(c));
}

void GameRecorder::Place(int slot, int col, int row) {
    replay::Command c = Cmd(Kind::Place);
    c.slot = slot;
    c.col = col;
    c.row = row;
    Add(std::move(c));
}

void GameRecorder::RotateMode() { Add(Cmd(Kind::RotateMode)); }

void GameRecorder::Rotate(int slot) {
    replay::Command c = Cmd(Kind::Rotate);
    c.slot = slot;
    Add(std::move(c));
}

void GameRecorder::Magic(int slot) {
    replay::Command c = Cmd(Kind::Magic);
    c.slot = slot;
    Add(std::move(c));
}

void GameRecorder::RotateReward() { Add(Cmd(Kind::RotateReward)); }

void GameRecorder::Continue(bool accepted) {
    replay::Command c = Cmd(Kind::Continue);
    c.accepted = accepted;
    Add(std::move(c));
}

void GameRecorder::QuestShape(int quest, bool on) {
    replay::Command c = Cmd(Kind::QuestShape);
    c.quest = quest;
    c.on = on;
    Add(std::move(c));
}

void GameRecorder::MoveEnded() {
    if (!m_Open) return;
    // The position the game ended on, before the end's fade greys it and takes its stars.
    GameManager* gm = GameManager::Registered();
    if (gm && !gm->m_Playing) m_OverSave = gm->SaveText();
    // m_Waiting moves past commands that get no result, such as rotations and a declined continue.
    // With Place, Rotate, Place, the first call fills entry 0 and stops at 1; the second skips
    // entry 1, fills entry 2 and stops at 3. If nothing waits, it rests at the list's end, where
    // the next command will land.
    for (; m_Waiting < m_Commands.size(); ++m_Waiting) {
        replay::Command& c = m_Commands[m_Waiting];
        if ((c.kind == Kind::Place || (c.kind == Kind::Continue && c.accepted)) && !c.after) {
            c.after = SceneAfter();
            c.video = VideoReady();
            ++m_Waiting;
            return;
        }
    }
}

void GameRecorder::GameOver() {
    if (m_Open) Close("over");
}

void GameRecorder::Close(const std::string& why) {
    replay::Command end = Cmd(Kind::End);
    end.t = Now();
    end.why = why;
    GameManager* gm = GameManager::Registered();
    // Only "over" uses the position kept by MoveEnded. Without one, or for another reason, the
    // live game is read, and with no game manager the save is empty.
    end.save = why == "over" && !m_OverSave.empty() ? m_OverSave : gm ? gm->SaveText() : "";
    m_Commands.push_back(std::move(end));
    Write();
    m_Open = false;
}

void GameRecorder::Flush() {
    // A game without a command yet leaves no file behind.
    if (m_Open && !m_Commands.empty()) Write();
}

std::string GameRecorder::Text() const {
    if (!m_Open && m_Commands.empty()) return "";
    std::string out = replay::HeaderLine(m_Header);
    for (const replay::Command& c : m_Commands) out += replay::CommandLine(c);
    return out;
}

// The recording, then the list: a new recording goes on the list (a fresh number from it) and the
// oldest beyond kKept are removed. Any failure leaves the game alone and the files as they were.
bool GameRecorder::Write() {
    plat::FileSystem& files = scene().services().files();
    const std::string folder = files.DataDir() + "/" + kFolder;
    const std::string indexPath = folder + "/" + kIndex;
    auto warn = [&](const std::string& what) {
        // Logs the first of a run of failures; the flag is cleared once a recording has been
        // written again.
        if (!m_WarnedOnce) eng::Log::Infof("game recording not kept: {} ({})", what, files.LastError());
        m_WarnedOnce = true;
        return false;
    };
    if (!files.MakeFolder(folder)) return warn("the folder " + folder + " cannot be made");
    Json index = Json::object();
    if (auto bytes = files.Read(indexPath)) {
        // With exceptions off, broken text yields a discarded value instead of a throw. The index
        // then counts as empty, as does one that is not an object.
        index = Json::parse(*bytes, nullptr, false);
        if (index.is_discarded() || !index.is_object()) index = Json::object();
    }
    long next = index.contains("next") && index["next"].is_number_integer() ? index["next"].get<long>() : 1;
    // Names holding a slash are left out, because names from this list are later joined to the
    // folder and removed.
    std::vector<std::string> list;
    if (index.contains("files") && index["files"].is_array())
        for (const Json& f : index["files"])
            if (f.is_string() && f.get_ref<const std::string&>().find('/') == std::string::npos) list.push_back(f.get<std::string>());
    // The name is chosen at a game's first write, so later writes replace the same file. With next
    // at 7 it is game-000007.jsonl, and next becomes 8.
    if (m_Path.empty()) m_Path = folder + "/" + fmt::format("game-{:06}.jsonl", next++);
    if (!files.WriteAtomic(m_Path, Text(), false)) return warn("cannot write " + m_Path);
    m_WarnedOnce = false;
    // Once the game is in the index, later flushes need to renew only its own file.
    if (m_Listed) return true;
    const std::string name = m_Path.substr(folder.size() + 1);
    list.push_back(name);
    std::vector<std::string> gone;
    // The oldest name is at the front: 20 listed games and the new one make 21, so one goes.
    while (static_cast<int>(list.size()) > kKept) {
        gone.push_back(list.front());
        list.erase(list.begin());
    }
    Json out = Json::object();
    out["next"] = next;
    out["files"] = list;
    // The index is replaced before any old file is removed. If this fails, the old list still
    // matches the files on disk, and m_Listed stays false so that the next Write tries the listing
    // again.
    if (!files.WriteAtomic(indexPath, out.dump() + "\n", false)) return warn("cannot write " + indexPath);
    m_Listed = true;
    for (const std::string& f : gone) files.Remove(folder + "/" + f);
    return true;
}

}  // namespace qm
