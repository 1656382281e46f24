// The advertising controller, the test ads' own canvas above the play screen, and the workings of
// the continue panel (its countdown, once the interface has built the popup).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/PanelPlayOn.h"
#include "ads/TestAdScreen.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Sprite.h"
#include "game/GameManager.h"
#include "scene/Builders.h"
#include "scene/GameRewardTargets.h"
#include "scene/Paint.h"
#include "scene/ScreenAdPopups.h"
#include "ui/PlayScene.h"
#include "ui/UIPopup.h"

namespace qm {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

const Color kScreen = eng::Hex(0x0B0F1E);
const Color kCard = eng::Hex(0x222B4D);
const Color kCardEdge = eng::Hex(0x2C3761);
const Color kBadge = eng::Hex(0xFFD45C);
const Color kBadgeText = eng::Hex(0x1B2340);
const Color kText = eng::Hex(0xFFFFFF);
const Color kTextSecondary = eng::Hex(0xA9B3D6);
const Color kSecondary = eng::Hex(0x3A4677);
const Color kMain = eng::Hex(0x3FC47A);
const Color kTrack = eng::Hex(0x141A33);
const Color kStar = eng::Hex(0xFFF4C2);

// Runs a function when the scene starts: for work that needs what later builders make.
class OnSceneStartHook : public eng::Component {
public:
    std::function<void()> run;
    void OnSceneStart() override {
        if (run) std::exchange(run, nullptr)();
    }
};

// Builds the ads' widgets in canvas units, drawing their pictures at the screen's pixel size.
class AdsBuilder {
public:
    AdsBuilder(eng::Scene& scene, float scale) : m_Scene(scene), m_Scale(scale > 0 ? scale : 1) {}

    int Px(float units) const { return std::max(1, static_cast<int>(std::lround(units * m_Scale))); }
    float PxF(float units) const { return std::max(1.f, units * m_Scale); }

    // A picture of `w` × `h` pixels that `draw` makes when it is first shown.
    eng::SpriteRef Lazy(int w, int h, std::function<plat::Bitmap()> draw) {
        return eng::Sprite::CreateLazy(m_Scene.services().renderer(), w, h, m_Scale, std::move(draw));
    }

    GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = m_Scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        auto* r = o->AddComponent<eng::UIRect>();
        r->size = size;
        r->anchor = anchor;
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    }

    eng::Image* AddImage(GameObject* o, eng::SpriteRef sprite, Color c, bool catchesPresses) {
        auto* img = o->AddComponent<eng::Image>();
        img->SetSprite(std::move(sprite));
        img->SetColor(c);
        img->raycastTarget = catchesPresses;
        return img;
    }

    eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color c, Vec2 pos,
                     Vec2 box, Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = Node(name, parent, pos, box, anchor);
        auto* t = o->AddComponent<eng::Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(c);
        return t;
    }

    // The sprites below are drawn at their first use, with what they need copied in.

    // A rounded rectangle of one colour with a faint lighter rim.
    eng::SpriteRef RoundRect(Vec2 size, float radius, Color c, Color rim) {
        const AdsBuilder art = *this;  // only its scale is used when drawing
        return Lazy(Px(size.x), Px(size.y), [art, size, radius, c, rim] { return art.DrawRoundRect(size, radius, c, rim); });
    }
    // A pill button face, lit a little at the top.
    eng::SpriteRef Pill(Vec2 size, Color base) {
        const AdsBuilder art = *this;  // only its scale is used when drawing
        return Lazy(Px(size.x), Px(size.y), [art, size, base] { return art.DrawPill(size, base); });
    }
    // A full ring (the rewarded countdown, drawn with a radial fill).
    eng::SpriteRef Ring(float d, float stroke, Color c) {
        const AdsBuilder art = *this;  // only its scale is used when drawing
        return Lazy(Px(d), Px(d), [art, d, stroke, c] { return art.DrawRing(d, stroke, c); });
    }
    // The ad's picture: a glowing star over a soft disc.
    eng::SpriteRef Picture(float d) {
        const AdsBuilder art = *this;  // only its scale is used when drawing
        return Lazy(Px(d), Px(d), [art, d] { return art.DrawPicture(d); });
    }

    plat::Bitmap DrawRoundRect(Vec2 size, float radius, Color c, Color rim) const {
        plat::Bitmap bmp(Px(size.x), Px(size.y));
        Paint p(bmp);
        plat::RectF r{0, 0, static_cast<float>(bmp.width), static_cast<float>(bmp.height)};
        p.FillRoundRect(r, PxF(radius), Paint::Brush::Solid(c));
        if (rim.a > 0) p.StrokeRoundRect(r, PxF(radius), PxF(3), Paint::Brush::Solid(rim));
        return bmp;
    }

    plat::Bitmap DrawPill(Vec2 size, Color base) const {
        plat::Bitmap bmp(Px(size.x), Px(size.y));
        Paint p(bmp);
        const float w = static_cast<float>(bmp.width), h = static_cast<float>(bmp.height);
        p.FillRoundRect({0, 0, w, h}, h / 2,
                        Paint::Brush::Linear({0, 0}, Paint::Lighten(base, 0.12f), {0, h}, Paint::Darken(base, 0.08f)));
        return bmp;
    }

    plat::Bitmap DrawRing(float d, float stroke, Color c) const {
        plat::Bitmap bmp(Px(d), Px(d));
        Paint p(bmp);
        const float r = bmp.width / 2.f;
        p.StrokeCircle({r, r}, r - PxF(stroke) / 2 - 1, PxF(stroke), Paint::Brush::Solid(c));
        return bmp;
    }

    plat::Bitmap DrawPicture(float d) const {
        plat::Bitmap bmp(Px(d), Px(d));
        Paint p(bmp);
        const float r = bmp.width / 2.f;
        p.FillCircle({r, r}, r * 0.92f,
                     Paint::Brush::Radial({r, r * 0.8f}, r, eng::Hex(0x3A4677), eng::Hex(0x1B2340)));
        p.SetBlend(Paint::Blend::Add);
        p.Glow({r, r}, r * 0.8f, Paint::WithAlpha(kStar, 0.35f));
        p.SetBlend(Paint::Blend::Over);
        p.FillStar({r, r * 1.04f}, r * 0.55f, r * 0.24f, 5, 0, Paint::Brush::Solid(kStar), PxF(6));
        return bmp;
    }

    // A pill button with a centred label, found by the automation interface under `name`.
    eng::Button* Button(GameObject* parent, const std::string& name, const std::string& label, Color face, Vec2 pos,
                        Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = Node(name, parent, pos, size, anchor);
        AddImage(o, Pill(size, face), {1, 1, 1, 1}, true);
        auto* b = o->AddComponent<eng::Button>();
        b->automationName = name;
        Label(o, "Label", label, 32, kText, {0, 0}, size);
        return b;
    }

