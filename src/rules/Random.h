#pragma once
// The game's source of chance: seeded, the same sequence on every platform. Dealing draws from
// one the caller hands in, so the same seed and the same moves deal the same shapes.
#include <cstdint>

namespace qm::rules {

/// A seeded pseudo-random source (xoshiro128** seeded through splitmix64). The same seed gives the
/// same numbers on every compiler and platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    /// Restarts the sequence from `seed`.
    void Seed(std::uint64_t seed);
    /// Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max); returns min when max <= min.
    float Range(float min, float max);
    /// Next raw 32 bits.
    std::uint32_t Next();

private:
    std::uint32_t m_S[4]{};
};

}  // namespace qm::rules
