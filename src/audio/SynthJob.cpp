#include "audio/SynthJob.h"

#include <utility>

namespace qm {

SynthJob::~SynthJob() { Join(); }

void SynthJob::Start(Make make) {
    if (m_Started || !make) return;
    m_Started = true;
    m_Make = std::move(make);
#ifdef QM_SYNTH_THREADS
    m_Worker = std::thread([this] {
        m_Samples = m_Make();
        m_Ready.store(true, std::memory_order_release);
    });
#endif
}

void SynthJob::Join() {
#ifdef QM_SYNTH_THREADS
    if (m_Worker.joinable()) m_Worker.join();
#endif
}

bool SynthJob::Poll() {
    if (!Pending()) return false;
#ifndef QM_SYNTH_THREADS
    if (!m_Ready.load(std::memory_order_acquire) && ++m_Polls >= 2) Wait();
#endif
    return m_Ready.load(std::memory_order_acquire);
}

void SynthJob::Wait() {
    if (!Pending()) return;
#ifdef QM_SYNTH_THREADS
    Join();
#else
    if (!m_Ready.load(std::memory_order_acquire)) {
        m_Samples = m_Make();
        m_Ready.store(true, std::memory_order_release);
    }
#endif
}

std::vector<std::int16_t> SynthJob::Take() {
    if (!Pending() || !m_Ready.load(std::memory_order_acquire)) return {};
    Join();  // the worker has finished; joining also frees its thread
    m_Taken = true;
    return std::move(m_Samples);
}

}  // namespace qm
