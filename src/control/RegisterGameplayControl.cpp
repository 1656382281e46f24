#include "control/ControlSession.h"

namespace qm {

void RegisterGameplayControl(ControlSession& /*s*/) {}

}  // namespace qm
