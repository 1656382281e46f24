/*
 * Produces repeatable numbers from a 64-bit seed: Seed spreads it over four 32-bit words, Next
 * steps those words, and both Range forms map Next onto an interval. Draws share that state, so
 * the number and order of calls decide what later calls return.
 */
#include "rules/Random.h"

namespace qm::rules {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Each pass fills two words, low half first; another order would change the sequence of every
    // seed.
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t v = SplitMix(x);
        m_S[i] = static_cast<std::uint32_t>(v);
        m_S[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
    // From an all-zero state Next would return 0 for ever.
    if (!(m_S[0] | m_S[1] | m_S[2] | m_S[3])) m_S[0] = 1;
}

std::uint32_t Random::Next() {
    std::uint32_t result = Rotl(m_S[1] * 5, 7) * 9;
    std::uint32_t t = m_S[1] << 9;
    m_S[2] ^= m_S[0];
    m_S[3] ^= m_S[1];
    m_S[1] ^= m_S[2];
    m_S[0] ^= m_S[3];
    m_S[2] ^= t;
    m_S[3] = Rotl(m_S[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because max − min can exceed an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are drawn again.
        std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    // The top 24 bits fit a float exactly, so u stays below 1.
    float u = static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    float v = min + (max - min) * u;
    // Rounding can lift v to max, which must stay excluded.
    return v < max ? v : min;
}

}  // namespace qm::rules
