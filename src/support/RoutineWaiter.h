#pragma once
// A named counter of expected and finished tasks.
#include <functional>
#include <string>

namespace qm {

/// Counts tasks: complete once as many have finished as were expected (a fresh one is complete).
class RoutineWaiter {
public:
    /// What a finished task may call back; takes and returns nothing.
    using TaskCompleteDelegate = std::function<void()>;

    /// A counter labelled `name`, with nothing expected and nothing finished.
    explicit RoutineWaiter(std::string name);
    /// Sets the number of expected tasks (replacing the count so far).
    void SetNumberTaskToWait(int number);
    /// Expects one more task.
    void AddTask();
    /// Counts one finished task.
    void OnTaskComplete();
    /// True when the finished count has reached the expected count.
    bool IsCompleted() const;
    /// Both counts back to 0.
    void Reset();
    int GetTaskCount() const { return m_TaskCount; }
    int GetTaskFinished() const { return m_TaskFinished; }

    int m_TaskCount = 0;
    int m_TaskFinished = 0;
    std::string name;
};

}  // namespace qm
