#pragma once
// The reminders that invite the player back over the four weeks after the last start.
#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "platform/Notifications.h"

namespace qm {

/// At its start it replaces the pending reminders by a fresh set counted from now, when the
/// reminder setting (KeyString::KEY_SETTING_VIBRATE, on when absent) reads 1. The sound
/// controller calls RegisterPush and CancelAll when the player toggles that setting. Every call
/// goes to the platform's notification service and shows as a "notification" event.
/// Instance() is the one registered by its scene, or null (it never makes one).
class NotificationScheduler : public eng::Component, public eng::SceneSingleton<NotificationScheduler> {
public:
    /// Delays of the five reminders, in seconds: 1, 3, 6, 14 and 28 days.
    static constexpr std::array<std::int64_t, 5> kDelaysSeconds{86400, 259200, 518400, 1209600, 2419200};
    static constexpr const char* kTitle = "Quillmere";
    static constexpr const char* kText = "We miss you! Tap here to continue with Quillmere";
    /// The small icon's tint (RGBA 0..1) and kind; the large icon is the app's own.
    static constexpr plat::Color kSmallIconColor{0.f, 0.6f, 1.f, 1.f};
    static constexpr plat::NotificationIcon kSmallIcon = plat::NotificationIcon::Message;

    void OnSceneStart() override { Register(); }
    /// Cancels every pending reminder, then schedules the five when the setting reads 1.
    void OnStart() override;
    /// Schedules the five reminders, in order of their delays, each with the same content.
    void RegisterPush();
    /// Cancels every notification the app has scheduled.
    void CancelAll();
};

}  // namespace qm
