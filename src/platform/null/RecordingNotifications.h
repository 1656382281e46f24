#pragma once
// A notification service for unit tests: keeps the pending requests and counts the calls.
#include <vector>

#include "platform/Notifications.h"

namespace plat {

/// Holds what is pending as a list of requests, in the order scheduled.
class RecordingNotifications : public Notifications {
public:
    /// Empties the pending list and counts the call.
    void CancelAll() override;
    /// Appends a copy of `request` to the pending list.
    void Schedule(const NotificationRequest& request) override;

    /// The requests scheduled since the last CancelAll, oldest first.
    const std::vector<NotificationRequest>& Pending() const { return m_Pending; }
    /// CancelAll calls so far.
    int CancelCount() const { return m_Cancels; }
    /// Schedule calls so far (cancelled ones included).
    int ScheduleCount() const { return m_Schedules; }

private:
    std::vector<NotificationRequest> m_Pending;
    int m_Cancels = 0;
    int m_Schedules = 0;
};

}  // namespace plat