private:
    eng::Scene& m_Scene;
    float m_Scale;
};

// The test ad: a full-screen page that covers the game, labelled as a test ad, with the close
// button at the top right; and the test banner at the bottom of the screen.
void BuildTestAdScreen(AdsBuilder& b, GameObject* canvasObj, TestAdScreen* screen) {
    GameObject* page = b.Node("TestAd", canvasObj, {0, 0}, {1080, 1920});
    // Covers taller screens too, and catches every press.
    GameObject* backdrop = b.Node("Backdrop", page, {0, 0}, {4000, 12000});
    b.AddImage(backdrop, nullptr, kScreen, true);

    // Top: the "Test ad" badge and the close button.
    GameObject* top = b.Node("Top", page, {0, -90}, {1080, 120}, {0.5f, 1.f});
    GameObject* badge = b.Node("Badge", top, {-540 + 60 + 120, 0}, {240, 84});
    b.AddImage(badge, b.RoundRect({240, 84}, 42, kBadge, {0, 0, 0, 0}), {1, 1, 1, 1}, false);
    b.Label(badge, "Text", "Test ad", 36, kBadgeText, {0, 0}, {240, 84});
    eng::Button* close = b.Button(top, "ButtonAdClose", "Close", kSecondary, {540 - 60 - 120, 0}, {240, 96});
    close->AddListener([screen] { screen->Close(); });

    // The card in the middle.
    GameObject* card = b.Node("Card", page, {0, 80}, {880, 1040});
    b.AddImage(card, b.RoundRect({880, 1040}, 24, kCard, kCardEdge), {1, 1, 1, 1}, false);
    GameObject* picture = b.Node("Picture", card, {0, 220}, {420, 420});
    b.AddImage(picture, b.Picture(420), {1, 1, 1, 1}, false);
    b.Label(card, "Title", "Test ad", 64, kText, {0, -60}, {800, 80});
    screen->m_KindText = b.Label(card, "Kind", "Interstitial", 36, kBadge, {0, -140}, {800, 50});
    b.Label(card, "Body", "Shown by the simulated ad network.\nNo real ad was loaded.", 28, kTextSecondary, {0, -240},
            {800, 90});
    eng::Button* more = b.Button(card, "ButtonAdLearnMore", "Learn more", kMain, {0, -400}, {440, 104});
    more->AddListener([screen] { screen->LearnMore(); });

    // The rewarded countdown, below the card.
    GameObject* reward = b.Node("Reward", page, {0, -600}, {700, 170});
    GameObject* track = b.Node("Track", reward, {-150, 0}, {150, 150});
    b.AddImage(track, b.Ring(150, 14, kTrack), {1, 1, 1, 1}, false);
    GameObject* ring = b.Node("Ring", reward, {-150, 0}, {150, 150});
    eng::Image* ringImage = b.AddImage(ring, b.Ring(150, 14, kBadge), {1, 1, 1, 1}, false);
    ringImage->fillMethod = eng::Image::FillMethod::Radial360;
    ringImage->SetFillAmount(0);
    screen->m_RewardRing = ringImage;
    eng::Text* line = b.Label(reward, "Text", "Reward in 5", 40, kText, {150, 0}, {400, 60});
    line->alignment = eng::Text::Align::Left;
    screen->m_RewardText = line;
    screen->m_RewardGroup = reward;

    screen->m_Screen = page;
    page->SetActive(false);

    // The banner: a strip along the bottom edge.
    GameObject* banner = b.Node("TestBanner", canvasObj, {0, 75}, {1080, 150}, {0.5f, 0.f});
    b.AddImage(banner, nullptr, kCard, true);
    b.Label(banner, "Text", "Test banner", 32, kTextSecondary, {0, 0}, {1000, 60});
    screen->m_Banner = banner;
    banner->SetActive(false);
}

