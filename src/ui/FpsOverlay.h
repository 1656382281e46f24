#pragma once
// The --fps overlay: frames drawn per second in small text in the screen's top-left corner.
#include <string>

#include "engine/Component.h"

namespace eng {
class Scene;
class Text;
}

namespace qm {

/// A canvas above every other one holding one small line of text. The loop that counts frames
/// reports each second's count through SetFramesPerSecond; the text changes only then.
class FpsOverlay : public eng::Component {
public:
    /// Makes the overlay's canvas and text in `scene` and returns it (owned by the scene).
    static FpsOverlay* Attach(eng::Scene& scene);
    /// Shows `frames` as "<frames> fps"; a negative count shows "-- fps".
    void SetFramesPerSecond(int frames);
    /// The text shown now.
    std::string Shown() const;

private:
    eng::Text* m_Text = nullptr;
};

}  // namespace qm
