#include "scene/Builders.h"

namespace qm {

void BuildSupport(SceneContext& /*ctx*/) {}

}  // namespace qm
