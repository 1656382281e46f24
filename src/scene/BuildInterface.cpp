#include "scene/Builders.h"

namespace qm {

void BuildInterface(SceneContext& /*ctx*/) {}

}  // namespace qm
