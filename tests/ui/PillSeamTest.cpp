// The popups' pill buttons and panel bodies are nine-sliced pictures: while a popup scales in,
// their pieces must still meet, at every screen scale, with no one-pixel gap between them.
#include <gtest/gtest.h>

#if QM_TEST_PNG_CODEC

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlVideo.h"
#include "scene/InterfaceArt.h"
#include "scene/Palette.h"

namespace {

int Diff(const plat::Bitmap& b, int x0, int y0, int x1, int y1) {
    const std::uint8_t* p = b.At(x0, y0);
    const std::uint8_t* q = b.At(x1, y1);
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - q[c]));
    return d;
}

// A flat backdrop and, on a panel that scales like a popup's, a secondary pill button and a
// panel body, drawn by the desktop's software renderer at `scale` output pixels per canvas unit.
struct SeamScene {
    static constexpr float kPillW = 200, kPillH = 41, kBodyW = 260, kBodyH = 90;
    static constexpr float kPillY = 58.3f, kBodyY = -47.7f;  // off the panel's middle, as in a popup
    float scale;
    plat::sdl::SdlContext sdl;
    plat::Services services;
    std::unique_ptr<eng::Prefs> prefs;
    std::unique_ptr<eng::Runtime> runtime;
    std::unique_ptr<eng::Scene> scene;
    eng::GameObject* panel = nullptr;

    explicit SeamScene(int s) : scale(static_cast<float>(s)) {
        plat::sdl::SdlVideo::Options o;
        o.headless = true;
        o.width = 360 * s;
        o.height = 640 * s;
        std::string error;
        auto video = plat::sdl::SdlVideo::Create(o, &error);
        EXPECT_TRUE(video) << error;
        if (!video) return;
        services.SetRenderer(std::move(video));
        prefs = std::make_unique<eng::Prefs>(services.files(), services.files().DataDir() + "/prefs.json");
        runtime = std::make_unique<eng::Runtime>(services, *prefs);
        scene = std::make_unique<eng::Scene>(*runtime);
        eng::GameObject* canvasObj = scene->CreateObject("Canvas");
        auto* canvas = canvasObj->AddComponent<eng::Canvas>();
        canvas->referenceResolution = {360, 640};
        auto node = [&](const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
            eng::GameObject* o = scene->CreateObject(name, &parent->transform());
            auto* r = o->AddComponent<eng::UIRect>();
            r->size = size;
            o->transform().SetLocalPosition({pos.x, pos.y, 0});
            return o;
        };
        node("Backdrop", canvasObj, {0, 0}, {360, 640})->AddComponent<eng::Image>()->SetColor(eng::Hex(0x000000));
        panel = node("Panel", canvasObj, {0.37f, -11.6f}, {300, 300});
        plat::Renderer& r = services.renderer();

        const int h = static_cast<int>(std::lround(kPillH * scale));
        auto* pill = node("Pill", panel, {0, kPillY}, {kPillW, kPillH})->AddComponent<eng::Image>();
        pill->SetSprite(eng::Sprite::Create(r, qm::iart::Pill(h, qm::color::kSecondary), scale));
        pill->slice = {h / 2.f, 0, h / 2.f, 0};

        const float radius = 8 * scale;
        auto* body = node("Body", panel, {0, kBodyY}, {kBodyW, kBodyH})->AddComponent<eng::Image>();
        body->SetSprite(eng::Sprite::Create(r, qm::iart::PanelBody(radius), scale));
        const float border = std::ceil(radius) + 1;
        body->slice = {border, border, border, border};
    }

    plat::Bitmap Draw(float k) {
        panel->transform().SetLocalScale({k, k, 1});
        scene->MarkDirty();
        return scene->Capture();
    }
    // Output pixel of a canvas point on the panel at scale k.
    eng::Vec2 ToScreen(float k, eng::Vec2 onPanel) const {
        const eng::Vec2 c{0.37f + onPanel.x * k, -11.6f + onPanel.y * k};
        return {c.x * scale + 180 * scale, 320 * scale - c.y * scale};
    }
};

// Every frame of the scale-in from 0.85 (and a little past 1, the overshoot), at 1×, 2× and 3×:
// along rows through the pill's face, and along a row and a column through the panel body, the
// picture is flat where its pieces meet; a one-pixel gap would show the black backdrop.
TEST(PopupSeams, PillsAndPanelsHaveNoOnePixelGapWhileScaling) {
    for (int s = 1; s <= 3; ++s) {
        SeamScene sc(s);
        ASSERT_TRUE(sc.scene) << s << "x";
        int worst = 0;
        std::string where;
        for (float k = 0.85f; k <= 1.03f; k += 0.0037f) {
            const plat::Bitmap b = sc.Draw(k);
            ASSERT_EQ(b.width, 360 * s);
            auto note = [&](int d, const char* what, int x, int y) {
                if (d <= worst) return;
                worst = d;
                where = std::string(what) + " at scale " + std::to_string(k) + ", pixel " + std::to_string(x) + "," + std::to_string(y);
            };
            // The pill: its face is flat from side to side between its round ends.
            const float half = SeamScene::kPillW / 2 - SeamScene::kPillH * 0.45f;
            for (float dy : {-0.18f, 0.f, 0.2f}) {
                const eng::Vec2 a = sc.ToScreen(k, {-half, SeamScene::kPillY + dy * SeamScene::kPillH});
                const eng::Vec2 e = sc.ToScreen(k, {half, SeamScene::kPillY});
                const int y = static_cast<int>(a.y), x0 = static_cast<int>(std::ceil(a.x)), x1 = static_cast<int>(e.x);
                for (int x = x0 + 1; x <= x1; ++x) note(Diff(b, x, y, x0, y), "pill", x, y);
            }
            // The panel body: one colour inside its edge line, across and down.
            const eng::Vec2 tl = sc.ToScreen(k, {-SeamScene::kBodyW / 2 + 3, SeamScene::kBodyY + SeamScene::kBodyH / 2 - 3});
            const eng::Vec2 br = sc.ToScreen(k, {SeamScene::kBodyW / 2 - 3, SeamScene::kBodyY - SeamScene::kBodyH / 2 + 3});
            const eng::Vec2 mid = sc.ToScreen(k, {0, SeamScene::kBodyY});
            const int mx = static_cast<int>(mid.x), my = static_cast<int>(mid.y);
            for (int x = static_cast<int>(std::ceil(tl.x)); x <= static_cast<int>(br.x); ++x) note(Diff(b, x, my, mx, my), "body row", x, my);
            for (int y = static_cast<int>(std::ceil(tl.y)); y <= static_cast<int>(br.y); ++y) note(Diff(b, mx, y, mx, my), "body column", mx, y);
        }
        EXPECT_LE(worst, 3) << s << "x: the worst step is " << worst << " (" << where << ")";
    }
}

}  // namespace

#endif
