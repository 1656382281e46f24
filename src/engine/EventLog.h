#pragma once
// What happened, for the automation interface: sounds, popups, ads, saves, shares...
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// An ordered list of observable events. The game pushes, the control interface takes.
/// Main thread only. Bounded: beyond `kMax` events the oldest are dropped (counted).
class EventLog {
public:
    static constexpr std::size_t kMax = 10000;
    /// Appends an event of `kind` with extra fields; `frame` is stamped by the caller's scene.
    void Push(long frame, const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    /// Everything since the last Take, in order, and clears it.
    std::vector<nlohmann::json> Take();
    /// Events dropped because nobody took them.
    long Dropped() const { return m_Dropped; }
    /// A view of the pending events (for tests).
    const std::deque<nlohmann::json>& Pending() const { return m_Events; }

private:
    std::deque<nlohmann::json> m_Events;
    long m_Dropped = 0;
};

}  // namespace eng
