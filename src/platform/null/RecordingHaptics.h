#pragma once
// A vibration service for unit tests: a device with a motor that keeps every pattern asked for.
#include <vector>

#include "platform/Haptics.h"

namespace plat {

/// Available (unless told otherwise) and remembers each Vibrate call's pattern, oldest first.
class RecordingHaptics : public Haptics {
public:
    explicit RecordingHaptics(bool available = true) : m_Available(available) {}
    /// As constructed.
    bool Available() const override { return m_Available; }
    /// Appends a copy of `patternMs` (also an empty one: the call itself is what is counted).
    void Vibrate(const std::vector<int>& patternMs) override;

    /// Every pattern so far, oldest first.
    const std::vector<std::vector<int>>& Patterns() const { return m_Patterns; }
    /// Forgets the patterns so far.
    void Clear();

private:
    bool m_Available;
    std::vector<std::vector<int>> m_Patterns;
};

}  // namespace plat
