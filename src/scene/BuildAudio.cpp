#include "scene/Builders.h"

namespace qm {

void BuildAudio(SceneContext& /*ctx*/) {}

}  // namespace qm
