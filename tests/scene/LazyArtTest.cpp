// The interface, quest and ad pictures are drawn at their first use: the first frame draws what
// it shows, the hidden popups and the test ad wait, and every picture drawn later has the size
// its sprite promised when it was made.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/AddScoreEffect.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "platform/NullServices.h"
#include "platform/Services.h"
#include "scene/GameApp.h"
#include "ui/UIManager.h"

namespace {

// Remembers the size of every bitmap uploaded, by texture id.
class SizeRecordingRenderer : public plat::NullRenderer {
public:
    using plat::NullRenderer::NullRenderer;
    plat::TextureId CreateTexture(const plat::Bitmap& bitmap) override {
        plat::TextureId id = plat::NullRenderer::CreateTexture(bitmap);
        sizes[id] = {bitmap.width, bitmap.height};
        return id;
    }
    std::map<plat::TextureId, std::pair<int, int>> sizes;
};

struct Started {
    plat::Services services;
    SizeRecordingRenderer* renderer = nullptr;
    std::unique_ptr<qm::GameApp> app;
    explicit Started(int w, int h) {
        auto r = std::make_unique<SizeRecordingRenderer>(w, h);
        renderer = r.get();
        services.SetRenderer(std::move(r));
        app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
        app->Tick(1.0 / 60);
        app->DrawIfNeeded();
    }
    eng::GameObject* Find(const std::string& path) {
        eng::GameObject* o = nullptr;
        std::size_t at = 0;
        while (at <= path.size()) {
            std::size_t slash = path.find('/', at);
            std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            o = o ? o->FindChild(part) : app->scene().Find(part);
            if (!o || slash == std::string::npos) break;
            at = slash + 1;
        }
        return o;
    }
    // The sprites of every image under the object, inactive ones included.
    std::vector<eng::SpriteRef> Sprites(const std::string& path) {
        std::vector<eng::SpriteRef> out;
        eng::GameObject* root = Find(path);
        if (!root) return out;
        std::vector<eng::Image*> images;
        root->GetComponentsInChildren(images);
        for (eng::Image* i : images)
            if (i->sprite()) out.push_back(i->sprite());
        std::vector<eng::SpriteRenderer*> renderers;
        root->GetComponentsInChildren(renderers);
        for (eng::SpriteRenderer* s : renderers)
            if (s->sprite()) out.push_back(s->sprite());
        return out;
    }
};

TEST(LazyArt, HiddenScreensWaitAndEveryPictureHasItsPromisedSize) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1170, 2532}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Started s(w, h);
        // Not on the first frame: the test ad waits whole; the pause, quest and continue popups
        // have their own pictures waiting (the panel they share with a shown popup may be drawn).
        for (const auto& sp : s.Sprites("CanvasAds/TestAd")) EXPECT_TRUE(sp->Pending());
        for (const char* hidden : {"CanvasPlay/PopupSetting", "CanvasPlay/PopupQuest", "CanvasPlay/PopupPlayOn"}) {
            int waiting = 0;
            for (const auto& sp : s.Sprites(hidden)) waiting += sp->Pending() ? 1 : 0;
            EXPECT_GE(waiting, 2) << hidden;
        }
        // Drawn when asked for, each at the size its sprite was made with.
        int checked = 0;
        for (const char* root : {"CanvasPlay", "CanvasAds", "CanvasQuestAlert", "World"}) {
            for (const auto& sp : s.Sprites(root)) {
                plat::TextureId id = sp->Texture();
                ASSERT_NE(id, 0u) << root;
                auto found = s.renderer->sizes.find(id);
                ASSERT_NE(found, s.renderer->sizes.end()) << root;
                EXPECT_EQ(found->second, std::make_pair(sp->width, sp->height)) << root;
                EXPECT_FALSE(sp->Pending());
                ++checked;
            }
        }
        EXPECT_GT(checked, 50);
    }
}

// Counts what the text service was asked to render.
class CountingText : public plat::NullText {
public:
    plat::TextTexture Render(const std::string& utf8, int pixelSize) override {
        ++rendered[utf8];
        return plat::NullText::Render(utf8, pixelSize);
    }
    std::map<std::string, int> rendered;
};

TEST(LazyArt, PraiseWordsWaitForTheSecondFrame) {
    plat::Services services;
    auto t = std::make_unique<CountingText>();
    CountingText* text = t.get();
    services.SetText(std::move(t));
    qm::GameApp app(services, qm::GameOptions{});
    app.Start();
    app.Tick(1.0 / 60);
    app.DrawIfNeeded();
    EXPECT_EQ(text->rendered.count("Excellent!"), 0u) << "rendered on the way to the first frame";
    app.Tick(1.0 / 60);
    app.Tick(1.0 / 60);
    for (const char* w : {"Good!", "Great!", "Nice!", "Excellent!", "Amazing!", "Unbelievable!"})
        EXPECT_EQ(text->rendered[w], 1) << w;
    eng::GameObject* popup = app.scene().Find("ScoreEffect");
    ASSERT_NE(popup, nullptr);
    auto* fx = popup->GetComponent<qm::AddScoreEffect>();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->m_TextSprite.size(), 6u);
    // "Excellent!" at 40 px (0.42 of a world unit at 96 pixels a unit): the null text service
    // gives 0.55 × 40 for each of its 10 characters, 40 high.
    EXPECT_EQ(fx->m_TextSprite[3]->width, 220);
    EXPECT_EQ(fx->m_TextSprite[3]->height, 40);
}

