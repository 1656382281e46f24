#include "platform/NullNotifications.h"

namespace plat {

void NullNotifications::Schedule(const NotificationRequest& /*request*/) {}

}  // namespace plat
