#pragma once
// Samples made away from the path to the first frame: on a thread of their own started a frame
// later, or, where the build has no threads, on the main loop a frame later.
#include <atomic>
#include <cstdint>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#include <thread>
#define QM_SYNTH_THREADS 1
#endif

namespace qm {

/// One synthesis job: Start() takes `make`; the second Poll() (the frame after the first, so the
/// work never competes with drawing the first frame) hands it to a worker thread; the main loop
/// polls and then Take()s the result (to upload it itself: clips are made on the main thread
/// only). `make` must touch nothing but its own data. Without threads the work runs on the main
/// thread at the second Poll() instead. Wait() before the worker started runs the work on the
/// calling thread. Destruction waits for a running worker. Not copyable. `Result` is what the
/// job makes: one clip's samples, or several clips' each in a vector of its own, so that the main
/// thread can hand them on without copying a sample.
template <class Result>
class BackgroundSynth {
public:
    using Make = std::function<Result()>;
    BackgroundSynth() = default;
    ~BackgroundSynth() { Join(); }
    BackgroundSynth(const BackgroundSynth&) = delete;
    BackgroundSynth& operator=(const BackgroundSynth&) = delete;

    /// Starts the job (once; a second call, or a null `make`, is ignored); the work itself
    /// begins at the second Poll(). Main thread.
    void Start(Make make) {
        if (m_Started || !make) return;
        m_Started = true;
        m_Make = std::move(make);
    }
    /// True once started and not yet taken.
    bool Pending() const { return m_Started && !m_Taken; }
    /// Called by the main loop once a frame: the second call sets the work going; true when the
    /// result is ready to take. Main thread.
    bool Poll() {
        if (!Pending()) return false;
        if (++m_Polls == 2) {
#ifdef QM_SYNTH_THREADS
            try {
                m_Worker = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                Run();  // no thread to be had: the work runs here
            }
#else
            Run();
#endif
        }
        return m_Ready.load(std::memory_order_acquire);
    }
    /// Blocks until the result is ready (runs the work here when there is no worker). Main thread.
    void Wait() {
        if (!Pending()) return;
        Join();
        if (!m_Ready.load(std::memory_order_acquire)) {
            m_Polls = 2;  // the work runs here; a later Poll() starts no worker
            Run();
        }
    }
    /// The result, once: moves it out after Poll() or Wait() said ready (else empty). Main thread.
    Result Take() {
        if (!Pending() || !m_Ready.load(std::memory_order_acquire)) return {};
        Join();  // the worker has finished; joining also frees its thread
        m_Taken = true;
        return std::move(m_Result);
    }

private:
    void Join() {
#ifdef QM_SYNTH_THREADS
        if (m_Worker.joinable()) m_Worker.join();
#endif
    }
    void Run() {
        m_Result = m_Make();
        m_Ready.store(true, std::memory_order_release);
    }
    Make m_Make;
    Result m_Result;  // written by the worker before m_Ready, read after
    std::atomic<bool> m_Ready{false};
    bool m_Started = false;
    bool m_Taken = false;
    int m_Polls = 0;
#ifdef QM_SYNTH_THREADS
    std::thread m_Worker;
#endif
};

/// One clip's samples made in the background (the music).
using SynthJob = BackgroundSynth<std::vector<std::int16_t>>;
/// Several clips' samples made in the background, each in its own vector (the effects).
using SynthBatchJob = BackgroundSynth<std::vector<std::vector<std::int16_t>>>;

}  // namespace qm
