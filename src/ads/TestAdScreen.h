#pragma once
// The simulated network's ads made visible: a full-screen "Test ad" with a close button while a
// full-screen ad is on screen, and a thin test banner while the banner is shown.
#include <string>

#include "engine/Component.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace qm {

/// Sits on the ads' own canvas, above the play screen, and mirrors the network each frame: the
/// screen shows exactly while the network has a full-screen ad up, covering (and so blocking)
/// everything below. A rewarded ad shows a ring that fills while its reward is on the way
/// ("Reward in 4") and then "Reward earned"; closing before that forfeits the reward. The close
/// button (ButtonAdClose) and the back key close the ad; "Learn more" (ButtonAdLearnMore) follows
/// the ad out of the app, which leaves it on screen. Widgets are set by the scene builder; any
/// may be null.
class TestAdScreen : public eng::Component {
public:
    /// The full-screen ad (hidden while no ad is up).
    eng::GameObject* m_Screen = nullptr;
    /// What kind of ad it is: "Interstitial" or "Rewarded video".
    eng::Text* m_KindText = nullptr;
    /// The rewarded ad's countdown: its group, ring (radial fill) and text.
    eng::GameObject* m_RewardGroup = nullptr;
    eng::Image* m_RewardRing = nullptr;
    eng::Text* m_RewardText = nullptr;
    /// The test banner strip (hidden while no banner is shown).
    eng::GameObject* m_Banner = nullptr;

    /// Hides what is not up.
    void OnStart() override;
    /// Follows the network: shows or hides the screen and banner, runs the countdown's look;
    /// while the ad is up, takes the frame's press and release from the game (its object is made
    /// before the game controller's, so it runs first) and closes the ad on the back key.
    void OnFrame() override;
    /// The close button: the player closes the ad on screen.
    void Close();
    /// The "Learn more" button: the player follows the ad out of the app.
    void LearnMore();

    /// The text of the rewarded countdown for `secondsLeft` ("Reward in 3", "Reward earned").
    static std::string RewardLine(double secondsLeft, bool earned);

private:
    void Sync();
};

}  // namespace qm
