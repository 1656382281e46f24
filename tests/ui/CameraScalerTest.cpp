// Screen fitting: the authored 16:9 layout on 16:9, 18:9 and 19.5:9 screens.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "platform/NullServices.h"
#include "platform/Services.h"
#include "ui/CameraScaler.h"

namespace {

struct Layout {
    float size, bgX, bgY, bgZ, trayY, topBarY, boardY, match, matchIngame;
};

// A scene with the authored layout: camera size 5, background at scale 1.95375, tray at y −3.1,
// board at y 0.6, the top bar 860 canvas units above the middle, both canvases matching 0.5.
Layout Fitted(int w, int h) {
    plat::Services services;
    services.SetRenderer(std::make_unique<plat::NullRenderer>(w, h));
    eng::Prefs prefs(services.files(), "mem/prefs.json");
    eng::Runtime rt(services, prefs);
    eng::Scene scene(rt);
    eng::GameObject* camObj = scene.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->SetOrthographicSize(5);
    auto* fit = camObj->AddComponent<qm::CameraScaler>();
    eng::GameObject* bg = scene.CreateObject("Background");
    bg->transform().SetLocalScale({1.95375f, 1.95375f, 1.95375f});
    eng::GameObject* tray = scene.CreateObject("BlockTray");
    tray->transform().SetLocalPosition({0.25f, -3.1f, 2});
    eng::GameObject* board = scene.CreateObject("Board");
    board->transform().SetLocalPosition({-0.1f, 0.6f, 1});
    eng::GameObject* canvasObj = scene.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    eng::GameObject* ingameObj = scene.CreateObject("CanvasIngame");
    auto* ingame = ingameObj->AddComponent<eng::Canvas>();
    ingame->matchWidthOrHeight = 0.5f;
    eng::GameObject* top = scene.CreateObject("TopBar", &canvasObj->transform());
    top->AddComponent<eng::UIRect>();
    top->transform().SetLocalPosition({12, 860, 0});
    fit->m_Background = bg;
    fit->m_BlockTray = tray;
    fit->m_Board = board;
    fit->m_TopBar = top;
    fit->m_Canvas = canvas;
    fit->m_CanvasIngame = ingame;
    scene.Start();
    // x and z never move.
    EXPECT_FLOAT_EQ(tray->transform().LocalPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(tray->transform().LocalPosition().z, 2);
    EXPECT_FLOAT_EQ(board->transform().LocalPosition().x, -0.1f);
    EXPECT_FLOAT_EQ(top->transform().LocalPosition().x, 12);
    eng::Vec3 s = bg->transform().LocalScale();
    return {cam->OrthographicSize(), s.x, s.y, s.z, tray->transform().LocalPosition().y, top->transform().LocalPosition().y,
            board->transform().LocalPosition().y, canvas->matchWidthOrHeight, ingame->matchWidthOrHeight};
}

void ExpectLayout(const Layout& got, const Layout& want) {
    EXPECT_NEAR(got.size, want.size, 1e-4);
    EXPECT_NEAR(got.bgX, want.bgX, 1e-4);
    EXPECT_NEAR(got.bgY, want.bgY, 1e-4);
    EXPECT_NEAR(got.bgZ, want.bgZ, 1e-4);
    EXPECT_NEAR(got.trayY, want.trayY, 1e-4);
    EXPECT_NEAR(got.topBarY, want.topBarY, 1e-3);
    EXPECT_NEAR(got.boardY, want.boardY, 1e-4);
    EXPECT_EQ(got.match, want.match);
    EXPECT_EQ(got.matchIngame, want.matchIngame);
}

TEST(CameraScaler, SixteenByNineKeepsTheAuthoredLayout) {
    const Layout authored{5, 1.95375f, 1.95375f, 1.95375f, -3.1f, 860, 0.6f, 0.5f, 0.5f};
    ExpectLayout(Fitted(1080, 1920), authored);
    ExpectLayout(Fitted(540, 960), authored);
    ExpectLayout(Fitted(1000, 1800), authored);  // r = 1.8 exactly: still unchanged
}

// 1080 × 2160: r = 2, k = 1.125. The camera grows to 5.625 (by 0.625): the board stays in the
// middle, so each of its sides gains 0.625 of height; above it the top bar keeps to the top, below
// it the tray drops by half of that, sharing the spare between its gap to the board and the
// margin under it.
TEST(CameraScaler, EighteenByNineGrowsTheViewAndSharesTheSpareHeight) {
    ExpectLayout(Fitted(1080, 2160), {5.625f, 2.19797f, 2.19797f, 1.95375f, -3.4125f, 860, 0.6f, 0, 0});
}

// 1080 × 2340: r = 2.1667, k = 1.21875. The camera grows to 6.09375 (by 1.09375): the tray drops
// by half of that, the board stays, the top bar comes down 100 canvas units.
TEST(CameraScaler, NineteenAndAHalfByNineAlsoLowersTheTopBar) {
    ExpectLayout(Fitted(1080, 2340), {6.09375f, 2.381133f, 2.381133f, 1.95375f, -3.646875f, 760, 0.6f, 0, 0});
}

TEST(CameraScaler, JustBelowAndAtTheTallThreshold) {
    // 1000 × 2009: r = 2.009 → the middle rule, the top bar stays.
    Layout a = Fitted(1000, 2009);
    EXPECT_FLOAT_EQ(a.topBarY, 860);
    EXPECT_FLOAT_EQ(a.boardY, 0.6f);
    // 1000 × 2010: r = 2.01 → the tall rule: the top bar comes down; the board still stays.
    Layout b = Fitted(1000, 2010);
    EXPECT_FLOAT_EQ(b.topBarY, 760);
    EXPECT_FLOAT_EQ(b.boardY, 0.6f);
}

TEST(CameraScaler, FittingAgainStartsFromTheAuthoredLayout) {
    plat::Services services;
    auto renderer = std::make_unique<plat::NullRenderer>(1080, 2340);
    plat::NullRenderer* r = renderer.get();
    services.SetRenderer(std::move(renderer));
    eng::Prefs prefs(services.files(), "mem/prefs.json");
    eng::Runtime rt(services, prefs);
    eng::Scene scene(rt);
    eng::GameObject* camObj = scene.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->SetOrthographicSize(5);
    auto* fit = camObj->AddComponent<qm::CameraScaler>();
    eng::GameObject* tray = scene.CreateObject("BlockTray");
    tray->transform().SetLocalPosition({0, -3.1f, 0});
    fit->m_BlockTray = tray;
    scene.Start();
    EXPECT_NEAR(cam->OrthographicSize(), 6.09375f, 1e-4);
    r->SetOutputSize(1080, 1920);
    fit->Fit(1080, 1920);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5);
    EXPECT_FLOAT_EQ(tray->transform().LocalPosition().y, -3.1f);
    fit->Fit(1080, 2160);
    EXPECT_NEAR(cam->OrthographicSize(), 5.625f, 1e-4);
    EXPECT_NEAR(tray->transform().LocalPosition().y, -3.4125f, 1e-4);
}

}  // namespace
