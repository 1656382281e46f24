#include "audio/SynthJob.h"

#include <system_error>
#include <utility>

namespace qm {

SynthJob::~SynthJob() { Join(); }

void SynthJob::Start(Make make) {
    if (m_Started || !make) return;
    m_Started = true;
    m_Make = std::move(make);
}

void SynthJob::Run() {
    m_Samples = m_Make();
    m_Ready.store(true, std::memory_order_release);
}

void SynthJob::Join() {
#ifdef QM_SYNTH_THREADS
    if (m_Worker.joinable()) m_Worker.join();
#endif
}

bool SynthJob::Poll() {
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

void SynthJob::Wait() {
    if (!Pending()) return;
    Join();
    if (!m_Ready.load(std::memory_order_acquire)) {
        m_Polls = 2;  // the work runs here; a later Poll() starts no worker
        Run();
    }
}

std::vector<std::int16_t> SynthJob::Take() {
    if (!Pending() || !m_Ready.load(std::memory_order_acquire)) return {};
    Join();  // the worker has finished; joining also frees its thread
    m_Taken = true;
    return std::move(m_Samples);
}

}  // namespace qm
