#pragma once
// What rewarded videos pay into — the game, the quests, the continue — behind one seam, so the
// rules of who may be paid can be checked with stand-ins as well as with the real game.

namespace qm {

/// The situations a reward can be bought for and the payouts themselves. Main loop only.
/// The scene builder hands the advertising controller the game's (scene/GameRewardTargets);
/// tests install their own stand-ins.
class RewardTargets {
public:
    virtual ~RewardTargets() = default;
    /// Once a frame, after the frame's updates: lets the targets notice a new game or tray.
    virtual void Observe() {}

    /// The game in progress, as a number that changes whenever a new game starts; -1 for none.
    virtual long Game() = 0;
    /// The tray out now, as a number that changes whenever a tray is dealt; -1 for none.
    virtual long Tray() = 0;
    /// The tray shape offered as a magic block now (its identity only; never dereferenced by the
    /// caller), or null.
    virtual const void* OfferedShape() = 0;
    /// True when `shape` is an unplaced shape of the current tray.
    virtual bool Unplaced(const void* shape) = 0;
    /// The continue offer on screen, by the number of its showing; 0 when none is open.
    virtual long ContinueOffer() = 0;

    /// A rotation's payout (six stars, then rotate mode).
    virtual void PayRotation() = 0;
    /// Turns the offered shape into the magic block.
    virtual void PayMagicBlock() = 0;
    /// The video quest's reward; false when there are no quests to pay.
    virtual bool PayQuest() = 0;
    /// The continue: the board clears its middle, and the continue popup closes.
    virtual void PayContinue() = 0;
};

/// No game to pay into: no game, no tray, no offer; every payout does nothing. What the
/// advertising controller holds until it is handed the game's targets.
class NoRewardTargets : public RewardTargets {
public:
    long Game() override { return -1; }
    long Tray() override { return -1; }
    const void* OfferedShape() override { return nullptr; }
    bool Unplaced(const void*) override { return false; }
    long ContinueOffer() override { return 0; }
    void PayRotation() override {}
    void PayMagicBlock() override {}
    bool PayQuest() override { return false; }
    void PayContinue() override {}
};

}  // namespace qm
