#include "support/Yielders.h"

#include <unordered_map>

namespace qm {

namespace {
// Room for a hundred durations up front; the game uses a handful.
std::unordered_map<float, eng::WaitSeconds>& Cache() {
    static std::unordered_map<float, eng::WaitSeconds> cache = [] {
        std::unordered_map<float, eng::WaitSeconds> m;
        m.reserve(100);
        return m;
    }();
    return cache;
}
}  // namespace

const eng::WaitSeconds& Yielders::Get(float seconds) {
    if (seconds != seconds) seconds = 0;  // NaN would never find its own entry
    auto& cache = Cache();
    auto it = cache.find(seconds);
    if (it == cache.end()) it = cache.emplace(seconds, eng::WaitSeconds(seconds)).first;
    return it->second;
}

const eng::EndOfFrame& Yielders::EndOfFrame() {
    static const eng::EndOfFrame wait{};
    return wait;
}

std::size_t Yielders::CachedCount() { return Cache().size(); }

}  // namespace qm
