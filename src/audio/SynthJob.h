#pragma once
// Samples made away from the path to the first frame: on a thread of their own started a frame
// later, or, where the build has no threads, on the main loop from a frame later, a part a frame.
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

/// The build runs synthesis jobs on threads of their own.
#ifdef QM_SYNTH_THREADS
inline constexpr bool kSynthThreads = true;
#else
inline constexpr bool kSynthThreads = false;
#endif

/// One synthesis job: Start() takes the work, whole (`make`) or in parts (`step`, called until it
/// says done); the second Poll() (the frame after the first, so the work never competes with
/// drawing the first frame) hands it to a worker thread; the main loop polls and then Take()s
/// the result (to upload it itself: clips are made on the main thread only). The work must touch
/// nothing but its own data. Without a thread (a build without threads, or `threaded` false) the
/// work runs on the main loop instead, one part a Poll() from the second on, so that no frame
/// carries it all. Wait() runs whatever has not been done yet on the calling thread (after the
/// worker, if one runs). Destruction waits for a running worker. Not copyable. `Result` is what
/// the job makes: one clip's samples, or several clips' each in a vector of its own, so that the
/// main thread can hand them on without copying a sample.
template <class Result>
class BackgroundSynth {
public:
    using Make = std::function<Result()>;
    /// One part of the work: adds to `result`; true once the result is whole.
    using Step = std::function<bool(Result& result)>;
    /// `threaded`: on a worker thread where the build has threads; false: on the main loop.
    explicit BackgroundSynth(bool threaded = kSynthThreads) : m_Threaded(threaded && kSynthThreads) {}
    ~BackgroundSynth() { Join(); }
    BackgroundSynth(const BackgroundSynth&) = delete;
    BackgroundSynth& operator=(const BackgroundSynth&) = delete;

    /// Starts the job (once; a second call, or a null `make`, is ignored); the work itself
    /// begins at the second Poll(). Main thread.
    void Start(Make make) {
        if (!make) return;
        StartSteps([make = std::move(make)](Result& r) {
            r = make();
            return true;
        });
    }
    /// Starts a job done in parts (once; a second call, or a null `step`, is ignored). Main thread.
    void StartSteps(Step step) {
        if (m_Started || !step) return;
        m_Started = true;
        m_Step = std::move(step);
    }
    /// True once started and not yet taken.
    bool Pending() const { return m_Started && !m_Taken; }
    /// Called by the main loop once a frame: from the second call on, sets the work going (a
    /// worker) or does its next part (no worker); true when the result is ready to take. Main
    /// thread.
    bool Poll() {
        if (!Pending()) return false;
        if (++m_Polls >= 2 && !m_Ready.load(std::memory_order_acquire)) {
            if (!m_Threaded) {
                RunOne();
            } else if (!m_Launched) {
                m_Launched = true;
#ifdef QM_SYNTH_THREADS
                try {
                    m_Worker = std::thread([this] { RunAll(); });
                } catch (const std::system_error&) {
                    RunAll();  // no thread to be had: the work runs here
                }
#endif
            }
        }
        return m_Ready.load(std::memory_order_acquire);
    }
    /// Blocks until the result is ready (doing the rest of the work here when no worker does it).
    /// Main thread.
    void Wait() {
        if (!Pending()) return;
        Join();
        m_Launched = true;  // a later Poll() starts no worker
        RunAll();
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
    void RunOne() {
        if (m_Ready.load(std::memory_order_relaxed)) return;
        if (m_Step(m_Result)) m_Ready.store(true, std::memory_order_release);
    }
    void RunAll() {
        while (!m_Ready.load(std::memory_order_relaxed)) RunOne();
    }
    bool m_Threaded;
    Step m_Step;
    Result m_Result;  // written by the worker before m_Ready, read after
    std::atomic<bool> m_Ready{false};
    bool m_Started = false;
    bool m_Taken = false;
    bool m_Launched = false;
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
