#pragma once
// Samples made away from the path to the first frame: on a thread of their own started a frame
// later, or, where the build has no threads, on the main loop a frame later.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#include <thread>
#define QM_SYNTH_THREADS 1
#endif

namespace qm {

/// One synthesis job: Start() takes `make`; the second Poll() (the frame after the first, so the
/// work never competes with drawing the first frame) hands it to a worker thread; the main loop
/// polls and then Take()s the samples (to upload them itself: clips are made on the main thread
/// only). `make` must touch nothing but its own data. Without threads the work runs on the main
/// thread at the second Poll() instead. Wait() before the worker started runs the work on the
/// calling thread. Destruction waits for a running worker. Not copyable.
class SynthJob {
public:
    using Make = std::function<std::vector<std::int16_t>()>;
    SynthJob() = default;
    ~SynthJob();
    SynthJob(const SynthJob&) = delete;
    SynthJob& operator=(const SynthJob&) = delete;

    /// Starts the job (once; a second call, or a null `make`, is ignored); the work itself
    /// begins at the second Poll(). Main thread.
    void Start(Make make);
    /// True once started and not yet taken.
    bool Pending() const { return m_Started && !m_Taken; }
    /// Called by the main loop once a frame: the second call sets the work going; true when the
    /// samples are ready to take. Main thread.
    bool Poll();
    /// Blocks until the samples are ready (runs the work here when there is no worker). Main thread.
    void Wait();
    /// The samples, once: moves them out after Poll() or Wait() said ready (else empty). Main thread.
    std::vector<std::int16_t> Take();

private:
    void Join();
    void Run();
    Make m_Make;
    std::vector<std::int16_t> m_Samples;  // written by the worker before m_Ready, read after
    std::atomic<bool> m_Ready{false};
    bool m_Started = false;
    bool m_Taken = false;
    int m_Polls = 0;
#ifdef QM_SYNTH_THREADS
    std::thread m_Worker;
#endif
};

}  // namespace qm
