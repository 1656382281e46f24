#pragma once
// The notification service installed until the app brings a real one: it forgets everything.
#include "platform/Notifications.h"

namespace plat {

/// Accepts every call and schedules nothing.
class NullNotifications : public Notifications {
public:
    /// Does nothing.
    void CancelAll() override {}
    /// Does nothing; the request is dropped.
    void Schedule(const NotificationRequest& request) override;
};

}  // namespace plat
