#pragma once
// Local date and time: the real one on a device, a settable one in tests and control mode.
#include <cstdint>
#include <optional>
#include <string>

#include "rules/LocalDateTime.h"

namespace plat {

/// A local calendar time, to the second (the rules' own: they are handed it, and read no clock).
using LocalDateTime = qm::rules::LocalDateTime;

/// Reads the local wall-clock time.
class WallClock {
public:
    virtual ~WallClock() = default;
    /// The local date and time now.
    virtual LocalDateTime Now() const = 0;
    /// The clock's offset from universal time in minutes (east positive), when the device tells
    /// it; none otherwise.
    virtual std::optional<int> UtcOffsetMinutes() const { return std::nullopt; }
};

/// A wall clock that moves only when told (tests, --control, --autoplay).
class VirtualWallClock : public WallClock {
public:
    explicit VirtualWallClock(LocalDateTime start = {}) : m_Seconds(start.ToSeconds()) {}
    LocalDateTime Now() const override { return LocalDateTime::FromSeconds(m_Seconds); }
    /// Moves the clock by `seconds` (may be negative).
    void Advance(double seconds);
    /// Sets the clock.
    void Set(LocalDateTime t) { m_Seconds = t.ToSeconds(); m_Fraction = 0; }
    /// Universal time plus 0 minutes unless SetZone moved it.
    std::optional<int> UtcOffsetMinutes() const override { return m_Zone; }
    /// A change of time zone to `minutes` east of universal time: the local time jumps by the
    /// difference, universal time goes on.
    void SetZone(int minutes) {
        m_Seconds += static_cast<std::int64_t>(minutes - m_Zone) * 60;
        m_Zone = minutes;
    }

private:
    std::int64_t m_Seconds;
    double m_Fraction = 0;
    int m_Zone = 0;
};

/// The device's real local clock.
class SystemWallClock : public WallClock {
public:
    LocalDateTime Now() const override;
    std::optional<int> UtcOffsetMinutes() const override;
};

}  // namespace plat
