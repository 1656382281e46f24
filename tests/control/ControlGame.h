#pragma once
// A whole game on null services in virtual time, played as a script plays it: one session on the
// game, a JSON command in and its answer out.
#include <memory>

#include "control/ControlSession.h"
#include "game/GameFixture.h"

namespace qmtest {

class ControlGame : public GameFixture {
protected:
    std::unique_ptr<qm::ControlSession> session;

    /// Starts a game whose store holds `prefs` and opens a session on it (no wall clock).
    void Open(nlohmann::json prefs = nlohmann::json::object()) {
        StartGame(std::move(prefs));
        session = std::make_unique<qm::ControlSession>(*app, nullptr);
    }
    nlohmann::json Command(const nlohmann::json& request) {
        return nlohmann::json::parse(session->HandleLine(request.dump()));
    }
    nlohmann::json State() { return Command({{"cmd", "state"}}); }
};

}  // namespace qmtest
