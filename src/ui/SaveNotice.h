#pragma once
// A notice across the top of the screen while the game's progress cannot be saved.
#include <string>

#include "engine/Component.h"

namespace eng {
class Scene;
class Text;
}  // namespace eng

namespace qm {

/// Watches the preference store each frame. While its writes fail (a full or read-only disk, a
/// folder that cannot be made again) it shows "Progress can't be saved: <why>" and the file's
/// path on a dark band above everything else; the store keeps trying, and the notice goes the
/// frame a write succeeds. Costs one check a frame and draws nothing while saves work.
class SaveNotice : public eng::Component {
public:
    /// Makes the notice's canvas, band and texts in `scene`, hidden, and returns it (owned by the
    /// scene).
    static SaveNotice* Attach(eng::Scene& scene);
    /// The notice's first line as shown now; empty while it is hidden.
    std::string Shown() const;

    void OnLateFrame() override;

private:
    eng::GameObject* m_Band = nullptr;
    eng::Text* m_Line = nullptr;
    eng::Text* m_Path = nullptr;
    std::string m_ShownProblem;
};

}  // namespace qm
