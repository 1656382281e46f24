/*
 * Forwards a component's timing calls to the scene of its object, with the component's pointer and
 * a name as the key. Only the destructor and IsActiveAndEnabled test the object pointer; the other
 * methods need an attached component.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Component::~Component() {
    if (m_GameObject) m_GameObject->GetScene().StopAllSequences(this);
}

Transform& Component::transform() const { return m_GameObject->transform(); }
Scene& Component::scene() const { return m_GameObject->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled && m_GameObject && m_GameObject->ActiveInHierarchy(); }

bool Component::StartSequence(const std::string& name, Sequence seq) { return scene().StartSequence(this, name, std::move(seq)); }
void Component::StopSequence(const std::string& name) { scene().StopSequence(this, name); }
void Component::StopAllSequences() { scene().StopAllSequences(this); }
bool Component::IsSequenceRunning(const std::string& name) const { return scene().IsSequenceRunning(this, name); }

namespace {
// Takes fn by value so that the callable lives in the coroutine across the wait, after Invoke has
// returned.
Sequence InvokeAfter(std::function<void()> fn, float seconds) {
    co_await WaitSeconds(seconds);
    if (fn) fn();
}
}  // namespace

void Component::Invoke(const std::string& name, std::function<void()> fn, float seconds) {
    StartSequence(name, InvokeAfter(std::move(fn), seconds));
}

}  // namespace eng