// A text service that lets its lines go, as the real one does when a long game's score lines
// fill its cache: each line rendered anew gets a new texture id, and a forgotten id is gone.
class ForgetfulText : public plat::NullText {
public:
    plat::TextTexture Render(const std::string& utf8, int pixelSize) override {
        ++rendered[utf8];
        const std::string key = utf8 + "@" + std::to_string(pixelSize);
        auto found = lines.find(key);
        if (found != lines.end()) return found->second;
        plat::TextTexture t = plat::NullText::Render(utf8, pixelSize);
        t.texture = ++lastId;
        lines[key] = t;
        return t;
    }
    void ForgetAll() { lines.clear(); }
    bool Alive(plat::TextureId id) const {
        for (const auto& [key, t] : lines)
            if (t.texture == id) return true;
        return false;
    }
    std::map<std::string, int> rendered;
    std::map<std::string, plat::TextTexture> lines;
    plat::TextureId lastId = 1000;
};

// A praise word whose line the text service let go is rendered again when it shows, and kept
// alive while it is up.
TEST(LazyArt, PraiseWordLetGoByTheTextServiceIsRenderedAgain) {
    plat::Services services;
    auto t = std::make_unique<ForgetfulText>();
    ForgetfulText* text = t.get();
    services.SetText(std::move(t));
    qm::GameApp app(services, qm::GameOptions{});
    app.Start();
    for (int i = 0; i < 3; ++i) app.Tick(1.0 / 60);
    eng::GameObject* popup = app.scene().Find("ScoreEffect");
    ASSERT_NE(popup, nullptr);
    auto* fx = popup->GetComponent<qm::AddScoreEffect>();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(text->rendered["Unbelievable!"], 1);
    const plat::TextureId first = fx->m_TextSprite[5]->texture;

    text->ForgetAll();
    popup->SetActive(true);
    fx->Show(90, 4);  // a cleared board: "Unbelievable!"
    ASSERT_EQ(fx->LastWord(), 5);
    const plat::TextureId shown = fx->m_TextSprite[5]->texture;
    EXPECT_NE(shown, first);
    EXPECT_TRUE(text->Alive(shown));

    text->ForgetAll();  // gone again while it is up
    app.Tick(1.0 / 60);
    EXPECT_TRUE(text->Alive(fx->m_TextSprite[5]->texture));
    EXPECT_EQ(text->rendered["Unbelievable!"], 3);
}

// Counts what the text service was asked to measure.
class MeasureCountingText : public plat::NullText {
public:
    void Measure(const std::string& utf8, int pixelSize, int& width, int& height) override {
        ++measured[utf8];
        plat::NullText::Measure(utf8, pixelSize, width, height);
    }
    std::map<std::string, int> measured;
};

// A pill button's label is measured when the button is first shown, not while the scene is
// built; then its icon and label sit centred together, the gap between them.
TEST(LazyArt, ButtonLabelsAreMeasuredWhenFirstShown) {
    plat::Services services;
    auto t = std::make_unique<MeasureCountingText>();
    MeasureCountingText* text = t.get();
    services.SetText(std::move(t));
    qm::GameApp app(services, qm::GameOptions{});
    app.Start();
    app.Tick(1.0 / 60);
    app.DrawIfNeeded();
    EXPECT_EQ(text->measured.count("Resume"), 0u) << "measured while the scene was built";
    qm::UIManager::Instance()->ShowPopup(qm::PopupName::PopupSetting);
    EXPECT_EQ(text->measured["Resume"], 1);
    app.Tick(1.0 / 60);
    qm::UIManager::Instance()->HidePopup(qm::PopupName::PopupSetting);
    qm::UIManager::Instance()->ShowPopup(qm::PopupName::PopupSetting);
    EXPECT_EQ(text->measured["Resume"], 1) << "measured again";

    eng::GameObject* resume = nullptr;
    std::vector<eng::UIRect*> rects;
    app.scene().Find("CanvasPlay")->GetComponentsInChildren(rects);
    for (eng::UIRect* r : rects)
        if (r->gameObject().Name() == "ButtonResume") resume = &r->gameObject();
    ASSERT_NE(resume, nullptr);
    eng::GameObject* icon = resume->FindChild("Icon");
    eng::GameObject* label = resume->FindChild("Label");
    ASSERT_TRUE(icon && label);
    const float iconLeft = icon->transform().LocalPosition().x - icon->GetComponent<eng::UIRect>()->size.x / 2;
    const float labelRight = label->transform().LocalPosition().x + (label->GetComponent<eng::UIRect>()->size.x - 8) / 2;
    EXPECT_NEAR(iconLeft, -labelRight, 0.01f);
    EXPECT_LT(iconLeft, 0);
}

}  // namespace
