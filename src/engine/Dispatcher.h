#pragma once
// The one meeting point of threads: any thread queues work, the main loop runs it.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

/// A mutex-guarded first-in first-out queue of callables. Enqueue from any thread; Drain on the
/// main thread once per frame, before the frame's updates. Work queued while draining runs on
/// the next drain.
class Dispatcher {
public:
    /// Queues `fn` to run on the main thread. Thread-safe.
    void Enqueue(std::function<void()> fn);
    /// Runs everything queued so far, in order. Main thread only. Returns how many ran.
    int Drain();
    /// Number of queued callables. Thread-safe.
    std::size_t Pending() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<std::function<void()>> m_Queue;
};

}  // namespace eng
