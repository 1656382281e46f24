#pragma once
// The browser's local clock.
#include "platform/WallClock.h"

namespace plat::web {

/// plat::WallClock from the page's Date: the local calendar time the device shows.
class WebWallClock : public WallClock {
public:
    /// The local date and time now, to the second.
    LocalDateTime Now() const override;
    /// The page's offset from universal time, minutes east.
    std::optional<int> UtcOffsetMinutes() const override;
};

}  // namespace plat::web
