#include "control/ControlSession.h"

namespace qm {

void RegisterQuestControl(ControlSession& /*s*/) {}

}  // namespace qm
