#pragma once
// The scene's random sources are the rules' generator.
#include "rules/Random.h"

namespace eng {
using Random = qm::rules::Random;
}  // namespace eng
