#pragma once
// A resized window (or screen) gets the play layout fitted to its new shape.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace qm {

/// Watches the output size each frame. When it changes, the camera's CameraScaler fits the
/// layout to the new size (from the layout as authored, so it looks as a start at that size
/// would), the board's cells learn their new centres, and shapes resting in the tray move to
/// their slots; a shape still gliding to its old slot is moved on once it gets there. Nothing
/// happens while the size stays the same or is 0.
class ScreenRefit : public eng::Component {
public:
    void OnStart() override;
    void OnFrame() override;
    /// Fits the layout to the current output size at once.
    void Refit();

private:
    int m_Width = 0, m_Height = 0;
    std::vector<eng::Vec3> m_OldSlots;  // slot positions before the last refit
    float m_Watch = 0;                  // seconds left to catch shapes arriving at old slots
};

}  // namespace qm
