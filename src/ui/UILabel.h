#pragma once
// A text label that shows the score or the best score and refreshes itself every frame.
#include <string>

#include "engine/Component.h"
#include "ui/ButtonName.h"

namespace eng {
class Text;
}

namespace qm {

/// Sits beside an eng::Text. LabelScore shows the current score, LabelHighScore the best score,
/// LabelAllGold keeps the text it was given.
class UILabel : public eng::Component {
public:
    LabelName m_LabelName = LabelName::LabelScore;

    /// Whenever it is shown: takes the text of its object and writes the number.
    void OnActivate() override;
    /// Start of play: the first number.
    void OnStart() override;
    /// Every frame: writes the number.
    void OnFrame() override;
    /// Writes the number the label shows (nothing for LabelAllGold or without a text).
    void UpdateText();
    /// Takes the text of its object and sets it to `s`.
    void SetTextLabel(const std::string& s);

private:
    eng::Text* m_Text = nullptr;
    bool m_Started = false;  // play has begun: every controller it reads has registered
};

}  // namespace qm
