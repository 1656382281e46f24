#pragma once
// The vibration seam: short buzzes of the device's motor, for a touch that lands.
#include <vector>

namespace plat {

/// Buzzes the device. A pattern is a list of milliseconds, on and off in turn, starting with
/// on (so {15} is one short pulse and {30, 40, 60} two pulses with a pause between). A new
/// pattern replaces one still running. Failures are not reported back: nothing in the game
/// waits on a buzz.
class Haptics {
public:
    virtual ~Haptics() = default;
    /// True when the device can vibrate at all (a phone's browser; not a desktop).
    virtual bool Available() const = 0;
    /// Starts `patternMs` (empty, or a pattern of zeros: nothing). Negative times count as 0.
    virtual void Vibrate(const std::vector<int>& patternMs) = 0;
};

}  // namespace plat
