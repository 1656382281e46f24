#pragma once
// The leaderboard facade: the game's callers have their calls; a service stands behind them.
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "support/LeaderboardService.h"

namespace qm {

/// One per play scene. Each operation forwards to the attached service and returns at once; with
/// none attached it does nothing. The scene attaches the local top ten (LocalLeaderboard); an
/// online leaderboard is attached the same way, by SetService, in its place or in front of it.
///
/// Instance() is the one registered by its scene, or null (it never makes one).
class Leaderboard : public eng::Component, public eng::SceneSingleton<Leaderboard> {
public:
    void OnSceneStart() override { Register(); }
    /// The service the operations go to (null: none); not owned, it must outlive its use.
    void SetService(LeaderboardService* service) { m_Service = service; }
    LeaderboardService* Service() const { return m_Service; }

    /// Signs in.
    void LogIn() {
        if (m_Service) m_Service->LogIn();
    }
    /// Shows the leaderboard (the leaderboard button calls it).
    void OnShowLeaderBoard() {
        if (m_Service) m_Service->Show();
    }
    /// Records `score` (the end of a game with a new best calls it).
    void OnSubmitScore(int score) {
        if (m_Service) m_Service->SubmitScore(score);
    }
    /// Signs out.
    void OnLogOut() {
        if (m_Service) m_Service->LogOut();
    }

private:
    LeaderboardService* m_Service = nullptr;
};

}  // namespace qm
