/*
 * Ends each frame by trusting a present that has waited for the display, by sleeping until a
 * stored deadline, or by restarting the schedule when too late. Each way leaves behind the
 * deadline and return time that the next call judges by.
 */
#include "platform/sdl/SdlFramePacer.h"

#include <thread>

namespace plat::sdl {

SdlFramePacer::Hooks SdlFramePacer::RealClock() {
    return Hooks{[] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }};
}

SdlFramePacer::SdlFramePacer(double fps, Hooks hooks) : m_Hooks(std::move(hooks)) {
    const double rate = fps < 1.0 ? 1.0 : fps;
    m_Period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const Clock::time_point now = m_Hooks.now();
    m_Deadline = now + m_Period;
    m_LastReturn = now;
}

void SdlFramePacer::SetVsync(bool active) {
    m_Vsync = active;
    m_FastPresents = 0;
    m_LastWasVsyncPresent = false;
}

void SdlFramePacer::WaitForNextFrame(bool presented) {
    const Clock::time_point now = m_Hooks.now();
    if (presented && m_Vsync) {
        // The present waited for the display, unless presents keep coming back at once.
        if (m_LastWasVsyncPresent && now - m_LastReturn < m_Period / 2) {
            // At 60 fps a present back within about 8.3 ms counts as fast; the 30th in a row drops
            // the trust, and this same call goes on to the sleep below.
            if (++m_FastPresents >= kUntrustedRun) m_Vsync = false;
        } else {
            m_FastPresents = 0;
        }
        if (m_Vsync) {
            m_LastWasVsyncPresent = true;
            m_Deadline = now + m_Period;
            m_LastReturn = now;
            return;
        }
    }
    m_LastWasVsyncPresent = false;
    if (now > m_Deadline + kMaxLateFrames * m_Period) {
        // Far behind (a stall, a debugger, a suspended laptop): start again from now.
        ++m_Resyncs;
        m_Deadline = now + m_Period;
        m_LastReturn = now;
        return;
    }
    if (now < m_Deadline) m_Hooks.sleepUntil(m_Deadline);
    // Steps from the old deadline, not from now, so oversleeping does not add up over many frames.
    m_Deadline += m_Period;
    m_LastReturn = m_Hooks.now();
}

}  // namespace plat::sdl
