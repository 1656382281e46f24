#include "scene/Builders.h"

#include "support/Leaderboard.h"
#include "support/NotificationScheduler.h"
#include "support/SocialSdk.h"

namespace qm {

// The thin links to platform services, each a scene object of its own: the leaderboard facade,
// the reminder notifications (found by the sound controller under "NotificationScheduler") and
// the social SDK, which the interface starts when its scene starts.
void BuildSupport(SceneContext& ctx) {
    ctx.scene.CreateObject("Leaderboard")->AddComponent<Leaderboard>();
    ctx.scene.CreateObject("NotificationScheduler")->AddComponent<NotificationScheduler>();
    ctx.scene.CreateObject("SocialSdk")->AddComponent<SocialSdk>();
}

}  // namespace qm
