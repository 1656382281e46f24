#pragma once
// What stands behind the leaderboard facade: the local top ten, or an online service.

namespace qm {

/// A leaderboard the facade forwards to. Every operation returns at once; a service that talks
/// to a network does so in the background and never fails the caller.
class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;
    /// Signs the player in (where the service has accounts).
    virtual void LogIn() {}
    /// Shows the leaderboard to the player.
    virtual void Show() {}
    /// Records a score (the end of a game with a new best submits the new best).
    virtual void SubmitScore(int /*score*/) {}
    /// Signs the player out.
    virtual void LogOut() {}
};

}  // namespace qm
