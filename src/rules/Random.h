#pragma once
// The game's source of chance: seeded, the same sequence on every platform. Dealing draws from
// one the caller hands in, so the same seed and the same moves deal the same shapes.
#include <array>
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
    /// The whole inner state, to store a sequence and go on with it later.
    std::array<std::uint32_t, 4> State() const { return {m_S[0], m_S[1], m_S[2], m_S[3]}; }
    /// Goes on from a stored State (an all-zero state, which never comes out of Seed, becomes
    /// the state of seed 1's stand-in: the first word set to 1).
    void SetState(const std::array<std::uint32_t, 4>& s) {
        for (int i = 0; i < 4; ++i) m_S[i] = s[static_cast<std::size_t>(i)];
        if (!(m_S[0] | m_S[1] | m_S[2] | m_S[3])) m_S[0] = 1;
    }

private:
    std::uint32_t m_S[4]{};
};

}  // namespace qm::rules
