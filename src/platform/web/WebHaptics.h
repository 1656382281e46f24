#pragma once
// Vibration in a browser: navigator.vibrate, where the browser has it (phones' browsers).
#include <vector>

#include "platform/Haptics.h"

namespace plat::web {

/// Buzzes through navigator.vibrate. Browsers take it only after the player has touched the page
/// (a placement always follows a touch) and drop it silently otherwise.
class WebHaptics : public Haptics {
public:
    /// Looks once whether navigator.vibrate exists.
    WebHaptics();
    /// True when the browser has navigator.vibrate.
    bool Available() const override { return m_Available; }
    /// Hands the pattern (milliseconds, on and off in turn) to navigator.vibrate; nothing when not
    /// available or the pattern is empty.
    void Vibrate(const std::vector<int>& patternMs) override;

private:
    bool m_Available;
};

}  // namespace plat::web
