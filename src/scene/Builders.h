#pragma once
// The play scene is assembled by one builder per subsystem, called in this order by GameApp.
#include "scene/SceneContext.h"

namespace qm {

/// Utilities and platform links: leaderboard facade, reminder notifications, social start.
void BuildSupport(SceneContext& ctx);
/// Sound and music: the synthesised clips and SoundManager.
void BuildAudio(SceneContext& ctx);
/// The advertising controller.
void BuildAds(SceneContext& ctx);
/// The play canvas's interface: UIManager, PlayScene, popups, buttons, labels, CameraScaler.
void BuildInterface(SceneContext& ctx);
/// Quests: QuestManager and the quest panel.
void BuildQuests(SceneContext& ctx);
/// The game itself: background, board, tray, shapes and their templates, rotate button,
/// effects, GameManager.
void BuildGameplay(SceneContext& ctx);

}  // namespace qm
