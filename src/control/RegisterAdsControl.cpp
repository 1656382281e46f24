#include "control/ControlSession.h"

namespace qm {

void RegisterAdsControl(ControlSession& /*s*/) {}

}  // namespace qm
