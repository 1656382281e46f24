#pragma once
// The leaderboard facade: the game's callers have their calls, and nothing stands behind them.
#include "engine/Component.h"

namespace qm {

/// One per play scene. Every operation returns at once and does nothing.
class Leaderboard : public eng::Component {
public:
    ~Leaderboard() override;
    /// The instance registered by its scene, or null (this accessor never makes one).
    static Leaderboard* Instance();

    void OnSceneStart() override;
    /// Does nothing.
    void LogIn() {}
    /// Does nothing (the leaderboard button calls it).
    void OnShowLeaderBoard() {}
    /// Does nothing with `score` (the end of a game with a new best calls it).
    void OnSubmitScore(int /*score*/) {}
    /// Does nothing.
    void OnLogOut() {}
};

}  // namespace qm
