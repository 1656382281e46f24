#pragma once
// A whole game with null services but for a recording audio output that reports a device, so
// that the sound controller synthesises its music and effects on their threads.
#include <memory>

#include "platform/Services.h"
#include "platform/null/RecordingAudio.h"
#include "scene/GameApp.h"

namespace qmtest {

struct RecordingGame {
    plat::Services services;
    plat::RecordingAudio* audio = nullptr;
    std::unique_ptr<qm::GameApp> app;
    RecordingGame() {
        auto a = std::make_unique<plat::RecordingAudio>(true);
        audio = a.get();
        services.SetAudio(std::move(a));
        app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
    }
};

}  // namespace qmtest
