#pragma once
// A local calendar time to the second, and its text forms: what the device's clock shows, as the
// rules are handed it (they never read a clock).
#include <cstdint>
#include <optional>
#include <string>

namespace qm::rules {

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

}  // namespace qm::rules
