/*
 * Reads the page's JavaScript Date through two EM_JS calls, shifting its zero-based month to 1 to
 * 12.
 */
#include "platform/web/WebWallClock.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, qm_local_time, (int* out), {
    const d = new Date();
    const v = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = v[i];
});
// getTimezoneOffset counts minutes from local time to UTC, so the sign is turned: two hours east
// gives -120 there and 120 here.
EM_JS(int, qm_utc_offset_minutes, (), {
    return -new Date().getTimezoneOffset();
});
// clang-format on

namespace plat::web {

LocalDateTime WebWallClock::Now() const {
    int v[6] = {2026, 1, 1, 12, 0, 0};
    qm_local_time(v);
    return LocalDateTime{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::optional<int> WebWallClock::UtcOffsetMinutes() const { return qm_utc_offset_minutes(); }

}  // namespace plat::web
