#include "platform/WallClock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace plat {

void VirtualWallClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Clamp to ±1e15 s (about 30 million years) so the conversion to int64 below stays defined.
    seconds = std::clamp(seconds, -1e15, 1e15);
    const double total = m_Fraction + seconds;
    // A frame step such as 1/60 s does not add up to exactly 1 in binary; the small tolerance
    // makes sixty of them one whole second instead of 0.9999999999999.
    const double whole = std::floor(total + 1e-9);
    m_Seconds += static_cast<std::int64_t>(whole);
    m_Fraction = total - whole;
}

LocalDateTime SystemWallClock::Now() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return LocalDateTime{};
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second (tm_sec 60) reads as the last second of the minute.
    t.second = std::min(local.tm_sec, 59);
    return t;
}

std::optional<int> SystemWallClock::UtcOffsetMinutes() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return std::nullopt;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace plat
