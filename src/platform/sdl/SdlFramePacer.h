#pragma once
// Keeps the desktop loop at its frame rate without spinning: sleeps to each frame's deadline
// unless a present synchronised to the display has already waited.
#include <chrono>
#include <functional>

namespace plat::sdl {

/// Paces a loop to a target rate (60 fps by default). Call WaitForNextFrame once at the end of
/// every frame. A frame that presented with vsync is paced by the present; any other frame
/// sleeps (never spins) until its deadline, one period after the last. A loop more than 3
/// frames late starts afresh from now instead of running the missed frames back to back.
/// If vsync is claimed but presents come back faster than half the period for kUntrustedRun
/// frames in a row, the display is not waiting (or refreshes far faster than the game needs)
/// and the pacer sleeps from then on.
class SdlFramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// The clock the pacer reads and how it sleeps (the real ones by default; tests pass fakes).
    struct Hooks {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    static constexpr int kUntrustedRun = 30;
    static constexpr int kMaxLateFrames = 3;

    /// steady_clock and std::this_thread::sleep_until.
    static Hooks RealClock();

    /// Paces at `fps` frames a second (values below 1 mean 1). The first deadline is one
    /// period after construction.
    explicit SdlFramePacer(double fps = 60.0, Hooks hooks = RealClock());

    /// Tells whether the renderer's presents wait for the display (SdlVideo::VsyncActive).
    void SetVsync(bool active);
    /// True while presents are taken to wait for the display.
    bool VsyncTrusted() const { return m_Vsync; }
    /// Ends a frame: returns at once when `presented` and vsync is trusted, else sleeps until
    /// the frame's deadline (returning at once when it has passed).
    void WaitForNextFrame(bool presented);
    /// Time between frames.
    Clock::duration Period() const { return m_Period; }
    /// How many times the loop fell too far behind and started afresh.
    long Resyncs() const { return m_Resyncs; }

private:
    Hooks m_Hooks;
    Clock::duration m_Period;
    Clock::time_point m_Deadline;  // when the frame now running should end
    bool m_Vsync = false;
    bool m_LastWasVsyncPresent = false;
    Clock::time_point m_LastReturn;
    int m_FastPresents = 0;
    long m_Resyncs = 0;
};

}  // namespace plat::sdl
