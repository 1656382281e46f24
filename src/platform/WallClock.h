#pragma once
// Local date and time: the real one on a device, a settable one in tests and control mode.
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

/// A local calendar time, to the second. No time zone: it is what the device's clock shows.
struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0;

    /// Seconds since 1970-01-01 00:00:00 of the same (local) calendar, for differences.
    std::int64_t ToSeconds() const;
    /// The calendar time `seconds` after 1970-01-01 00:00:00.
    static LocalDateTime FromSeconds(std::int64_t seconds);
    /// "YYYY-MM-DDTHH:MM:SS".
    std::string ToIso() const;
    /// Parses "YYYY-MM-DDTHH:MM:SS" (checked ranges); nullopt on anything else.
    static std::optional<LocalDateTime> ParseIso(const std::string& text);
    /// The device-locale text form, en-US: "12/18/2026 8:40:40 AM".
    std::string ToLocaleText() const;
    /// Parses the form of ToLocaleText (checked ranges); nullopt on anything else.
    static std::optional<LocalDateTime> ParseLocaleText(const std::string& text);
    /// This time held inside 1970-01-01T00:00:00 .. 9999-12-31T23:59:59, the range a stored stamp
    /// keeps (four-digit years that read back): a clock set far back or forward gives the edge.
    LocalDateTime Storable() const;
};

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
