#pragma once
// One short line of words for each tutorial step, under the top bar.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class Text;
}

namespace qm {

/// Shows `lines[step]` in `m_Text` while the tutorial runs (GameManager::m_DoingTutorial), the
/// line of the step on screen (m_CurrentTutorial); nothing once it is over or for a step without
/// a line. It sits above the board, away from the tray and the hand's path between them.
class TutorialWords : public eng::Component {
public:
    eng::Text* m_Text = nullptr;
    std::vector<std::string> lines;
    void OnFrame() override;

private:
    int m_Shown = -2;  // the step whose line shows, -1 none
};

}  // namespace qm
