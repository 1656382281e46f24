#pragma once
// Drag-to-scroll for the quest list: the content follows the pointer, settles on a whole row, and
// rows fade out where they leave the visible window.
#include <vector>

#include "engine/Component.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace qm {

/// Sits on the list's visible window (an object with a UIRect; the origin of the window is its
/// centre). Its content's local y is the scroll offset: 0 shows the first row at the top, larger
/// values show later rows. Only scrolls while PopupQuest is the top popup. A press that turns
/// into a drag does not click the button it started on. The up and down keys move one row.
class QuestScroll : public eng::Component {
public:
    /// The scrolled object whose children are the rows (scene).
    eng::GameObject* m_Content = nullptr;
    /// Distance between two rows and a row's height, in canvas units.
    float m_Step = 180;
    float m_RowHeight = 164;
    /// Pointer travel (canvas units) after which a press becomes a drag.
    float m_DragThreshold = 14;
    /// Share of a row's height over which a row leaving the window fades out.
    static constexpr float kFadeShare = 0.6f;
    /// Seconds of the glide onto a whole row.
    float m_SettleSeconds = 0.22f;

    /// Height of the visible window (canvas units).
    float ViewHeight() const;
    /// The largest offset: the last row at the bottom of the window (0 when all rows fit).
    float MaxScroll() const;
    /// The offset now.
    float Scroll() const;
    /// Moves the list so display row `row` (clamped) is at the top; glides when `animate`.
    void ScrollToRow(int row, bool animate);
    /// True while the pointer drags the list.
    bool Dragging() const { return m_Dragging; }

    void OnActivate() override;
    void OnDeactivate() override;
    /// Pointer and keys.
    void OnFrame() override;
    /// Fades and hides rows by where they are in the window.
    void OnLateFrame() override;

private:
    bool IsTop() const;
    void SetScroll(float y);
    void Settle();
    void LockButtons(bool locked);
    void StopGlide();
    void Glide(float to);
    bool m_Pressed = false;
    bool m_Dragging = false;
    float m_PressY = 0, m_PressScroll = 0;
    long m_Glide = 0;
    float m_GlideTo = 0;
    std::vector<eng::Button*> m_Locked;
};

}  // namespace qm
