#pragma once
// A few threads that share out the pieces of one job with the thread that asks for it: the
// software screen draws a big frame's changed rectangles on them side by side.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::sdl {

class WorkCrew {
public:
    /// Starts `helpers` threads (none for 0 or less); they sleep until Run.
    explicit WorkCrew(int helpers);
    /// Stops the helpers and waits for them.
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    int Helpers() const { return static_cast<int>(m_Threads.size()); }
    /// Calls job(i) once for each i in [0, count), on the calling thread and the helpers, each
    /// taking the next index left; returns when every call has returned. The caller works too,
    /// so a helper that wakes late (a busy machine) only finds less to do. `job` must not call
    /// Run.
    void Run(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    void Help();
    // Calls the job of run `run` for indices taken from m_Next while that run has any left.
    void Work(std::uint32_t run, std::size_t count, const std::function<void(std::size_t)>* job);

    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Done;
    // The run being shared out (under m_Mutex): its number, job and size.
    std::uint32_t m_Run = 0;
    const std::function<void(std::size_t)>* m_Job = nullptr;
    std::size_t m_Count = 0;
    bool m_Stop = false;
    // The run's number (high 32 bits) and the next index to take (low 32): a helper still
    // holding an old run's job can take nothing from a new one.
    std::atomic<std::uint64_t> m_Next{0};
    std::atomic<std::size_t> m_Left{0};  // calls of the run not yet returned
};

}  // namespace plat::sdl
