#pragma once
// A whole game on null services with a virtual wall clock that moves with the frames, with helpers
// to tap buttons and to reach the quest manager, the panel and its items.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "platform/Services.h"
#include "platform/WallClock.h"
#include "quests/PanelQuest.h"
#include "quests/QuestItem.h"
#include "quests/QuestManager.h"
#include "scene/GameApp.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace qmtest {

class QuestGame : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    plat::Services services;  // the store's file lives in its in-memory file system across restarts
    plat::VirtualWallClock* clock = nullptr;
    std::unique_ptr<qm::GameApp> app;

    QuestGame() {
        auto c = std::make_unique<plat::VirtualWallClock>(plat::LocalDateTime{2026, 1, 1, 10, 0, 0});
        clock = c.get();
        services.SetWallClock(std::move(c));
    }

    /// Starts a game whose store holds `prefs` (the tutorial finished unless it says otherwise).
    void Start(Json prefs = Json::object()) {
        app.reset();  // a second start begins a new install
        if (!prefs.contains("key_tutorial")) prefs["key_tutorial"] = 4;
        services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", prefs.dump(), false);
        Launch();
    }
    /// Quits (the store is flushed) and starts the app again on the same data.
    void Restart() {
        app->Quit();
        app.reset();
        Launch();
    }
    /// Runs frames of 1/60 s of game and wall time, as control mode does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60);
            app->Tick(1.0 / 60);
            app->DrawIfNeeded();
        }
    }
    eng::Scene& scene() { return app->scene(); }
    /// The screen pixel at the centre of a UI object.
    eng::Vec2 ScreenCentre(eng::GameObject* o) {
        const eng::Canvas* canvas = nullptr;
        eng::UIBox box = eng::ResolveUIBox(*o, &canvas);
        return canvas ? canvas->CanvasToScreen(box.center) : eng::Vec2{};
    }
    void Pointer(plat::InputEvent::Kind k, eng::Vec2 p) {
        plat::InputEvent e;
        e.kind = k;
        e.x = p.x;
        e.y = p.y;
        app->Queue(e);
        Frames(1);
    }
    void Key(const std::string& key) {
        plat::InputEvent e;
        e.kind = plat::InputEvent::Kind::KeyDown;
        e.key = key;
        app->Queue(e);
        e.kind = plat::InputEvent::Kind::KeyUp;
        Frames(1);
        app->Queue(e);
        Frames(1);
    }
    /// A press and release at the centre of the button on `o`, as a player taps it. False (and
    /// nothing pressed) when the button is hidden, not interactable or covered there.
    bool Tap(eng::GameObject* o) {
        if (!o || !o->ActiveInHierarchy()) return false;
        auto* button = o->GetComponent<eng::Button>();
        eng::Vec2 p = ScreenCentre(o);
        if (!button || scene().ButtonAt(p) != button) return false;
        Pointer(plat::InputEvent::Kind::PointerDown, p);
        Pointer(plat::InputEvent::Kind::PointerUp, p);
        return true;
    }

    qm::QuestManager& quests() { return *qm::QuestManager::Registered(); }
    qm::PanelQuest& panel() { return *quests().m_PanelQuest; }
    qm::QuestItem& item(int id) { return *panel().m_QuestItems.at(static_cast<std::size_t>(id - 1)); }
    eng::Prefs& prefs() { return app->prefs(); }
    int Pref(const std::string& key) { return prefs().GetInt(key, 0); }
    int Pref(const char* key, int id) { return prefs().GetInt(std::string(key) + std::to_string(id), 0); }

    /// Opens the quest popup and lets its entrance finish.
    void OpenPanel() {
        qm::UIManager::Instance()->ShowPopup(qm::PopupName::PopupQuest);
        Frames(30);
    }
    void ClosePopup(qm::PopupName p) {
        qm::UIManager::Instance()->HidePopup(p);
        Frames(30);
    }
    bool IsOpen(qm::PopupName p) {
        qm::PlayScene* play = qm::PlayScene::Registered();
        return play && play->IsOpen(p);
    }
    /// The quest ids as the panel shows them, top to bottom (by the items' places).
    std::vector<int> ShownOrder() {
        std::vector<qm::QuestItem*> items = panel().m_QuestItems;
        std::stable_sort(items.begin(), items.end(), [](qm::QuestItem* a, qm::QuestItem* b) {
            return a->transform().LocalPosition().y > b->transform().LocalPosition().y;
        });
        std::vector<int> ids;
        for (qm::QuestItem* i : items) ids.push_back(i->currentId);
        return ids;
    }
    static std::vector<int> Ids(std::initializer_list<std::vector<int>> runs) {
        std::vector<int> out;
        for (const auto& r : runs) out.insert(out.end(), r.begin(), r.end());
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    /// The quests whose button `pick(item)` a tap would reach now (shown, uncovered, interactable).
    std::vector<int> Tappable(const std::function<eng::GameObject*(qm::QuestItem&)>& pick) {
        std::vector<int> ids;
        for (qm::QuestItem* item : panel().m_QuestItems) {
            eng::GameObject* o = pick(*item);
            if (o && o->ActiveInHierarchy() && scene().ButtonAt(ScreenCentre(o)) == o->GetComponent<eng::Button>())
                ids.push_back(item->currentId);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    /// The sound events since the last call, by name.
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const Json& e : app->runtime().events.Take())
            if (e.value("kind", "") == "sound") names.push_back(e.value("name", ""));
        return names;
    }
    std::string Text(eng::Text* t) { return t ? t->text() : std::string("<none>"); }
    static bool Shown(eng::GameObject* o) { return o && o->ActiveInHierarchy(); }
    static bool ShownSelf(eng::GameObject* o) { return o && o->ActiveSelf(); }

private:
    void Launch() {
        app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
    }
};

}  // namespace qmtest
