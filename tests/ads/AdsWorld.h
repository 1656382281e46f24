#pragma once
// A small play scene for the advertising rules: the ad controller on a simulated network, the
// three popups it uses (waiting, message, continue with its panel) and stand-ins for what
// rewards pay into. Time is virtual: each frame moves the scene, the wall clock and the network
// by 1/60 s.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdController.h"
#include "ads/PanelPlayOn.h"
#include "ads/RewardTargets.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/WallClock.h"
#include "scene/ScreenAdPopups.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace adtest {

/// What a reward can be paid into, as plain fields a test sets, and the payouts it saw.
struct StandInTargets : qm::RewardTargets {
    long game = 1;
    long tray = 1;
    const void* offered = nullptr;
    std::vector<const void*> unplaced;
    bool hasQuests = true;
    std::vector<std::string> paid;  // "ROTATE", "GOLDEN_BLOCK", "VIDEO_QUEST", "PLAY_ON"

    long Game() override { return game; }
    long Tray() override { return tray; }
    const void* OfferedShape() override { return offered; }
    bool Unplaced(const void* shape) override {
        for (const void* s : unplaced)
            if (s == shape) return true;
        return false;
    }
    long ContinueOffer() override {
        qm::PanelPlayOn* panel = qm::PanelPlayOn::Registered();
        return panel && panel->OfferOpen(panel->ShowingNumber()) ? panel->ShowingNumber() : 0;
    }
    void PayRotation() override { paid.push_back("ROTATE"); }
    void PayMagicBlock() override { paid.push_back("GOLDEN_BLOCK"); }
    bool PayQuest() override {
        if (!hasQuests) return false;
        paid.push_back("VIDEO_QUEST");
        return true;
    }
    void PayContinue() override {
        paid.push_back("PLAY_ON");
        if (qm::PanelPlayOn* panel = qm::PanelPlayOn::Registered()) panel->Accept();
        qm::UIManager::Instance()->HidePopup(qm::PopupName::PopupPlayOn);
    }
};

/// The scene. Members are declared so that the scene goes before the network it talks to.
class AdsWorld {
public:
    plat::Services services;
    plat::SimulatedAdNetwork* net = nullptr;
    plat::VirtualWallClock* clock = nullptr;
    std::unique_ptr<eng::Prefs> prefs;
    std::unique_ptr<eng::Runtime> runtime;
    std::unique_ptr<eng::Scene> scene;
    qm::AdController* ads = nullptr;
    qm::PlayScene* play = nullptr;
    qm::PanelPlayOn* panel = nullptr;
    StandInTargets* targets = nullptr;

    explicit AdsWorld(plat::AdSettings settings = plat::AdSettings{}, bool lockstep = true, bool start = true) {
        auto n = std::make_unique<plat::SimulatedAdNetwork>(settings, lockstep);
        net = n.get();
        services.SetAds(std::move(n));
        auto c = std::make_unique<plat::VirtualWallClock>(plat::LocalDateTime{2026, 1, 1, 12, 0, 0});
        clock = c.get();
        services.SetWallClock(std::move(c));
        prefs = std::make_unique<eng::Prefs>(services.files(), "mem/prefs.json");
        runtime = std::make_unique<eng::Runtime>(services, *prefs);
        scene = std::make_unique<eng::Scene>(*runtime);

        ads = scene->CreateObject("AdController")->AddComponent<qm::AdController>();
        auto t = std::make_unique<StandInTargets>();
        targets = t.get();
        ads->SetRewardTargets(std::move(t));
        auto popups = std::make_shared<qm::ScreenAdPopups>();
        ads->SetPopups(popups);

        scene->CreateObject("UIManager")->AddComponent<qm::UIManager>();
        eng::GameObject* canvasObj = scene->CreateObject("CanvasPlay");
        canvasObj->AddComponent<eng::Canvas>();
        play = canvasObj->AddComponent<qm::PlayScene>();
        for (qm::PopupName name : {qm::PopupName::PopupMessage, qm::PopupName::PopupWaiting, qm::PopupName::PopupPlayOn}) {
            eng::GameObject* root = scene->CreateObject(qm::PopupNameText(name), &canvasObj->transform());
            root->AddComponent<qm::UIPopup>()->m_PopUpName = name;
            if (name == qm::PopupName::PopupPlayOn) {
                eng::GameObject* content = scene->CreateObject("Content", &root->transform());
                panel = content->AddComponent<qm::PanelPlayOn>();
                panel->SetPopups(popups);
            }
            root->SetActive(false);
        }
        if (start) Start();
    }

    ~AdsWorld() { scene.reset(); }

    void Start() { scene->Start(); }

    /// One frame of 1/60 s.
    void Frame() {
        clock->Advance(1.0 / 60);
        scene->RunFrame(1.0 / 60);
    }
    /// Frames for `seconds` (rounded to whole frames).
    void Seconds(double seconds) {
        long frames = static_cast<long>(seconds * 60 + 0.5);
        for (long i = 0; i < frames; ++i) Frame();
    }
    /// Runs frames until `done` (at most `maxFrames`); true when done.
    template <class F>
    bool Until(F done, long maxFrames = 60 * 60) {
        for (long i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    long FrameNo() const { return scene->clock().FrameCount(); }

    bool Open(qm::PopupName name) const { return play->IsOpen(name); }
    void Show(qm::PopupName name) { qm::UIManager::Instance()->ShowPopup(name); }
    void Hide(qm::PopupName name) { qm::UIManager::Instance()->HidePopup(name); }

    /// The "ad" events since the last call, as "kind action@frame" ("rewarded show@93").
    std::vector<std::string> AdEvents(bool withFrames = false) {
        std::vector<std::string> out;
        for (const auto& e : runtime->events.Take()) {
            if (e["kind"] != "ad") continue;
            std::string line = e["ad"].get<std::string>();
            line += ' ';
            line += e["action"].get<std::string>();
            if (withFrames) {
                line += '@';
                line += std::to_string(e["frame"].get<long>());
            }
            out.push_back(line);
        }
        return out;
    }
    /// Frames until the network's start-up loads have filled (or failed).
    void Settle(double seconds = 1) { Seconds(seconds); }
};

}  // namespace adtest