// A short soft tick for the continue's countdown, synthesised.
std::vector<std::int16_t> TickSamples(int rate) {
    const int n = rate / 20;  // 50 ms
    std::vector<std::int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = std::exp(-t / 0.012) * std::min(1.0, t / 0.002);
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(0.45 * 32767 * env * std::sin(2 * 3.14159265358979 * 1320 * t)));
    }
    return s;
}

// The continue panel's workings go into the popup the interface built: its draining bar
// ("Progress") and its decline button ("ButtonNoThanks") are found by name, the seconds left are
// added above the bar.
void InstallPanelPlayOn(GameObject* playCanvasObject, AdsBuilder& b, plat::ClipId tick, std::shared_ptr<AdPopups> popups) {
    auto* play = playCanvasObject ? playCanvasObject->GetComponent<PlayScene>() : nullptr;
    UIPopup* popup = play ? play->FindPopup(PopupName::PopupPlayOn) : nullptr;
    if (!popup) return;  // no continue popup in this scene
    GameObject* host = popup->m_Content ? popup->m_Content : &popup->gameObject();
    GameObject* panelObj = popup->m_Panel ? popup->m_Panel : &popup->gameObject();

    auto* panel = host->AddComponent<PanelPlayOn>();
    if (GameObject* progress = panelObj->FindChild("Progress")) panel->m_Progress = progress->GetComponent<eng::Image>();
    panel->m_ButtonNo = panelObj->FindChild("ButtonNoThanks");
    // The whole seconds left, just above the bar.
    eng::Transform* bar = panel->m_Progress ? panel->m_Progress->transform().Parent() : nullptr;
    eng::Vec3 at = bar && bar != &host->transform() ? bar->LocalPosition() : eng::Vec3{0, 170, 0};
    panel->m_SecondsText = b.Label(host, "Seconds", "10", 36, kText, {at.x, at.y + 52}, {200, 50});
    panel->onDecline = [] { GameManager::Instance()->OnPlayOn(false); };
    panel->SetPopups(std::move(popups));
    panel->m_TickClip = tick;
}

}  // namespace

void BuildAds(SceneContext& ctx) {
    GameObject* adsObj = ctx.scene.CreateObject("AdController");
    // The ads pay into the game through the targets handed to them here, and open the play
    // screen's popups through these.
    auto* ads = adsObj->AddComponent<AdController>();
    ads->SetRewardTargets(std::make_unique<GameRewardTargets>());
    auto popups = std::make_shared<ScreenAdPopups>();
    ads->SetPopups(popups);

    // The test ads' canvas, over every other canvas.
    GameObject* canvasObj = ctx.scene.CreateObject("CanvasAds");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->matchWidthOrHeight = ctx.playCanvas ? ctx.playCanvas->matchWidthOrHeight : 0;
    canvas->sortingOrder = (ctx.playCanvas ? ctx.playCanvas->sortingOrder : 0) + 100;
    auto* screen = canvasObj->AddComponent<TestAdScreen>();
    AdsBuilder b(ctx.scene, canvas->ScaleFactor());
    BuildTestAdScreen(b, canvasObj, screen);

    const int rate = 22050;
    plat::ClipId tick = ctx.scene.services().audio().CreateClip(TickSamples(rate), rate);
    auto* hook = adsObj->AddComponent<OnSceneStartHook>();
    eng::Scene* scene = &ctx.scene;
    eng::Canvas* playCanvas = ctx.playCanvas;
    GameObject* playCanvasObject = ctx.playCanvasObject;
    hook->run = [scene, playCanvas, playCanvasObject, tick, popups] {
        AdsBuilder later(*scene, playCanvas ? playCanvas->ScaleFactor() : 1);
        InstallPanelPlayOn(playCanvasObject, later, tick, popups);
    };
}

}  // namespace qm
