#pragma once
// Named-state animation: triggers move between states declared in code; states drive visuals.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {

/// A small state machine of timed states. Each state has a duration, an optional state that
/// follows when it ends ("" stays), and an optional apply function called every frame with the
/// state's normalised time 0..1. Triggers name a target state (optionally only from one state).
/// Advanced by the scene in the tween phase while enabled; a trigger set while disabled waits.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;
    /// Declares a state. The first declared state is the entry state.
    void AddState(const std::string& name, float duration, const std::string& next = "",
                  std::function<void(float)> apply = nullptr);
    /// Declares a trigger: it switches to `to` (from any state when `from` is empty).
    void AddTrigger(const std::string& trigger, const std::string& to, const std::string& from = "");
    /// Fires a trigger; applied at the animator's next advance. Unknown names are ignored.
    void SetTrigger(const std::string& trigger);
    /// Jumps straight to a state (normalised time 0), applying it at once.
    void Play(const std::string& state);
    /// The current state's name ("" before any state is declared).
    const std::string& CurrentStateName() const { return m_Current; }
    /// True when the current state is `name`.
    bool IsName(const std::string& name) const { return m_Current == name; }
    /// Normalised time of the current state (1 once a stay-state has run out).
    float NormalizedTime() const;
    /// Advances by dt seconds (the scene calls this).
    void Advance(float dt);

private:
    struct State {
        float duration = 0;
        std::string next;
        std::function<void(float)> apply;
    };
    struct Trigger {
        std::string to, from;
    };
    void Enter(const std::string& state);
    std::map<std::string, State> m_States;
    std::map<std::string, Trigger> m_Triggers;
    std::vector<std::string> m_Pending;
    std::string m_Current;
    float m_Time = 0;
};

}  // namespace eng
