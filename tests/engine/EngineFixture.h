#pragma once
// A fresh scene over null services and virtual time, for the engine's own tests.
#include <memory>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "platform/Services.h"

namespace qmtest {

struct EngineFixture {
    plat::Services services;
    eng::Prefs prefs{services.files(), services.files().DataDir() + "/prefs.json"};
    eng::Runtime runtime{services, prefs};
    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>(runtime);

    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->RunFrame(1.0 / 60.0);
    }
};

}  // namespace qmtest
