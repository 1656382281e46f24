/*
 * Splits a job into numbered pieces that the calling thread and waiting helper threads claim from
 * one atomic counter. Run publishes a job under the mutex, wakes helpers, works alongside them and
 * returns once the last piece is done. Calls to Run must not overlap, as they share one job slot
 * and counters.
 */
#include "platform/sdl/WorkCrew.h"

#include <algorithm>

namespace plat::sdl {

WorkCrew::WorkCrew(int helpers) {
    for (int i = 0; i < helpers; ++i) m_Threads.emplace_back([this] { Help(); });
}

WorkCrew::~WorkCrew() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    for (std::thread& t : m_Threads) t.join();
}

void WorkCrew::Work(std::uint32_t run, std::size_t count, const std::function<void(std::size_t)>* job) {
    // The job is only called for an index taken from its own run, which then cannot end first.
    std::uint64_t next = m_Next.load();
    for (;;) {
        // The high half holds the run number, the low half the next index: run 3 with two pieces
        // claimed reads 0x0000000300000002. A helper arriving late sees another run number and
        // leaves without touching its old job pointer.
        if (static_cast<std::uint32_t>(next >> 32) != run || (next & 0xFFFFFFFFu) >= count) return;
        if (!m_Next.compare_exchange_weak(next, next + 1)) continue;
        (*job)(static_cast<std::size_t>(next & 0xFFFFFFFFu));
        if (m_Left.fetch_sub(1) == 1) {
            // Taking the lock keeps this notify from falling between Run's check of m_Left and its
            // sleep.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Done.notify_all();
        }
        next = m_Next.load();
    }
}

void WorkCrew::Run(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    if (m_Threads.empty() || count == 1 || count > 0xFFFFFFFFu) {
        for (std::size_t i = 0; i < count; ++i) job(i);
        return;
    }
    std::uint32_t run = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        run = ++m_Run;
        m_Job = &job;
        m_Count = count;
        m_Left.store(count);
        m_Next.store(static_cast<std::uint64_t>(run) << 32);
    }
    // No more helpers than pieces beyond the caller's first: each one woken costs a system call
    // and a core's wake-up.
    const std::size_t wake = std::min(m_Threads.size(), count - 1);
    for (std::size_t i = 0; i < wake; ++i) m_Wake.notify_one();
    Work(run, count, &job);
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Helpers may still be inside claimed pieces, and job must outlive them.
    m_Done.wait(lock, [this] { return m_Left.load() == 0; });
    m_Job = nullptr;
}

void WorkCrew::Help() {
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t run = 0;
        const std::function<void(std::size_t)>* job = nullptr;
        std::size_t count = 0;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // A helper that wakes after the run ended finds m_Job null and sleeps on.
            m_Wake.wait(lock, [&] { return m_Stop || (m_Run != seen && m_Job != nullptr); });
            if (m_Stop) return;
            seen = run = m_Run;
            job = m_Job;
            count = m_Count;
        }
        Work(run, count, job);
    }
}

}  // namespace plat::sdl
