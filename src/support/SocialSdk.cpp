/*
 * A per-instance flag, not cleared here, makes repeated starts return before the log line.
 */
#include "support/SocialSdk.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace qm {

void SocialSdk::Initialize() {
    if (m_Initialized) return;
    m_Initialized = true;
    eng::Log::Info("social: initialised");
}

}  // namespace qm
