/*
 * Stores pending notifications as one JSON array in the data directory; nothing here displays
 * them. Scheduling reads the array, keeps the entries still due later, appends the new ones and
 * rewrites the file once per batch. Cancelling removes the file.
 */
#include "platform/DesktopNotifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/Services.h"

namespace plat {

DesktopNotifications::DesktopNotifications(Services& services) : m_Services(services) {}

std::string DesktopNotifications::Path() const { return m_Services.files().DataDir() + "/notifications.json"; }

void DesktopNotifications::CancelAll() {
    FileSystem& files = m_Services.files();
    const std::string path = Path();
    if (!files.Exists(path)) return;
    // If the file cannot be removed, an empty list overwrites it so that no entry stays pending.
    if (!files.Remove(path)) files.WriteAtomic(path, "[]\n", false);
}

void DesktopNotifications::Schedule(const NotificationRequest& request) { ScheduleAll({request}); }

void DesktopNotifications::ScheduleAll(const std::vector<NotificationRequest>& requests) {
    if (requests.empty()) return;
    FileSystem& files = m_Services.files();
    const std::string path = Path();
    const std::int64_t now = m_Services.wallClock().Now().ToSeconds();

    // Keep what is still pending (the file keeps each entry's fields in the order written); anything that does not read as an entry is dropped.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (auto bytes = files.Read(path)) {
        // Exceptions are off: text that does not parse comes back discarded and counts as an empty
        // list.
        nlohmann::ordered_json old = nlohmann::ordered_json::parse(*bytes, nullptr, false);
        if (!old.is_discarded() && old.is_array()) {
            for (const auto& entry : old) {
                if (!entry.is_object()) continue;
                auto due = entry.find("due");
                if (due == entry.end() || !due->is_string()) continue;
                auto when = LocalDateTime::ParseIso(due->get<std::string>());
                if (when && when->ToSeconds() > now) list.push_back(entry);
            }
        }
    }

    for (const NotificationRequest& request : requests) {
        // A negative delay counts as 0. With now at 1000, a delay of -5 gives a due time of 1000,
        // and the next scheduling drops that entry because only later times are kept.
        const std::int64_t delay = std::max<std::int64_t>(0, request.delaySeconds);
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["title"] = request.title;
        entry["text"] = request.text;
        entry["delaySeconds"] = delay;
        entry["due"] = LocalDateTime::FromSeconds(now + delay).Storable().ToIso();  // reads back
        list.push_back(std::move(entry));
    }
    // Invalid UTF-8 in a title or text is replaced, where the default handler would throw.
    files.WriteAtomic(path, list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", false);
}

}  // namespace plat
