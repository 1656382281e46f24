#include "control/ControlSession.h"

namespace qm {

void RegisterAudioControl(ControlSession& /*s*/) {}

}  // namespace qm
