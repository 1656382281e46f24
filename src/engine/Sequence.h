#pragma once
// Timed sequences: coroutines that wait in game time, owned by the component that started them.
//
//   eng::Sequence coDrop() {
//       co_await eng::WaitSeconds(0.2f);   // scaled game time
//       co_await eng::NextFrame();
//       co_await eng::EndOfFrame();
//       co_await eng::WaitUntil([&] { return ready; });
//       co_await coOther();                // runs another sequence to its end
//   }
//   StartSequence("coDrop", coDrop());
//
// A stopped sequence is destroyed where it waits: its locals run their destructors, so RAII
// guards undo half-done work. A sequence never outlives its owner.
#include <exception>
#include <functional>
#include <utility>

#include "engine/Coroutine.h"

namespace eng {

class Scene;

/// What a suspended sequence waits for.
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;           ///< game time (scaled or unscaled) at which a timed wait ends
        double waitSeconds = 0;        ///< requested wait, resolved against the clock on suspend
        long suspendedFrame = -1;      ///< frame on which the wait began
        long suspendedStamp = -1;      ///< phase stamp at which an end-of-frame wait began
        std::function<bool()> until;   ///< predicate of WaitUntil
        promise_type* child = nullptr; ///< innermost running child while waiting on one
        co::coroutine_handle<> parent; ///< who resumes when this one finishes
        bool finished = false;

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // Only marks the end: whoever resumed this one resumes its parent (the scene for a child
        // that waited, the parent's own co_await for one that ran through). No handle is
        // returned, as a transfer to another coroutine needs tail calls, which WebAssembly
        // builds lack.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept { h.promise().finished = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_Handle(h) {}
    Sequence(Sequence&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    /// True when this holds a coroutine (finished or not).
    bool Valid() const { return static_cast<bool>(m_Handle); }
    /// True when the coroutine has run to its end (or holds none).
    bool Done() const { return !m_Handle || m_Handle.promise().finished; }
    /// Destroys the coroutine frame (running destructors of its locals).
    void Reset() {
        if (m_Handle) {
            m_Handle.destroy();
            m_Handle = {};
        }
    }
    Handle handle() const { return m_Handle; }

    /// Awaiting a sequence runs it at once, up to its first wait, and resumes the awaiting one
    /// when it ends.
    struct Awaiter {
        Sequence& seq;
        bool await_ready() {
            return !seq.m_Handle;
        }
        bool await_suspend(Handle parent) {
            auto& child = seq.m_Handle.promise();
            child.parent = parent;
            seq.m_Handle.resume();
            if (child.finished) return false;  // ran through without waiting: carry on
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = &child;
            return true;
        }
        void await_resume() {
            seq.Reset();
        }
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

private:
    Handle m_Handle;
};

namespace detail {
/// The running scene's frame number (0 before the first frame), for waits to stamp themselves.
long CurrentFrame();
/// The running scene's phase stamp: frame × 4 + phase (0 input, 1 frame, 2 late, 3 end).
long CurrentStamp();
/// The running scene's game time in seconds, scaled or unscaled.
double CurrentTime(bool scaled);
}  // namespace detail

/// Waits `seconds` of scaled game time; 0 or less still waits to the next frame.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : s(seconds) {}
    float s;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().waitSeconds = s;
        h.promise().suspendedFrame = detail::CurrentFrame();
        h.promise().resumeAt = detail::CurrentTime(true) + s;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled time (ignores the time scale).
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(float seconds) : s(seconds) {}
    float s;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().waitSeconds = s;
        h.promise().suspendedFrame = detail::CurrentFrame();
        h.promise().resumeAt = detail::CurrentTime(false) + s;
    }
    void await_resume() const noexcept {}
};

/// Waits until the sequence phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame (after late updates, before drawing).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
        h.promise().suspendedFrame = detail::CurrentFrame();
        h.promise().suspendedStamp = detail::CurrentStamp();
    }
    void await_resume() const noexcept {}
};

/// Waits until `pred` is true, checked once per frame from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(pred);
        h.promise().suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
