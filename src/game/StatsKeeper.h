#pragma once
// Keeps the player's statistics: follows the game in progress and records each finished one.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "rules/StatsBook.h"
#include "rules/StatsCodec.h"

namespace qm {

/// One per play scene. The statistics live under their own keys (never read or written by
/// anything else, and never touching another key):
///   "key_stats_totals_v1"   totals over every game and the day streak,
///   "key_stats_history_v1"  the last 100 finished games,
///   "key_stats_game_v1"     the game in progress (its starting counters and lines so far),
///   "key_stats_aside_v1"    records that could not be read, kept aside (the last 20).
/// They are written when a game starts and when one is finished (and the game in progress when
/// the app is paused or loses focus), never on a move. Stars collected, rotations used and quests
/// completed are what the game's own stored counters grew by; lines come from the board.
/// An unreadable record is set aside, logged, and the rest is used as it is.
/// Registered() is the registered keeper or null.
class StatsKeeper : public eng::Component, public eng::SceneSingleton<StatsKeeper> {
public:
    static constexpr const char* KEY_TOTALS = "key_stats_totals_v1";
    static constexpr const char* KEY_HISTORY = "key_stats_history_v1";
    static constexpr const char* KEY_GAME = "key_stats_game_v1";
    static constexpr const char* KEY_ASIDE = "key_stats_aside_v1";
    static constexpr std::size_t kAsideLimit = 20;

    // The game's moments: each does nothing when no keeper is in the scene, or while a game on
    // the side is played (GameManager::m_KeepsRecords false).
    /// A game begins: a new game, or the first after the tutorial (not a restored one). One begun
    /// before the last counted one had its first move takes its place (counted once).
    static void NoteGameStarted();
    /// One placement cleared `lines` rows and columns (0 does nothing).
    static void NoteLinesCleared(int lines);
    /// The game is over (its result is shown) with `score`: recorded once.
    static void NoteGameFinished(int score);

    /// Registers and reads the stored statistics.
    void OnSceneStart() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;

    void GameStarted();
    void LinesCleared(int lines);
    void GameFinished(int score);

    /// The figures now (the wall clock's moment), with the stored best score.
    StatsFigures Figures() const;
    /// The wall clock's moment now.
    StatsMoment Now() const;
    const StatsBook& book() const { return m_Book; }
    const GameTally& tally() const { return m_Tally; }

    /// Called with each finished game as recorded (the local top ten takes it).
    std::function<void(const GameRecord&)> onRecorded;

    /// Keeps `text`, read under `key` and unreadable, in the aside record, and logs it.
    void SetAside(const char* key, const std::string& text);
    /// What is stored under `key` as text: a text as it is, any other value as its JSON.
    std::string StoredText(const char* key) const;

private:
    static bool Following();
    void Load();
    void SaveTally();
    void SaveAll();
    // The game's lifetime counters now: stars collected, rotations used, quests done.
    void Counters(long& stars, long& rotations, long& quests) const;
    StatsBook m_Book;
    GameTally m_Tally;
    bool m_TallyDirty = false;
};

}  // namespace qm
