/*
 * Hands buzz patterns to the browser: support is looked up once at construction, and without it,
 * or with an empty pattern, a call does nothing.
 */
#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(int, qm_can_vibrate, (), { return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0; });
// ms is a byte address, so shifting it by 2 gives its index in HEAP32.
EM_JS(void, qm_vibrate, (const int* ms, int n), {
    try { navigator.vibrate(Array.from(HEAP32.subarray(ms >> 2, (ms >> 2) + n))); } catch (e) { /* not now */ }
});
// clang-format on

namespace plat::web {

WebHaptics::WebHaptics() : m_Available(qm_can_vibrate() != 0) {}

void WebHaptics::Vibrate(const std::vector<int>& patternMs) {
    if (!m_Available || patternMs.empty()) return;
    std::vector<int> ms(patternMs);
    for (int& v : ms) v = std::max(0, v);
    qm_vibrate(ms.data(), static_cast<int>(ms.size()));
}

}  // namespace plat::web
