#pragma once
// The local-notification seam: reminders delivered after a delay, also when the app is closed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace plat {

/// The small icons a notification can carry.
enum class NotificationIcon { Bell = 0, Clock = 1, Event = 2, Heart = 3, Message = 4, Star = 5 };

/// One local notification to deliver once `delaySeconds` have passed from the moment it is
/// scheduled. Tapping it opens the app.
struct NotificationRequest {
    std::string title;               ///< first line, UTF-8
    std::string text;                ///< body, UTF-8
    std::int64_t delaySeconds = 0;   ///< seconds from now, >= 0 (negative counts as 0)
    Color smallIconColor{1, 1, 1, 1};
    NotificationIcon smallIcon = NotificationIcon::Bell;
    bool largeAppIcon = true;        ///< shows the app's own icon as the large icon
};

/// Schedules and cancels the app's local notifications. Failures are not reported back: the
/// game relies on nothing but the delivery.
class Notifications {
public:
    virtual ~Notifications() = default;
    /// Removes every notification the app scheduled that has not been delivered yet.
    virtual void CancelAll() = 0;
    /// Adds one notification to the pending ones (earlier ones stay).
    virtual void Schedule(const NotificationRequest& request) = 0;
    /// Adds several, in order, as that many Schedule calls would; a service may do it in one go.
    virtual void ScheduleAll(const std::vector<NotificationRequest>& requests) {
        for (const NotificationRequest& r : requests) Schedule(r);
    }
};

}  // namespace plat
