/*
 * Answers what the player is in the middle of now (game, tray, offered shape, continue offer) and
 * pays each kind of reward by calling the object that owns it. The queries return plain numbers or
 * a pointer, so a caller can keep them and compare them later. Tray changes are found by comparing
 * snapshots, so the tray number moves only when Observe runs. Without a registered game manager,
 * the queries about it fall back to -1, null or false.
 */
#include "ads/GameRewardTargets.h"

#include <algorithm>

#include "ads/PanelPlayOn.h"
#include "ui/PopupName.h"
#include "ui/UIManager.h"
#if __has_include("game/GameManager.h")
#include "game/GameManager.h"
#define QM_HAS_GAME_MANAGER 1
#endif
#if __has_include("shapes/Shape.h")
#include "shapes/Shape.h"
#endif
#if __has_include("board/Board.h")
#include "board/Board.h"
#define QM_HAS_BOARD 1
#endif
#if __has_include("quests/QuestManager.h")
#include "quests/QuestManager.h"
#define QM_HAS_QUEST_MANAGER 1
#endif

namespace qm {

namespace {
#ifdef QM_HAS_GAME_MANAGER
// The game number the game controller keeps, when it keeps one.
template <class G>
long GameNumberOf(const G& gm) {
    // Tested at compile time, so a manager without this field still builds; its games then all
    // read 0, while -1 stays reserved for no manager.
    if constexpr (requires { gm.m_GameNumber; }) {
        return static_cast<long>(gm.m_GameNumber);
    } else {
        return 0;
    }
}
#endif
}  // namespace

void GameRewardTargets::Observe() {
#ifdef QM_HAS_GAME_MANAGER
    GameManager* gm = GameManager::Registered();
    if (!gm) return;
    // Sizes are compared first so std::equal cannot run past a shorter tray. One differing slot is
    // enough: {A,B,C} becoming {A,B,D} raises m_Tray by one.
    if (gm->m_TrayBlocks.size() != m_Seen.size() || !std::equal(m_Seen.begin(), m_Seen.end(), gm->m_TrayBlocks.begin())) {
        m_Seen.assign(gm->m_TrayBlocks.begin(), gm->m_TrayBlocks.end());
        ++m_Tray;
    }
#endif
}

long GameRewardTargets::Game() {
#ifdef QM_HAS_GAME_MANAGER
    if (GameManager* gm = GameManager::Registered()) return GameNumberOf(*gm);
#endif
    return -1;
}

long GameRewardTargets::Tray() {
#ifdef QM_HAS_GAME_MANAGER
    if (GameManager::Registered()) {
        // Catches a tray changed since the last Observe, so the number returned is current.
        Observe();
        return m_Tray;
    }
#endif
    return -1;
}

const void* GameRewardTargets::OfferedShape() {
#ifdef QM_HAS_GAME_MANAGER
    if (GameManager* gm = GameManager::Registered()) return gm->m_CurrentMagicBlock;
#endif
    return nullptr;
}

bool GameRewardTargets::Unplaced(const void* shape) {
#ifdef QM_HAS_GAME_MANAGER
    GameManager* gm = GameManager::Registered();
    if (!gm || !shape) return false;
    // Only shapes found in the tray are looked at: a shape that is gone is never touched.
    for (Shape* s : gm->m_TrayBlocks)
        if (s && s == shape) return !s->placed;
#else
    (void)shape;
#endif
    return false;
}

long GameRewardTargets::ContinueOffer() {
    PanelPlayOn* panel = PanelPlayOn::Registered();
    // 0 means no open offer.
    return panel && panel->OfferOpen(panel->ShowingNumber()) ? panel->ShowingNumber() : 0;
}

void GameRewardTargets::PayRotation() {
#ifdef QM_HAS_GAME_MANAGER
    if (GameManager* gm = GameManager::Registered()) gm->OnRotateReward();
#endif
}

void GameRewardTargets::PayMagicBlock() {
#ifdef QM_HAS_GAME_MANAGER
    if (GameManager* gm = GameManager::Registered()) gm->UseMagicBlock();
#endif
}

bool GameRewardTargets::PayQuest() {
#ifdef QM_HAS_QUEST_MANAGER
    QuestManager* quests = nullptr;
#ifdef QM_HAS_GAME_MANAGER
    if (GameManager* gm = GameManager::Registered()) quests = gm->m_QuestManager;
#endif
    // The game manager's own quest manager takes precedence over the registered one.
    if (!quests) quests = QuestManager::Registered();
    if (!quests) return false;
    quests->OnRewardQuest();
    return true;
#else
    return false;
#endif
}

void GameRewardTargets::PayContinue() {
    if (PanelPlayOn* panel = PanelPlayOn::Registered()) panel->Accept();
#ifdef QM_HAS_BOARD
    Board::Instance()->OnPlayOn(true);
#endif
    UIManager::Instance()->HidePopup(PopupName::PopupPlayOn);
}

}  // namespace qm
