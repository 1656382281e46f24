#pragma once
// Shared wait objects for timed sequences: one per duration, made on first use.
#include "engine/Sequence.h"

namespace qm {

/// A cache of waits. A wait carries only its duration, so one object serves any number of
/// sequences at once: each counts its own wait from the moment it starts waiting on it.
///   co_await Yielders::Get(1.3f);
///   co_await Yielders::EndOfFrame();
/// Main loop only (no lock). The cached objects never change, so nothing of one scene reaches
/// the next through them.
class Yielders {
public:
    /// The shared wait of `seconds` of scaled game time, keyed by the exact float value (1.3 and
    /// 1.30001 are two entries; NaN reads as 0). Made and kept on first use; never removed. The
    /// reference stays valid for the life of the program.
    static const eng::WaitSeconds& Get(float seconds);
    /// The shared wait until the end of the current frame.
    static const eng::EndOfFrame& EndOfFrame();
    /// Number of durations cached so far (for tests).
    static std::size_t CachedCount();
};

}  // namespace qm
