/*
 * Guards one vector of callables with a mutex, which Drain holds only while it swaps the vector
 * out.
 */
#include "engine/Dispatcher.h"

namespace eng {

void Dispatcher::Enqueue(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queue.push_back(std::move(fn));
}

int Dispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The callables run after the lock is released, so one may call Enqueue without
        // deadlocking.
        batch.swap(m_Queue);
    }
    for (auto& fn : batch)
        if (fn) fn();
    return static_cast<int>(batch.size());
}

std::size_t Dispatcher::Pending() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.size();
}

}  // namespace eng
