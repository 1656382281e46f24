#pragma once
// Reminders a desktop player can see: the pending notifications kept in the data folder.
#include <string>

#include "platform/Notifications.h"

namespace plat {

class Services;

/// Keeps the pending notifications in "notifications.json" in the data folder: a JSON list of
/// {"title", "text", "delaySeconds", "due"}, `due` being the local time of delivery
/// ("YYYY-MM-DDTHH:MM:SS") read from the services' wall clock when scheduled. Every change
/// rewrites the whole file atomically; cancelling removes it. Nothing is ever delivered on a
/// desktop: entries whose time has passed count as delivered and are dropped at the next write.
class DesktopNotifications : public Notifications {
public:
    /// Uses the file system and wall clock installed in `services` at each call (so either may be
    /// replaced later). `services` must outlive this object.
    explicit DesktopNotifications(Services& services);

    /// Removes the file (writes an empty list when it cannot be removed).
    void CancelAll() override;
    /// Appends one entry to the still pending ones of the file and rewrites it; an unreadable or
    /// malformed file is replaced by a list holding only the new entry.
    void Schedule(const NotificationRequest& request) override;
    /// As Schedule for each, with one read and one write of the file.
    void ScheduleAll(const std::vector<NotificationRequest>& requests) override;

    /// The file's path: the data folder followed by "/notifications.json".
    std::string Path() const;

private:
    Services& m_Services;
};

}  // namespace plat
