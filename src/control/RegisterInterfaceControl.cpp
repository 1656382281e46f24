#include "control/ControlSession.h"

namespace qm {

void RegisterInterfaceControl(ControlSession& /*s*/) {}

}  // namespace qm
