/*
 * Maintains a short list of scores sorted from best to worst and stores it as JSON. A running
 * serial is raised for each non-negative offer and stamped on the entry, which is how the newest
 * one is found again later. Offering relies on the list being sorted, so decoding sorts whatever
 * it has read.
 */
#include "rules/TopTen.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

namespace qm {

int TopTen::Offer(int score, std::int64_t local) {
    if (score < 0) return -1;
    // The serial goes up even if the score then misses the list; NewestIndex finds no match in
    // that case and answers -1.
    const Entry e{score, local, ++m_Serial};
    // After every entry with a score at least as high: the earlier of equal scores stays above.
    auto at = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& x) { return x.score < score; });
    // Offering 40 to 50, 40, 40, 30 gives rank 3. A full list with no lower score gives rank 10
    // and is left unchanged.
    const int rank = static_cast<int>(at - m_Entries.begin());
    if (rank >= static_cast<int>(kSize)) return -1;
    m_Entries.insert(at, e);
    if (m_Entries.size() > kSize) m_Entries.pop_back();
    return rank;
}

int TopTen::NewestIndex() const {
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].serial == m_Serial) return static_cast<int>(i);
    return -1;
}

std::string TopTen::Encode() const {
    nlohmann::json top = nlohmann::json::array();
    for (const Entry& e : m_Entries) top.push_back(nlohmann::json::array({e.score, e.local, e.serial}));
    // The serial is stored apart from the entries because the newest offer may not be among them.
    return nlohmann::json{{"v", 1}, {"serial", m_Serial}, {"top", top}}.dump();
}

bool TopTen::Decode(const std::string& text, int* bad) {
    // Cleared before parsing, so a failed read leaves no old entries behind.
    m_Entries.clear();
    m_Serial = 0;
    if (bad) *bad = 0;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto v = j.find("v"), serial = j.find("serial"), top = j.find("top");
    if (v == j.end() || !v->is_number_integer() || v->get<std::int64_t>() != 1) return false;
    if (serial == j.end() || !serial->is_number_integer() || top == j.end() || !top->is_array()) return false;
    const std::int64_t s = serial->get<std::int64_t>();
    // Half the range leaves room for Offer to go on counting.
    if (s < 0 || s > LONG_MAX / 2) return false;
    m_Serial = static_cast<long>(s);
    for (const nlohmann::json& e : *top) {
        // No entry's serial may exceed the list's own, so the next offer gets a number higher than
        // all of them.
        const bool ok = e.is_array() && e.size() == 3 && e[0].is_number_integer() && e[1].is_number_integer() &&
                        e[2].is_number_integer() && e[0].get<std::int64_t>() >= 0 && e[0].get<std::int64_t>() <= INT_MAX &&
                        e[2].get<std::int64_t>() >= 0 && e[2].get<std::int64_t>() <= s;
        if (!ok) {
            if (bad) ++*bad;
            continue;
        }
        m_Entries.push_back(Entry{static_cast<int>(e[0].get<std::int64_t>()), e[1].get<std::int64_t>(), static_cast<long>(e[2].get<std::int64_t>())});
    }
    // Sorted before cutting, so the lowest scores are the ones dropped; the stable sort keeps
    // equal scores in their stored order.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    if (m_Entries.size() > kSize) m_Entries.resize(kSize);
    return true;
}

}  // namespace qm
