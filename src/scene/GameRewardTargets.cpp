/*
 * Answers questions about the current game, tray and offers, and pays out rewards, looking up the
 * registered objects on each call instead of keeping pointers to them. Only the last seen tray and
 * its counter last between calls.
 */
#include "scene/GameRewardTargets.h"

#include <algorithm>

#include "ads/PanelPlayOn.h"
#include "game/GameManager.h"
#include "quests/QuestManager.h"
#include "shapes/Shape.h"
#include "game/PopupName.h"
#include "ui/UIManager.h"

namespace qm {

void GameRewardTargets::Observe() {
    GameManager* gm = GameManager::Registered();
    if (!gm) return;
    // Sizes are compared first because std::equal walks the length of m_Seen and would read past a
    // shorter tray. Order counts too. From an empty m_Seen, a first look at three shapes takes
    // m_Tray from 0 to 1.
    if (gm->m_TrayBlocks.size() != m_Seen.size() || !std::equal(m_Seen.begin(), m_Seen.end(), gm->m_TrayBlocks.begin())) {
        m_Seen.assign(gm->m_TrayBlocks.begin(), gm->m_TrayBlocks.end());
        ++m_Tray;
    }
}

long GameRewardTargets::Game() {
    GameManager* gm = GameManager::Registered();
    return gm ? gm->m_GameNumber : -1;
}

long GameRewardTargets::Tray() {
    if (!GameManager::Registered()) return -1;
    // Looks again first, so a tray changed since the last Observe is already counted.
    Observe();
    return m_Tray;
}

const void* GameRewardTargets::OfferedShape() {
    GameManager* gm = GameManager::Registered();
    return gm ? gm->m_CurrentMagicBlock : nullptr;
}

bool GameRewardTargets::Unplaced(const void* shape) {
    GameManager* gm = GameManager::Registered();
    if (!gm || !shape) return false;
    // Only shapes found in the tray are looked at: a shape that is gone is never touched.
    for (Shape* s : gm->m_TrayBlocks)
        if (s && s == shape) return !s->placed;
    // A shape gone from the tray gets the same answer as a placed one.
    return false;
}

long GameRewardTargets::ContinueOffer() {
    PanelPlayOn* panel = PanelPlayOn::Registered();
    return panel && panel->OfferOpen(panel->ShowingNumber()) ? panel->ShowingNumber() : 0;
}

void GameRewardTargets::PayRotation() {
    if (GameManager* gm = GameManager::Registered()) gm->OnRotateReward();
}

void GameRewardTargets::PayMagicBlock() {
    if (GameManager* gm = GameManager::Registered()) gm->UseMagicBlock();
}

bool GameRewardTargets::PayQuest() {
    QuestManager* quests = QuestManager::Registered();
    // False means nothing was paid.
    if (!quests) return false;
    quests->OnRewardQuest();
    return true;
}

void GameRewardTargets::PayContinue() {
    if (PanelPlayOn* panel = PanelPlayOn::Registered()) panel->Accept();
    GameManager::Instance()->OnPlayOn(true);
    UIManager::Instance()->HidePopup(PopupName::PopupPlayOn);
}

}  // namespace qm
