/*
 * Cancelling empties the list but never lowers a counter, so cancelled requests still show in the
 * totals.
 */
#include "platform/null/RecordingNotifications.h"

namespace plat {

void RecordingNotifications::CancelAll() {
    m_Pending.clear();
    ++m_Cancels;
}

void RecordingNotifications::Schedule(const NotificationRequest& request) {
    m_Pending.push_back(request);
    ++m_Schedules;
}

}  // namespace plat
