#pragma once
// A screen's canvas: its popups, the ones open now (top last) and the back key.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/PopupName.h"
#include "ui/UIPopup.h"

namespace qm {

/// Sits on a screen's canvas object. Its direct children that carry a UIPopup are its popups.
/// After every frame it answers the back key: it closes the top popup when that one may be
/// closed by it, or, with no popup open, asks whether to quit (PopupQuit, 0.1 s later).
class UICanvas : public eng::Component {
public:
    /// Every popup of the screen, in the order of the canvas's children (filled by Init).
    std::vector<UIPopup*> m_ListUIPopup;
    /// The kind of screen; copied into UIManager by Init.
    UIState m_UIState = UIState::Play;
    /// The popups opened and not yet closed, in opening order: the last is the top popup. A
    /// popup is in it at most once.
    std::vector<UIPopup*> m_ListPopupOpening;

    /// Makes this the current canvas of UIManager and collects the popups among the direct
    /// children of its object (grandchildren are not searched). Calling it again starts over.
    void Init();
    /// Opens the first popup of that name: appended to the open list (on top) and shown. An
    /// unknown name or a popup already open does nothing.
    void ShowPopup(PopupName popupName);
    /// Closes the first popup of that name: out of the open list, then hidden (at once or by its
    /// "Hide" animation). Nothing when no popup has the name or its object is not active.
    void HidePopup(PopupName popupName);
    /// Takes the popup out of the open list; nothing when it is not there.
    void RemoveFromOpening(UIPopup* popup);
    /// The first popup of m_ListUIPopup with that name, or null.
    UIPopup* GetPopup(PopupName popupName) const;
    /// Whether the back key may close a popup of that name.
    static bool CanBack(PopupName popupName);
    /// True while a popup of that name is in the open list.
    bool IsOpen(PopupName popupName) const;
    /// The top popup (last opened, not closed), or null.
    UIPopup* TopPopup() const { return m_ListPopupOpening.empty() ? nullptr : m_ListPopupOpening.back(); }

    /// The back-key check.
    void OnLateFrame() override;
    /// Asked first when the back key finds no popup open: true when it took the press (a daily
    /// game goes home), so no quit question follows. May be empty.
    std::function<bool()> onBackWithNoPopup;

protected:
    /// Waits 0.1 s, then opens PopupQuit.
    eng::Sequence coShowQuit();

private:
    long m_QuitWaits = 0;  // names the waits of coShowQuit apart, so each press gets its own
};

}  // namespace qm
