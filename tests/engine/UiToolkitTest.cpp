// Canvas scaling, UI boxes, image fill and front-to-back button presses; camera conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/EngineFixture.h"
#include "engine/Graphic.h"
#include "platform/NullServices.h"

using qmtest::EngineFixture;

namespace {

// Builds a named object under the given parent with a UIRect of the given size, in canvas units. A
// test adds an Image or Button itself, so a bare rect can be used for layout alone. Position is
// local: it counts from the rect's anchor and is scaled by the parents above it.
eng::GameObject* MakeRect(eng::Scene& s, eng::Transform* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
    auto* o = s.CreateObject(name, parent);
    o->transform().SetLocalPosition({pos.x, pos.y});
    o->AddComponent<eng::UIRect>()->size = size;
    return o;
}

// Plays a whole click at one point in screen pixels, so callers convert canvas points with
// CanvasToScreen first. The press and the release each get a frame of their own, and the release
// copies the press's position, so both land on the same element.
void Press(EngineFixture& f, eng::Vec2 px) {
    plat::InputEvent down;
    down.kind = plat::InputEvent::Kind::PointerDown;
    down.x = px.x;
    down.y = px.y;
    f.scene->input().Queue(down);
    f.Frames(1);
    plat::InputEvent up = down;
    up.kind = plat::InputEvent::Kind::PointerUp;
    f.scene->input().Queue(up);
    f.Frames(1);
}

}  // namespace

TEST(Canvas, WidthOrHeightScalerAgainstTheReference) {
    struct Case {
        int w, h;
        // match 0 fits the canvas to the width, 1 to the height, and values between blend the two
        // ratios.
        float match, scale;
    };
    const Case cases[] = {
        {540, 960, 0, 0.5f},    // exactly half the reference
        {1080, 1920, 1, 1.f},   // the reference itself
        {1080, 2340, 0, 1.f},   // a tall phone, fitted to its width
        {1080, 2340, 1, 2340.f / 1920.f},
        {720, 1920, 0.5f, 0.8164966f},  // sqrt(2/3 · 1): the log-space blend
    };
    for (const auto& c : cases) {
        EngineFixture f;
        // The screen size comes from the renderer, so each case puts in its own before the canvas
        // exists.
        f.services.SetRenderer(std::make_unique<plat::NullRenderer>(c.w, c.h));
        auto* canvas = f.scene->CreateObject("canvas")->AddComponent<eng::Canvas>();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
        eng::Vec2 size = canvas->Size();
        // Canvas units times scale must give back the pixel width: at 720 pixels and 0.8165 the
        // canvas is about 881.8 units wide.
        EXPECT_NEAR(size.x * canvas->ScaleFactor(), c.w, 1e-3);
    }
}

