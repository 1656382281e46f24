#pragma once
// The daily challenge: one game a day on the same deals for everyone, played beside the normal
// game without touching it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "game/GamePopups.h"
#include "rules/DailyRecord.h"
#include "rules/Random.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace qm {

/// One per play scene. The daily game of a local date deals from the date's seed
/// (rules::DailySeed: 2026-12-31 deals from 20261231), so every player meets the same trays on
/// the same date and the same moves. It lives under keys of its own:
///   "key_daily_save_game"  the daily game in progress (the saved game's form),
///   "key_daily_v1"         the record of the days (rules::DailyRecord) with the open attempt,
///                          its score so far and where its dealing stands.
/// While it is played the game controller keeps its records to itself (GameManager::
/// m_KeepsRecords): the normal saved game, the best score, the lifetime counters, the quests,
/// the statistics and the top ten are left exactly as they were. Going home saves the daily game
/// and restores the normal one from its saved game, with its continue, new-best mark and rotate
/// mode as they were; coming back the same day restores the daily game.
///
/// A switch asked for while a shape is still landing waits for the end of that move. The date
/// is the wall clock's (the platform's seam); a daily game begun before midnight goes on as that
/// date's game. Main thread. Registered() is the registered instance or null.
class DailyChallenge : public eng::Component, public eng::SceneSingleton<DailyChallenge> {
public:
    static constexpr const char* KEY_SAVE_GAME = "key_daily_save_game";
    static constexpr const char* KEY_RECORD = "key_daily_v1";
    /// Rows of recent days in the popup (today first).
    static constexpr int kRecentDays = 7;

    // ---- Scene objects (set by the builder; any may be null) ------------------------------------------
    /// The popup's texts: the date, today's result, days in a row, the best day.
    eng::Text* m_TextDate = nullptr;
    eng::Text* m_TextToday = nullptr;
    eng::Text* m_TextTodayNote = nullptr;
    eng::Text* m_TextStreak = nullptr;
    eng::Text* m_TextBest = nullptr;
    /// One row a recent day, today first: its root, its date and its score.
    std::vector<eng::GameObject*> m_RecentRows;
    std::vector<eng::Text*> m_RecentDates;
    std::vector<eng::Text*> m_RecentScores;
    /// The popup's main button and its label; the way home (shown in a daily game).
    eng::GameObject* m_PlayButton = nullptr;
    eng::Text* m_PlayLabel = nullptr;
    eng::GameObject* m_LeaveButton = nullptr;
    /// The top bar's button (hidden during the tutorial, like the pause button).
    eng::GameObject* m_Button = nullptr;
    /// The top bar's button: its calendar face (outside a daily game) and its home face.
    eng::GameObject* m_IconCalendar = nullptr;
    eng::GameObject* m_IconHome = nullptr;
    /// Shown only in a daily game (the daily tag with its date) or only outside one (the best
    /// score's row, the pause popup's restart).
    std::vector<eng::GameObject*> m_ShowInDaily;
    std::vector<eng::GameObject*> m_HideInDaily;
    eng::Text* m_TextTag = nullptr;
    /// The screen's popups: PopupDaily opens and closes through them (unset: NoGamePopups).
    /// Null stands for NoGamePopups.
    void SetPopups(std::shared_ptr<GamePopups> popups) { m_Popups = popups ? std::move(popups) : std::make_shared<NoGamePopups>(); }

    // ---- Lifecycle -----------------------------------------------------------------------------------
    /// Registers and reads the record.
    void OnSceneStart() override;
    /// Shows the top bar's face.
    void OnStart() override;
    /// Carries out a switch asked for, once no move is under way.
    void OnFrame() override;
    /// Keeps the open attempt's score and dealing in the record (stored with the frame's write).
    void OnLateFrame() override;

    // ---- Operations ----------------------------------------------------------------------------------
    /// The top bar's button: the popup outside a daily game, home inside one.
    void OnDailyButton();
    /// The popup's main button: today's game (begun, resumed or gone back to).
    void OnPlayButton();
    /// Opens the popup with its figures as they are now.
    void ShowPanel();
    /// Asks to begin or resume today's game: false when today is played already, the tutorial
    /// runs or no game controller is there. Carried out at once when no move is under way,
    /// else at the end of it.
    bool RequestStart();
    /// Asks to go back to the normal game (nothing outside a daily game).
    void RequestLeave();
    /// The back key with no popup open (the scene builder hands it to the play screen's canvas):
    /// home from a daily game and true; false outside one, so the quit question follows.
    bool OnBackWithNoPopup();

    /// A daily game is on the board.
    bool Active() const { return m_Active; }
    /// A switch is waiting for the end of a move.
    bool Pending() const { return m_Pending != Switch::None; }
    /// Forgets a switch still waiting.
    void CancelPending() { m_Pending = Switch::None; }
    /// Today (local days since 1970-01-01, by the wall clock).
    std::int64_t Today() const;
    /// The date of the daily game on the board, or today's outside one.
    std::int64_t Day() const { return m_Active ? m_Day : Today(); }
    /// The seed of `day`'s game.
    static std::uint64_t SeedOf(std::int64_t day);
    /// "2026-12-31".
    static std::string IsoDate(std::int64_t day);
    /// "Thursday 31 December 2026".
    static std::string LongDate(std::int64_t day);
    /// "Thu 31 Dec".
    static std::string ShortDate(std::int64_t day);
    const rules::DailyRecord& record() const { return m_Record; }
    /// Fills the popup's texts and buttons.
    void Refresh();

private:
    enum class Switch { None, Start, Leave };
    bool Quiet() const;
    bool Enter();
    void Leave();
    void Finished(int score);
    void Store();
    // Records an attempt whose date has passed, with the score it reached.
    void CloseStale();
    void ShowFaces();
    void Persist();

    rules::DailyRecord m_Record;
    bool m_Active = false;
    Switch m_Pending = Switch::None;
    std::int64_t m_Day = 0;
    // The normal game's dealing and the flags its saved game does not keep.
    rules::Random m_NormalRandom;
    bool m_NormalPlayOn = false, m_NormalNewBest = false, m_NormalRotating = false;
    // What the record last stored of the open attempt.
    int m_StoredScore = -1;
    std::vector<std::uint32_t> m_StoredRandom;
    std::shared_ptr<GamePopups> m_Popups = std::make_shared<NoGamePopups>();
};

}  // namespace qm
