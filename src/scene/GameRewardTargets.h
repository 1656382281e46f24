#pragma once
// The game's reward targets: the game controller, the quests, the board and the continue panel.
#include <vector>

#include "ads/RewardTargets.h"

namespace qm {

class Shape;

/// Pays into the registered GameManager, QuestManager, Board and the continue panel, and tells
/// games and trays apart by what it sees of the game controller: the game number it keeps, and
/// the tray's shapes (a new tray is new shapes, made while the old ones still exist, so a change
/// is never missed between two looks a frame apart).
class GameRewardTargets : public RewardTargets {
public:
    /// Compares the tray with the last look.
    void Observe() override;
    /// The game controller's game number; -1 without a game controller.
    long Game() override;
    /// Counts the trays seen; -1 without a game controller.
    long Tray() override;
    /// GameManager::m_CurrentMagicBlock.
    const void* OfferedShape() override;
    /// In GameManager::m_TrayBlocks and not placed.
    bool Unplaced(const void* shape) override;
    /// The continue panel's showing while it is open and undecided; 0 otherwise.
    long ContinueOffer() override;
    /// GameManager::OnRotateReward.
    void PayRotation() override;
    /// GameManager::UseMagicBlock.
    void PayMagicBlock() override;
    /// QuestManager::OnRewardQuest on the game controller's quest manager (or the registered one).
    bool PayQuest() override;
    /// GameManager::OnPlayOn(true), then UIManager::HidePopup(PopupPlayOn); the panel stops counting.
    void PayContinue() override;

private:
    std::vector<const Shape*> m_Seen;
    long m_Tray = 0;
};

}  // namespace qm
