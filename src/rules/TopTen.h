#pragma once
// The local leaderboard: the ten best scores with the day each was made.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

/// Plain value. Entries are kept best first; among equal scores the earlier stays above. Each
/// entry carries a serial that grows with every score offered, so the newest is known.
class TopTen {
public:
    static constexpr std::size_t kSize = 10;
    struct Entry {
        int score = 0;
        std::int64_t local = 0;  ///< local calendar seconds when it was made
        long serial = 0;
    };

    /// Offers a score made at `local`: answers its rank (0 = first) when it is among the ten,
    /// else -1. Negative scores are refused.
    int Offer(int score, std::int64_t local);
    /// The newest entry's index, or -1 when the newest score offered did not stay in the ten.
    int NewestIndex() const;
    const std::vector<Entry>& Entries() const { return m_Entries; }
    long LastSerial() const { return m_Serial; }

    /// {"v":1,"serial":N,"top":[[score,local,serial],...]}.
    std::string Encode() const;
    /// Reads a stored list; false (left empty) when the text is not a readable version-1 list.
    /// Bad entries are dropped and counted in `*bad`.
    bool Decode(const std::string& text, int* bad = nullptr);

private:
    std::vector<Entry> m_Entries;
    long m_Serial = 0;
};

}  // namespace qm
