#include "scene/Builders.h"

namespace qm {

void BuildAds(SceneContext& /*ctx*/) {}

}  // namespace qm
