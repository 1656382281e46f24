#include "scene/Builders.h"

namespace qm {

void BuildGameplay(SceneContext& /*ctx*/) {}

}  // namespace qm
