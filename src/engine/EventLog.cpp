/*
 * Buffers events as JSON objects until Take moves them out, leaving the count of dropped events as
 * it was.
 */
#include "engine/EventLog.h"

#include <iterator>

namespace eng {

void EventLog::Push(long frame, const std::string& kind, nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    nlohmann::json e = nlohmann::json::object();
    e["frame"] = frame;
    e["kind"] = kind;
    // Copied after the stamps, so a caller's field named "frame" or "kind" replaces the stamped
    // value.
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    if (m_Events.size() >= kMax) {
        m_Events.pop_front();
        ++m_Dropped;
    }
    m_Events.push_back(std::move(e));
}

std::vector<nlohmann::json> EventLog::Take() {
    std::vector<nlohmann::json> out(std::make_move_iterator(m_Events.begin()), std::make_move_iterator(m_Events.end()));
    m_Events.clear();
    return out;
}

}  // namespace eng
