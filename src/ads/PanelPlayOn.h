#pragma once
// The continue panel: ten seconds to take the one continue of a game.
#include <functional>
#include <memory>

#include "ads/AdPopups.h"
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Sequence.h"
#include "platform/Types.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace qm {

/// The content of PopupPlayOn. Each showing of the popup starts a 10-second countdown: a bar
/// drains, a tick sounds every second (when sound effects are on), the decline button appears
/// after 2 s, and when the time is up the continue is declined (onDecline, popup hidden) —
/// exactly once per showing, whichever way the popup closes. While a full-screen ad is
/// on screen the countdown holds, as the game's frames stand still behind an ad on a phone.
/// Registered() is the panel registered when the scene started, or null.
class PanelPlayOn : public eng::Component, public eng::SceneSingleton<PanelPlayOn> {
public:
    PanelPlayOn();

    /// The draining bar (fill amount = time left / full time); set by the scene builder.
    eng::Image* m_Progress = nullptr;
    /// The decline button's object (ButtonNoThanks), hidden for the first 2 s; set by the builder.
    eng::GameObject* m_ButtonNo = nullptr;
    /// Whole seconds left, as text ("7"); optional.
    eng::Text* m_SecondsText = nullptr;
    /// The tick, played once a second while counting, as a one-shot effect (0: silent).
    plat::ClipId m_TickClip = 0;
    /// Seconds left and the full time.
    float wait = 10;
    float waitMax = 10;
    /// Seconds before the decline button shows.
    float m_NoThanksDelay = 2;
    /// What declining does, before the popup is hidden: the scene builder sets the board's
    /// OnPlayOn(false). Null: the popup is only hidden.
    std::function<void()> onDecline;
    /// Whether its popup is open, and closing it (the scene builder hands in the screen's; null:
    /// NoAdPopups, never open).
    void SetPopups(std::shared_ptr<AdPopups> popups) { m_Popups = popups ? std::move(popups) : std::make_shared<NoAdPopups>(); }

    /// Registers the panel.
    void OnSceneStart() override;
    /// Shown with its popup: starts the countdown.
    void OnActivate() override;
    /// Hidden at the end of the popup's closing: the tick stops.
    void OnDeactivate() override;
    /// Advances the countdown while the popup is open and the continue is undecided.
    void OnFrame() override;

    /// Which showing this is (1 for the first; 0 before any).
    long ShowingNumber() const { return m_Showing; }
    /// True while showing `showing` is on screen, open and undecided: a continue bought in it may
    /// still be paid.
    bool OfferOpen(long showing) const;
    /// The continue was granted: the countdown ends without declining.
    void Accept() { m_Counting = false; }
    /// True while counting down.
    bool Counting() const { return m_Counting; }

private:
    bool PopupOpen() const;
    void Refresh();
    eng::Sequence coShowButtonNo();
    eng::Sequence coTick();
    long m_Showing = 0;
    bool m_Counting = false;
    std::shared_ptr<AdPopups> m_Popups = std::make_shared<NoAdPopups>();
};

}  // namespace qm
