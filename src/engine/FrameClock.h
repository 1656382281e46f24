#pragma once
// Frame time as the game sees it: advanced by the loop, never read from a real clock.
#include <cmath>

namespace eng {

/// Game time. The loop calls Advance once per frame with the elapsed real (or virtual) seconds.
class FrameClock {
public:
    /// Starts a new frame of `unscaledDt` seconds (negative is taken as 0).
    void Advance(double unscaledDt) {
        if (unscaledDt < 0) unscaledDt = 0;
        m_UnscaledDelta = unscaledDt;
        m_Delta = unscaledDt * m_TimeScale;
        m_UnscaledTime += m_UnscaledDelta;
        m_Time += m_Delta;
        ++m_FrameCount;
    }
    /// Seconds of the current frame, scaled by the time scale.
    float DeltaTime() const { return static_cast<float>(m_Delta); }
    /// Seconds of the current frame, not scaled.
    float UnscaledDeltaTime() const { return static_cast<float>(m_UnscaledDelta); }
    /// Scaled seconds since the clock started.
    double Time() const { return m_Time; }
    /// Unscaled seconds since the clock started.
    double UnscaledTime() const { return m_UnscaledTime; }
    /// Frames advanced so far.
    long FrameCount() const { return m_FrameCount; }
    /// True on the frames where decorative loops (a pointing hand, a breathing highlight) show
    /// their next step: 30 a second, which looks as smooth as 60, on the same frames for every
    /// loop, so the frames between draw nothing; never while no (scaled) time passes.
    bool DecorativeStep() const {
        constexpr double kSteps = 30;  // a second; the quarter keeps 60 fps frames off the edges
        return m_Delta > 0 && std::floor(m_Time * kSteps + 0.25) != std::floor((m_Time - m_Delta) * kSteps + 0.25);
    }
    /// Game speed factor (1 normal, 0 paused game time); negative is taken as 0.
    float TimeScale() const { return static_cast<float>(m_TimeScale); }
    void SetTimeScale(float s) { m_TimeScale = s < 0 ? 0 : s; }
    /// Target frames per second asked for by the game (the loop paces to it).
    int TargetFrameRate() const { return m_TargetFps; }
    void SetTargetFrameRate(int fps) { m_TargetFps = fps > 0 ? fps : 60; }

private:
    double m_Delta = 0, m_UnscaledDelta = 0, m_Time = 0, m_UnscaledTime = 0, m_TimeScale = 1;
    long m_FrameCount = 0;
    int m_TargetFps = 60;
};

}  // namespace eng
