#pragma once
// A whole game on null services in virtual time, for the interface's tests.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "platform/NullServices.h"
#include "platform/Services.h"
#include "scene/GameApp.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace qmtest {

struct Game {
    plat::Services services;
    std::unique_ptr<qm::GameApp> app;

    explicit Game(int w = 540, int h = 960, bool start = true) {
        services.SetRenderer(std::make_unique<plat::NullRenderer>(w, h));
        if (start) Start();
    }
    /// Marks the tutorial as done in the stored preferences (before Start), so play is free.
    void SkipTutorial() {
        auto* mem = dynamic_cast<plat::MemoryFileSystem*>(&services.files());
        if (mem) mem->files[mem->DataDir() + "/prefs.json"] = "{\"key_tutorial\":4}\n";
    }
    void Start() {
        app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
    }
    eng::Scene& scene() { return app->scene(); }
    qm::PlayScene& play() { return *qm::PlayScene::Instance(); }
    qm::UIManager& ui() { return *qm::UIManager::Instance(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Tick(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60 - 1e-9))); }
    void Key(const std::string& key) {
        plat::InputEvent down;
        down.kind = plat::InputEvent::Kind::KeyDown;
        down.key = key;
        plat::InputEvent up = down;
        up.kind = plat::InputEvent::Kind::KeyUp;
        app->Queue(down);
        app->Queue(up);
        Frames(1);
    }
    void Back() { Key("back"); }
    void Pointer(plat::InputEvent::Kind kind, eng::Vec2 at) {
        plat::InputEvent e;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        app->Queue(e);
        Frames(1);
    }
    void Tap(eng::Vec2 at) {
        Pointer(plat::InputEvent::Kind::PointerDown, at);
        Pointer(plat::InputEvent::Kind::PointerUp, at);
    }
    /// Closes every open popup (top first) and lets the animations end.
    void CloseAll() {
        while (!play().m_ListPopupOpening.empty()) ui().HidePopup(play().m_ListPopupOpening.back()->m_PopUpName);
        Seconds(0.4);
    }
    /// Names of the open popups, in opening order.
    std::vector<std::string> Open() {
        std::vector<std::string> out;
        for (qm::UIPopup* p : play().m_ListPopupOpening) out.push_back(qm::PopupNameText(p->m_PopUpName));
        return out;
    }
    bool Shown(qm::PopupName name) {
        qm::UIPopup* p = play().GetPopup(name);
        return p && p->gameObject().ActiveInHierarchy();
    }
    /// The "popup" events since the last call, as "show PopupX" / "hide PopupX".
    std::vector<std::string> PopupEvents() {
        std::vector<std::string> out;
        for (const auto& e : app->runtime().events.Take())
            if (e["kind"] == "popup") out.push_back(e["action"].get<std::string>() + " " + e["name"].get<std::string>());
        return out;
    }
};

}  // namespace qmtest
