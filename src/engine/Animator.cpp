/*
 * Plays named, timed states and switches between them. SetTrigger only queues a known name;
 * Advance takes the queue, enters the targets, then moves time on and applies the current state.
 * Triggers, Play and follow-on states all go through Enter, which restarts the time.
 */
#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Animator::Animator() = default;
Animator::~Animator() {
    if (HasObject()) scene().UnregisterAnimator(this);
}

void Animator::AddState(const std::string& name, float duration, const std::string& next, std::function<void(float)> apply) {
    m_States[name] = State{duration, next, std::move(apply)};
    // The entry state becomes current without its apply being called; that waits for the first
    // Advance.
    if (m_Current.empty()) m_Current = name;
}

void Animator::AddTrigger(const std::string& trigger, const std::string& to, const std::string& from) {
    m_Triggers[trigger] = Trigger{to, from};
}

void Animator::SetTrigger(const std::string& trigger) {
    if (m_Triggers.count(trigger)) m_Pending.push_back(trigger);
}

void Animator::Enter(const std::string& state) {
    if (!m_States.count(state)) return;
    m_Current = state;
    m_Time = 0;
    auto& s = m_States[state];
    if (s.apply) s.apply(0);
}

void Animator::Play(const std::string& state) { Enter(state); }

float Animator::NormalizedTime() const {
    auto it = m_States.find(m_Current);
    // A state without duration counts as finished, which also avoids dividing by zero.
    if (it == m_States.end() || it->second.duration <= 0) return 1;
    return Clamp(m_Time / it->second.duration, 0, 1);
}

void Animator::Advance(float dt) {
    if (!enabled || !gameObject().ActiveInHierarchy()) return;
    // Taking the queue first lets an apply callback set triggers during the loop; they wait for
    // the next advance.
    auto pending = std::move(m_Pending);
    m_Pending.clear();
    for (const auto& name : pending) {
        const Trigger& t = m_Triggers[name];
        if (t.from.empty() || t.from == m_Current) Enter(t.to);
    }
    auto it = m_States.find(m_Current);
    if (it == m_States.end()) return;
    m_Time += dt;
    State& s = it->second;
    float n = s.duration <= 0 ? 1.f : Clamp(m_Time / s.duration, 0, 1);
    if (s.apply) s.apply(n);
    // Time past the end is dropped: 0.27 s into a 0.25 s state, the next one still starts at 0.
    if (n >= 1 && !s.next.empty()) Enter(s.next);
}

}  // namespace eng
