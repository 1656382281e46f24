#include "scene/Builders.h"

#include "game/StatsKeeper.h"
#include "support/Leaderboard.h"
#include "support/NotificationScheduler.h"
#include "support/SocialSdk.h"
#include "ui/LocalLeaderboard.h"

namespace qm {

// The thin links to platform services, each a scene object of its own: the leaderboard facade,
// the reminder notifications (found by the sound controller under "NotificationScheduler") and
// the social SDK, which the interface starts when its scene starts. The statistics come first,
// so they are read before anything starts a game; the local top ten stands behind the facade and
// takes every finished game (the interface builder gives it the popup's rows).
void BuildSupport(SceneContext& ctx) {
    auto* stats = ctx.scene.CreateObject("StatsKeeper")->AddComponent<StatsKeeper>();
    auto* local = ctx.scene.CreateObject("LocalLeaderboard")->AddComponent<LocalLeaderboard>();
    stats->onRecorded = [local](const GameRecord& game) { local->Take(game); };
    ctx.scene.CreateObject("Leaderboard")->AddComponent<Leaderboard>()->SetService(local);
    ctx.scene.CreateObject("NotificationScheduler")->AddComponent<NotificationScheduler>();
    ctx.scene.CreateObject("SocialSdk")->AddComponent<SocialSdk>();
}

}  // namespace qm
