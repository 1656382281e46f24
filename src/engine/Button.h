#pragma once
// A pressable UI element: a click event, an interactable flag, a pressed look.
#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"

namespace eng {

/// A button over its object's UIRect. A press and a release both over it (and it the topmost
/// element catching presses there) is a click. While pressed it shows 3 % smaller.
class Button : public Component {
public:
    Button();
    ~Button() override;
    /// Listeners called on click, in the order added.
    void AddListener(std::function<void()> fn) { m_OnClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { m_OnClick.clear(); }
    /// Runs the click listeners (as a click would).
    void Click();
    bool interactable = true;
    /// Name under which the automation interface finds it (a ButtonName); "" for none.
    std::string automationName;
    bool IsPressed() const { return m_Pressed; }
    void SetPressed(bool p);

private:
    std::vector<std::function<void()>> m_OnClick;
    bool m_Pressed = false;
};

}  // namespace eng
