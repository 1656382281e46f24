/*
 * Replaces the reminders held by the platform and mirrors each step as a scene event. OnStart
 * clears first and then registers; RegisterPush itself neither reads the setting nor cancels, so
 * its caller must do both.
 */
#include "support/NotificationScheduler.h"

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"

namespace qm {

void NotificationScheduler::OnStart() {
    // Done before the setting is read, so reminders from an earlier run go away even when it is
    // off.
    CancelAll();
    if (scene().prefs().GetInt(KeyString::KEY_SETTING_VIBRATE, 1) == 1) RegisterPush();
}

void NotificationScheduler::RegisterPush() {
    // Handed over together: the desktop's file is then written once, not once a reminder.
    std::vector<plat::NotificationRequest> requests;
    for (std::int64_t delay : kDelaysSeconds) {
        plat::NotificationRequest request;
        request.title = kTitle;
        request.text = kText;
        request.delaySeconds = delay;
        request.smallIconColor = kSmallIconColor;
        request.smallIcon = kSmallIcon;
        request.largeAppIcon = true;
        requests.push_back(request);
    }
    scene().services().notifications().ScheduleAll(requests);
    // The service gets one batch, but each delay has its own event.
    for (std::int64_t delay : kDelaysSeconds) {
        scene().PushEvent("notification",
                          {{"action", "schedule"}, {"title", kTitle}, {"text", kText}, {"delaySeconds", delay}});
    }
}

void NotificationScheduler::CancelAll() {
    scene().services().notifications().CancelAll();
    scene().PushEvent("notification", {{"action", "cancel-all"}});
}

}  // namespace qm