// Neither Start() nor a frame runs here: boxes and conversions are worked out when asked for.
TEST(Canvas, BoxesFollowAnchorsPositionsAndScale) {
    EngineFixture f;  // 540×960: canvas 1080×1920 units at scale 0.5
    auto* canvasObj = f.scene->CreateObject("canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    auto* top = MakeRect(*f.scene, &canvasObj->transform(), "top", {0, -100}, {200, 100});
    // Anchored to the middle of the canvas's top edge, which lies 960 units above the centre, so
    // the local -100 hangs the box below that edge.
    top->GetComponent<eng::UIRect>()->anchor = {0.5f, 1};
    eng::UIBox box = eng::ResolveUIBox(*top);
    EXPECT_FLOAT_EQ(box.center.y, 960 - 100);
    eng::Vec2 px = canvas->CanvasToScreen(box.center);
    EXPECT_FLOAT_EQ(px.x, 270);
    // Canvas y grows upwards from the centre, screen y downwards from the top: 480 - 860 · 0.5 =
    // 50.
    EXPECT_FLOAT_EQ(px.y, 50);
    top->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* child = MakeRect(*f.scene, &top->transform(), "child", {100, 0}, {40, 40});
    eng::UIBox cb = eng::ResolveUIBox(*child);
    // The parent's scale of 0.5 shrinks both the child's offset (100 to 50) and its size (40 to
    // 20).
    EXPECT_FLOAT_EQ(cb.center.x, 50);
    EXPECT_FLOAT_EQ(cb.size.x, 20);
    eng::Vec2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen({123, -45}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, -45, 1e-3);
}

TEST(Button, APressLandsOnTheTopmostElementOnly) {
    EngineFixture f;
    auto* canvasObj = f.scene->CreateObject("canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    int under = 0, over = 0;
    // Boxes are centred on their positions: this one spans -150 to 150 on both axes, the panel
    // -100 to 100, and the upper button 20 to 80.
    auto* lower = MakeRect(*f.scene, &canvasObj->transform(), "lower", {0, 0}, {300, 300});
    lower->AddComponent<eng::Image>();
    lower->AddComponent<eng::Button>()->AddListener([&] { ++under; });
    // A panel drawn later covers the middle; a button sits on it.
    auto* panel = MakeRect(*f.scene, &canvasObj->transform(), "panel", {0, 0}, {200, 200});
    panel->AddComponent<eng::Image>();
    auto* upper = MakeRect(*f.scene, &panel->transform(), "upper", {50, 50}, {60, 60});
    upper->AddComponent<eng::Image>();
    auto* upperButton = upper->AddComponent<eng::Button>();
    upperButton->AddListener([&] { ++over; });
    f.scene->Start();

    Press(f, canvas->CanvasToScreen({50, 50}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Press(f, canvas->CanvasToScreen({-50, -50}));  // on the panel: blocked, nothing clicked
    EXPECT_EQ(under, 0);
    Press(f, canvas->CanvasToScreen({-130, -130}));  // outside the panel: the lower button
    EXPECT_EQ(under, 1);
    upperButton->interactable = false;
    // The point also lies inside the lower button's box, so a press let through would raise its
    // count to 2.
    Press(f, canvas->CanvasToScreen({50, 50}));
    EXPECT_EQ(over, 1) << "a button that is not interactable takes no click";
    EXPECT_EQ(under, 1) << "and does not let the press through";
    // Press on one button, release on another: no click.
    upperButton->interactable = true;
    plat::InputEvent down;
    down.kind = plat::InputEvent::Kind::PointerDown;
    eng::Vec2 a = canvas->CanvasToScreen({50, 50}), b = canvas->CanvasToScreen({-130, -130});
    down.x = a.x;
    down.y = a.y;
    f.scene->input().Queue(down);
    f.Frames(1);
    // Shows that the press did land, so the missing click below is due to the release point alone.
    EXPECT_TRUE(upperButton->IsPressed());
    plat::InputEvent up;
    up.kind = plat::InputEvent::Kind::PointerUp;
    up.x = b.x;
    up.y = b.y;
    f.scene->input().Queue(up);
    f.Frames(1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_FALSE(upperButton->IsPressed());
}

TEST(Image, FillAmountIsClampedAndMarksTheScreen) {
    EngineFixture f;
    auto* canvasObj = f.scene->CreateObject("canvas");
    canvasObj->AddComponent<eng::Canvas>();
    auto* img = MakeRect(*f.scene, &canvasObj->transform(), "meter", {0, 0}, {100, 100})->AddComponent<eng::Image>();
    img->fillMethod = eng::Image::FillMethod::Radial360;
    f.scene->Start();
    // Draws what building the scene left pending, so that the later NeedsDraw() answers for the
    // fill alone.
    f.scene->Draw(true);
    img->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    // A real change from the clamped 1, since setting an equal value need not ask for a redraw.
    img->SetFillAmount(0.4f);
    EXPECT_TRUE(f.scene->NeedsDraw());
    EXPECT_TRUE(f.scene->Draw());
}

TEST(Camera, ScreenAndWorldConvertBothWays) {
    EngineFixture f;  // 540×960 with size 5: 96 pixels a unit
    auto* cam = f.scene->CreateObject("cam")->AddComponent<eng::Camera>();
    // Size is half the visible height: 960 pixels over 10 units gives 96 a unit.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 96);
    eng::Vec3 w = cam->ScreenToWorldPoint({270, 480});
    EXPECT_FLOAT_EQ(w.x, 0);
    EXPECT_FLOAT_EQ(w.y, 0);
    w = cam->ScreenToWorldPoint({0, 0});
    // The screen's origin is its top left corner: 540 / 96 = 5.625 units across, half of it to the
    // left, and 5 units up.
    EXPECT_FLOAT_EQ(w.x, -2.8125f);
    EXPECT_FLOAT_EQ(w.y, 5);
    cam->transform().SetLocalPosition({1, -1});
    eng::Vec2 s = cam->WorldToScreenPoint({1.6f, -1.6f});
    // The point is 0.6 right of and 0.6 below the moved camera: 0.6 · 96 = 57.6 pixels, added on
    // both axes because screen y grows downwards.
    EXPECT_NEAR(s.x, 270 + 57.6f, 1e-3);
    EXPECT_NEAR(s.y, 480 + 57.6f, 1e-3);
}

TEST(Button, SmallButtonsTakePressesWithinTheMinimumTouchTarget) {
    EngineFixture f;
    auto* canvasObj = f.scene->CreateObject("canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    // Two 20-unit buttons 36 apart: 44-unit targets overlap between them.
    auto* a = MakeRect(*f.scene, &canvasObj->transform(), "a", {0, 0}, {20, 20});
    a->AddComponent<eng::Image>();
    auto* ba = a->AddComponent<eng::Button>();
    auto* b = MakeRect(*f.scene, &canvasObj->transform(), "b", {36, 0}, {20, 20});
    b->AddComponent<eng::Image>();
    auto* bb = b->AddComponent<eng::Button>();
    // A third one under a panel of another canvas drawn above: covered where it shows.
    auto* c = MakeRect(*f.scene, &canvasObj->transform(), "c", {0, -100}, {20, 20});
    c->AddComponent<eng::Image>();
    c->AddComponent<eng::Button>();
    auto* topObj = f.scene->CreateObject("top");
    auto* top = topObj->AddComponent<eng::Canvas>();
    top->sortingOrder = 10;
    // Covers only the middle 12 units of c's 20, leaving a rim from 6 to 10 on each side where c
    // still shows.
    MakeRect(*f.scene, &topObj->transform(), "cover", {0, -100}, {12, 12})->AddComponent<eng::Image>();
    f.scene->Start();
    // Pixels in one canvas unit. The minimum touch size is set in screen pixels, so the 44 units
    // must be multiplied by it.
    const float unit = std::fabs(canvas->CanvasToScreen({1, 0}).x - canvas->CanvasToScreen({0, 0}).x);
    auto at = [&](float x, float y) { return f.scene->ButtonAt(canvas->CanvasToScreen({x, y})); };

    // 5 units outside a's box and 11 short of b's.
    EXPECT_EQ(at(15, 0), nullptr) << "no minimum: the box only";
    f.scene->SetMinTouchSize(44 * unit);
    struct Case {
        float x, y;
        eng::Button* want;
    };
    // Targets reach 22 units from each centre: a's from -22 to 22, b's from 14 to 58. Where they
    // overlap, the nearer box wins: x = 16 is 6 from a's edge and 10 from b's, x = 20 the other
    // way round. With its centre covered, c gets no widened target: 13 misses, while 9 is on its
    // own box beyond the cover's edge at 6.
    const Case cases[] = {
        {0, 0, ba},     {-21, 0, ba}, {0, 21, ba},     {0, -21, ba}, {16, 0, ba},  // nearer a's box
        {20, 0, bb},    {57, 0, bb},  {-23, 0, nullptr}, {0, 23, nullptr},             // nearer b's; outside
        {0, -111, nullptr}, {13, -100, nullptr}, {9, -100, c->GetComponent<eng::Button>()},  // c: covered at its centre
    };
    for (const Case& k : cases) EXPECT_EQ(at(k.x, k.y), k.want) << k.x << "," << k.y;
}
