/*
 * Completion is worked out from two counters on each ask, so adding a task can undo it: 2 of 2 is
 * complete, 2 of 3 is not.
 */
#include "support/RoutineWaiter.h"

namespace qm {

RoutineWaiter::RoutineWaiter(std::string name_) : name(std::move(name_)) {}

void RoutineWaiter::SetNumberTaskToWait(int number) { m_TaskCount = number; }
void RoutineWaiter::AddTask() { ++m_TaskCount; }
void RoutineWaiter::OnTaskComplete() { ++m_TaskFinished; }
bool RoutineWaiter::IsCompleted() const { return m_TaskFinished >= m_TaskCount; }
void RoutineWaiter::Reset() {
    m_TaskCount = 0;
    m_TaskFinished = 0;
}

}  // namespace qm
