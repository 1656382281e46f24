#include "scene/Builders.h"

namespace qm {

void BuildQuests(SceneContext& /*ctx*/) {}

}  // namespace qm
