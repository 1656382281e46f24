// The play screen's interface: UIManager, PlayScene and its fifteen popups, the share note and
// CameraScaler. Everything is laid out in canvas units at the 1080 × 1920 reference and drawn at
// the screen's own pixel size.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "game/DailyChallenge.h"
#include "game/MoveHint.h"
#include "rules/KeyString.h"
#include "scene/Builders.h"
#include "scene/GameArt.h"
#include "scene/InterfaceArt.h"
#include "scene/Paint.h"
#include "scene/ScreenGamePopups.h"
#include "audio/HapticFeedback.h"
#include "audio/SoundManager.h"
#include "ui/ButtonName.h"
#include "ui/CameraScaler.h"
#include "ui/LocalLeaderboard.h"
#include "ui/PanelStats.h"
#include "ui/PanelQuit.h"
#include "ui/PlayScene.h"
#include "ui/ScoreCountUp.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"
#include "ui/UISpinner.h"

namespace qm {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using iart::Icon;
namespace col = iart::color;

// Type sizes at the reference resolution.
constexpr float kTitleSize = 44;
// Sizes in this block are reference units. Label hands a text size to the text as it stands, while
// PillLayout measures at the size in pixels from Px, so PillButton uses kButtonTextSize for both;
// with two different values the measured width would no longer match the drawn label.
constexpr float kBodySize = 28;
constexpr float kButtonTextSize = 32;
// Panel look.
constexpr float kPanelRadius = 24;
constexpr float kShadowBlur = 36;
// The stroke of an icon 64 units wide. Icon scales it with the icon's size, so a 128-unit icon
// gets 6 units; the round buttons and toggles instead multiply it by a fixed 1.4 or 1.6 whatever
// their diameter.
constexpr float kIconStroke = 3;
constexpr float kToggleSize = 150;
// Popup motion: in from 0.85 with a slight overshoot, out to 0.9 while fading.
constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.18f;

enum class Style { Main, Secondary, Danger };

// The switch has no default case, and the return after it gives a value outside the three
// enumerators the secondary colour, so the function returns a colour on each path.
Color StyleColor(Style s) {
    switch (s) {
        case Style::Main: return col::kMain;
        case Style::Secondary: return col::kSecondary;
        case Style::Danger: return col::kDanger;
    }
    return col::kSecondary;
}

// Centres a pill button's icon and label together, which needs the label's width: measured
// the first time the button is shown (most sit in popups that may never open), not while the
// scene is built, where measuring every button's text took a good part of the start.
class PillLayout : public eng::Component {
public:
    // Null means a label without an icon, which is centred on x = 0 by itself. The icon and the
    // label are children of the button, so the positions set here are relative to the button's
    // centre.
    eng::GameObject* icon = nullptr;  // optional
    eng::Text* label = nullptr;
    float iconSize = 0, gap = 0, textY = 0, height = 0;  // reference units
    float scale = 1;                                    // pixels per reference unit
    // Must be the pixel size of the label's own font, because the measured width is turned back
    // into reference units with scale and then used to place both children.
    int fontPx = 1;

    // Lays the pair out from its left edge. With a 62-unit icon, a gap of 18 and text 120 units
    // wide, total is 200 and x0 is -100: the icon's centre goes to -69 and the label's to 40, so
    // together they span -100 to 100. The measurement happens once, so a text set later does not
    // move them again.
    void OnActivate() override {
        // Returning before m_Done is set matters: an activation that comes before the label is
        // assigned does not use up the one layout, and a later activation can still do it.
        if (m_Done || !label) return;
        m_Done = true;
        int w = 0, h = 0;
        scene().services().text().Measure(label->text(), fontPx, w, h);
        // Measure answers in pixels, the positions are in reference units: 60 pixels at a scale of
        // 0.5 are 120 units. A scale of zero or less is replaced by 1 so the division stays
        // defined.
        const float textW = w / (scale > 0 ? scale : 1);
        const float total = icon ? iconSize + gap + textW : textW;
        const float x0 = -total / 2;
        if (icon) icon->transform().SetLocalPosition({x0 + iconSize / 2, textY, 0});
        label->transform().SetLocalPosition({icon ? x0 + iconSize + gap + textW / 2 : 0, textY, 0});
        // The box gets 8 units more than the measured text, and at least 10 units for an empty or
        // very narrow one. Its height is the button's full height, which PillButton stored
        // beforehand.
        if (auto* rect = label->gameObject().GetComponent<eng::UIRect>()) rect->size = {std::max(textW + 8, 10.f), height};
    }

private:
    bool m_Done = false;
};

// Builds UI objects on the play canvas in reference units.
class InterfaceBuilder {
public:
    // The play canvas must exist and have its scale factor by now. The factor is read once and
    // kept, so all the pixel sizes worked out by this builder, and the keys of its picture cache,
    // belong to that one scale.
    explicit InterfaceBuilder(SceneContext& ctx) : m_Ctx(ctx), m_Scale(ctx.playCanvas->ScaleFactor()) {}

    float scale() const { return m_Scale; }
    // Rounds to the nearest whole pixel but gives at least 1, so a tiny element still has a
    // picture that can be made. At a scale of 0.5, 150 units become 75 pixels.
    int Px(float units) const { return std::max(1, static_cast<int>(std::lround(units * m_Scale))); }
    // The unrounded form, for strokes, radii and blurs, with the same floor of one pixel so that
    // thin lines do not fade out on small screens.
    float PxF(float units) const { return std::max(1.f, units * m_Scale); }

    // A picture of `w` × `h` pixels that `draw` makes when it is first shown.
    eng::SpriteRef Lazy(int w, int h, std::function<plat::Bitmap()> draw) {
        // The draw function is stored and runs later, after the method that made it has returned.
        // Callers therefore capture sizes and colours by value; a reference to a local would be
        // dangling by then. The bitmap it returns should have the same width and height as
        // announced here.
        return eng::Sprite::CreateLazy(m_Ctx.scene.services().renderer(), w, h, m_Scale > 0 ? m_Scale : 1, std::move(draw));
    }
    // A square picture of `side` pixels, drawn when it is first shown.
    eng::SpriteRef Square(int side, std::function<plat::Bitmap()> draw) { return Lazy(side, side, std::move(draw)); }

    // The position is that of the object's centre, measured from the anchor point in the parent,
    // with y growing upwards. The default anchor is the parent's middle; {0.5, 0} measures from
    // the middle of its bottom edge, as the chart's bars and the share note do. A null parent
    // makes a top-level object.
    GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = m_Ctx.scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        auto* r = o->AddComponent<eng::UIRect>();
        r->size = size;
        r->anchor = anchor;
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    }

    // Images let presses through unless asked otherwise, so icons and decorations lying on a
    // button do not take the press meant for it. A null sprite is accepted for a plain coloured
    // area, which is how the popup's backdrop is made.
    eng::Image* AddImage(GameObject* o, eng::SpriteRef sprite, Color c = {1, 1, 1, 1}, bool catchesPresses = false) {
        auto* img = o->AddComponent<eng::Image>();
        img->SetSprite(std::move(sprite));
        img->SetColor(c);
        img->raycastTarget = catchesPresses;
        return img;
    }

    // A picture of `w` × `h` pixels made once per key (at its first use) and shared by every
    // image that shows it.
    eng::SpriteRef Cached(const std::string& key, int w, int h, std::function<plat::Bitmap()> draw) {
        // A hit returns the earlier picture and ignores the size and draw function passed in. The
        // key must therefore hold whatever can differ between two uses: an icon's key has its
        // pixel size, stroke and colour, and leaving one out would show the first caller's picture
        // in the wrong place.
        auto it = m_Cache.find(key);
        if (it != m_Cache.end()) return it->second;
        eng::SpriteRef s = Lazy(w, h, std::move(draw));
        m_Cache[key] = s;
        return s;
    }

    eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color c, Vec2 pos,
                     Vec2 box, eng::Text::Align align = eng::Text::Align::Center) {
        GameObject* o = Node(name, parent, pos, box);
        auto* t = o->AddComponent<eng::Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(c);
        t->alignment = align;
        return t;
    }

    GameObject* Icon(GameObject* parent, const std::string& name, iart::Icon icon, Vec2 pos, float size, Color c = col::kText) {
        GameObject* o = Node(name, parent, pos, {size, size});
        const int px = Px(size);
        // Keeps the line in proportion to the icon: at 62 units it is 3 × 62 / 64, about 2.9
        // units, before the change to pixels.
        const float stroke = PxF(kIconStroke * size / 64.f);
        AddImage(o, Cached(fmt::format("icon{}:{}:{}:{}", static_cast<int>(icon), px, stroke, ColorKey(c)), px, px,
                           [=] { return iart::IconBitmap(icon, px, stroke, c); }));
        return o;
    }

    // A pill button carrying a UIButton: its face is the button's image; label and optional
    // icon are its children, centred together.
    GameObject* PillButton(GameObject* parent, ButtonName name, const std::string& label, Style style, Vec2 pos, Vec2 size,
                           const iart::Icon* icon = nullptr, const std::string& objectName = "") {
        // Without a name of its own the object is called after its button, and other code relies
        // on that: BuildInterface finds the restart button in the scene by this text. The
        // children's names count too, since BuildDaily looks up "Label".
        GameObject* o = Node(objectName.empty() ? ButtonNameText(name) : objectName, parent, pos, size);
        AddPill(o, size.y, StyleColor(style));
        auto* b = o->AddComponent<eng::Button>();
        b->automationName = ButtonNameText(name);
        // UIButton carries the enum value that tells what was pressed, while the automation name
        // is its text form. Both come from the same argument and have to agree.
        o->AddComponent<UIButton>()->m_ButtonName = name;
        auto* layout = o->AddComponent<PillLayout>();
        // The icon is half as tall as the button: a button of 124 units gets an icon of 62, with
        // icon and text raised by 3.72 units.
        layout->iconSize = size.y * 0.5f;
        layout->gap = 18;
        layout->textY = size.y * 0.03f;  // the lip at the bottom lowers the face's middle a little
        layout->height = size.y;
        layout->scale = m_Scale;
        layout->fontPx = Px(kButtonTextSize);
        // Placed where the layout puts them once the label is measured (before the first draw).
        if (icon) layout->icon = Icon(o, "Icon", *icon, {0, layout->textY}, layout->iconSize);
        // Until the layout has run, the label sits in the middle with the whole button as its box.
        // Assigning it last completes the layout's fields, since the layout does nothing while its
        // label is null.
        layout->label = Label(o, "Label", label, kButtonTextSize, col::kText, {0, layout->textY}, {size.x, size.y});
        return o;
    }

    // A pill face on an object (it catches presses).
    eng::Image* AddPill(GameObject* o, float height, Color c) {
        // One picture serves pills of any width. It is h + 4 pixels wide with side borders of h /
        // 2, so at h = 62 the two round ends take 31 pixels each and the 4 in the middle stretch.
        // There are no top or bottom borders, so the picture is drawn at the button's exact pixel
        // height, and the height is part of the key.
        const int h = Px(height);
        eng::Image* img = AddImage(o, Cached(fmt::format("pill{}:{}", h, ColorKey(c)), h + 4, h, [=] { return iart::Pill(h, c); }), {1, 1, 1, 1}, true);
        img->slice = {h / 2.f, 0, h / 2.f, 0};
        return img;
    }

    // A plain rounded rectangle of one colour filling the object's rect.
    eng::Image* AddRoundRect(GameObject* o, float radius, Color c) {
        const float r = PxF(radius);
        // The picture is just large enough for its corners. For a radius of 12.5 pixels, rounded
        // up to 13, the side is 30 and the borders below are 14, which leaves 2 pixels in the
        // middle to stretch. The borders have to cover the whole radius, or the curve would be
        // stretched with the middle.
        const int side = 2 * static_cast<int>(std::ceil(r)) + 4;
        eng::Image* img = AddImage(o, Cached(fmt::format("rr{}:{}", r, ColorKey(c)), side, side, [=] { return iart::RoundRect(side, side, r, c); }));
        float border = std::ceil(r) + 1;
        img->slice = {border, border, border, border};
        return img;
    }

    // A round icon button (the close cross, the setting toggles' shape).
    GameObject* RoundButton(GameObject* parent, ButtonName name, iart::Icon icon, Vec2 pos, float d) {
        GameObject* o = Node(ButtonNameText(name), parent, pos, {d, d});
        // The face and the icon are one picture here, unlike a pill button, whose icon is a child.
        // It does not go through the cache, so two close buttons have a picture each.
        const int px = Px(d);
        const float stroke = PxF(kIconStroke * 1.4f);
        AddImage(o, Square(px, [=] { return iart::Toggle(icon, true, px, stroke); }), {1, 1, 1, 1}, true);
        o->AddComponent<eng::Button>()->automationName = ButtonNameText(name);
        o->AddComponent<UIButton>()->m_ButtonName = name;
        return o;
    }

    // A setting toggle: a round button whose own image is the on/off icon, with its name below.
    GameObject* Toggle(GameObject* parent, ButtonName name, eng::SpriteRef on, const std::string& caption, Vec2 pos, float d) {
        // The on or off picture is made by the caller and placed on the button's own image, which
        // lets the owner of the setting swap it in place. The caption is a child hanging below:
        // for a diameter of 150 its centre is 109 units under the button's.
        GameObject* o = Node(ButtonNameText(name), parent, pos, {d, d});
        AddImage(o, std::move(on), {1, 1, 1, 1}, true);
        o->AddComponent<eng::Button>()->automationName = ButtonNameText(name);
        o->AddComponent<UIButton>()->m_ButtonName = name;
        Label(o, "Caption", caption, kBodySize, col::kTextSecondary, {0, -d / 2 - 34}, {d + 120, 44});
        return o;
    }

    // A popup: a root under the play canvas with its UIPopup, animation controller and fade; a
    // backdrop that dims the screen and catches every press; a rounded panel with its shadow,
    // title and content area. Hidden until opened.
    UIPopup* Popup(PopupName name, const std::string& title, Vec2 panelSize, float panelY = 0) {
        // Returns the popup with its root already inactive; the builders then add their own
        // children to m_Panel or m_Content. The root has the size of the reference screen, and
        // panelY shifts the panel and what hangs on it without moving the backdrop.
        GameObject* root = Node(PopupNameText(name), m_Ctx.playCanvasObject, {0, 0}, {1080, 1920});
        auto* popup = root->AddComponent<UIPopup>();
        popup->m_PopUpName = name;
        auto* group = root->AddComponent<eng::CanvasGroup>();

        // Far larger than the 1080 × 1920 reference, so that the dimming and the catching of
        // presses still reach the edges on screens with a much taller or wider shape.
        GameObject* backdrop = Node("Backdrop", root, {0, 0}, {4000, 12000});
        AddImage(backdrop, nullptr, {0, 0, 0, 0.55f}, true);

        GameObject* panel = Node("Panel", root, {0, panelY}, panelSize);
        const float radius = PxF(kPanelRadius), blur = PxF(kShadowBlur);
        // The shadow's rect grows by the blur on all four sides to hold the soft edge, so a panel
        // 860 wide has a shadow rect of 932, and it sits 14 units lower.
        GameObject* shadow = Node("Shadow", panel, {0, -14}, {panelSize.x + 2 * kShadowBlur, panelSize.y + 2 * kShadowBlur});
        // The fixed keys "shadow" and "panel" are enough because the radius and blur come from
        // constants at a single scale, and slicing fits the one picture to any panel size. A popup
        // with a radius of its own would need a different key.
        eng::Image* shadowImage = AddImage(shadow, Cached("shadow", iart::PanelShadowSide(radius, blur), iart::PanelShadowSide(radius, blur), [=] { return iart::PanelShadow(radius, blur); }));
        float shadowBorder = std::ceil(blur + radius) + 1;
        shadowImage->slice = {shadowBorder, shadowBorder, shadowBorder, shadowBorder};
        GameObject* body = Node("Body", panel, {0, 0}, panelSize);
        // The panel's body catches presses as well, so a tap between two buttons ends at the panel
        // instead of reaching what lies behind it.
        eng::Image* bodyImage = AddImage(body, Cached("panel", iart::PanelBodySide(radius), iart::PanelBodySide(radius), [=] { return iart::PanelBody(radius); }), {1, 1, 1, 1}, true);
        float bodyBorder = std::ceil(radius) + 1;
        bodyImage->slice = {bodyBorder, bodyBorder, bodyBorder, bodyBorder};
        if (!title.empty())
            Label(panel, "Title", title, kTitleSize, col::kText, {0, panelSize.y / 2 - 84}, {panelSize.x - 120, 70});
        // Leaves room for the title above. In a panel of 860 × 760 the content is 780 × 560 with
        // its centre 40 lower, so it starts 140 units under the panel's top edge and ends 60 above
        // the bottom one.
        GameObject* content = Node("Content", panel, {0, -40}, {panelSize.x - 80, panelSize.y - 200});
        popup->m_Panel = panel;
        popup->m_Content = content;

        // The main menu gets no Animator, so the show and hide triggers and the end state do not
        // exist on it; code that handles popups by their animation has to allow for that.
        if (name != PopupName::PopupMainMenu) AddAnimation(root, group, panel);
        // Hiding the root before the builders fill it means that their pill buttons are not active
        // yet, which is what puts off the measuring of their labels until the popup opens.
        root->SetActive(false);
        return popup;
    }

    SceneContext& ctx() { return m_Ctx; }

private:
    // The path is Closed, then Show, which runs into Open by itself, then Hide, which runs into
    // UIPopup::kStateEnd. The two triggers start Show and Hide. State and trigger names shared
    // with UIPopup come from its constants, so they cannot drift apart. The callbacks keep plain
    // pointers to the group and panel, which belong to the same popup.
    static void AddAnimation(GameObject* root, eng::CanvasGroup* group, GameObject* panel) {
        auto* anim = root->AddComponent<eng::Animator>();
        auto setScale = [panel](float k) { panel->transform().SetLocalScale({k, k, 1}); };
        anim->AddState("Closed", 0);
        anim->AddState("Show", kShowSeconds, "Open", [group, setScale](float t) {
            // The fade is quicker than the scaling: t / 0.6 reaches 1 at 60% of the state, which
            // is 0.15 of the 0.25 seconds, and the clamp holds the alpha at 1 for the rest.
            group->SetAlpha(eng::ApplyEase(eng::Ease::OutQuad, eng::Clamp(t / 0.6f, 0, 1)));
            setScale(0.85f + 0.15f * eng::ApplyEase(eng::Ease::OutBack, t));
        });
        // Sets the exact resting values, so an open popup does not depend on where the last step
        // of Show happened to land.
        anim->AddState("Open", 0, "", [group, setScale](float) {
            group->SetAlpha(1);
            setScale(1);
        });
        anim->AddState("Hide", kHideSeconds, UIPopup::kStateEnd, [group, setScale](float t) {
            // InQuad starts slowly: halfway through, the eased value is 0.25, giving an alpha of
            // 0.75 and a scale of 0.975. The end values are 0 and 0.9.
            group->SetAlpha(1 - eng::ApplyEase(eng::Ease::InQuad, t));
            setScale(1 - 0.1f * eng::ApplyEase(eng::Ease::InQuad, t));
        });
        // Keeps the popup invisible once Hide is over. The scale is left as Hide ended it, which
        // does no harm to the next opening because Show sets the scale itself, starting from 0.85.
        anim->AddState(UIPopup::kStateEnd, 0, "", [group](float) { group->SetAlpha(0); });
        anim->AddTrigger(UIPopup::kTriggerShow, "Show");
        anim->AddTrigger(UIPopup::kTriggerHide, "Hide");
    }

    // The numbers are written in fmt's shortest form that reads back to the same float, so two
    // colours that differ even slightly get different keys and do not share a picture.
    static std::string ColorKey(Color c) { return fmt::format("{},{},{},{}", c.r, c.g, c.b, c.a); }

    SceneContext& m_Ctx;
    float m_Scale;
    // Lives as long as the builder, that is for one run of BuildInterface, so the popups built in
    // that run share their panel, shadow, pill and icon pictures.
    std::map<std::string, eng::SpriteRef> m_Cache;
};

// PillButton takes its icon by pointer, with null for none, so the icons need named objects whose
// address can be passed. The pointer is read during the call and not kept.
const Icon kPlay = Icon::Play, kRetry = Icon::Retry, kShare = Icon::Share, kStar = Icon::Star, kPower = Icon::Power,
           kVideo = Icon::Video, kSpark = Icon::Spark, kChart = Icon::Chart, kHome = Icon::Home;

// The best score on a dark well: crown, caption and number.
GameObject* BestRow(InterfaceBuilder& b, GameObject* parent, Vec2 pos) {
    GameObject* well = b.Node("Best", parent, pos, {520, 104});
    // The radius is half of the row's height of 104, which makes both ends full half circles. The
    // same rule gives 42 for the leaderboard's rows of 84.
    b.AddRoundRect(well, 52, col::kWell);
    GameObject* crown = b.Node("Crown", well, {-190, 4}, {64, 64});
    const int crownPx = b.Px(64);
    b.AddImage(crown, b.Square(crownPx, [=] { return iart::CrownBitmap(crownPx); }));
    b.Label(well, "Caption", "BEST", kBodySize, col::kTextSecondary, {-60, 0}, {140, 50}, eng::Text::Align::Left);
    eng::Text* best = b.Label(well, "LabelHighScore", "0", kTitleSize, col::kText, {110, 0}, {220, 70}, eng::Text::Align::Right);
    best->gameObject().AddComponent<UILabel>()->m_LabelName = LabelName::LabelHighScore;
    return well;
}

// The icons come as on/off pairs: sound at 0 and 1, music at 2 and 3, reminders at 4 and 5. Both
// hint and haptics are used without a check, so they must exist and have their pictures before
// this runs.
void BuildSetting(InterfaceBuilder& b, SceneContext& ctx, const std::array<eng::SpriteRef, 6>& icons, MoveHint* hint,
                  HapticFeedback* haptics) {
    UIPopup* p = b.Popup(PopupName::PopupSetting, "Paused", {960, 1060});
    GameObject* panel = p->m_Panel;
    b.PillButton(panel, ButtonName::ButtonResume, "Resume", Style::Main, {0, 316}, {600, 124}, &kPlay);
    b.PillButton(panel, ButtonName::ButtonRetrySetting, "Restart", Style::Secondary, {0, 176}, {600, 112}, &kRetry);

    // The five setting toggles in a row show their stored state from the start (the sound
    // controller, the hint and the vibration swap the icons when they are pressed).
    eng::Prefs& prefs = ctx.scene.prefs();
    // The five centres lie at -368, -184, 0, 184 and 368. With toggles of 150 that leaves gaps of
    // 34, and the row reaches 443 to each side, inside the panel's half width of 480.
    constexpr float kStep = 184;  // between the toggles' centres
    auto toggle = [&](ButtonName name, int first, const char* key, const std::string& caption, float x) {
        // A setting that has not been stored yet counts as on, because the default is 1; any
        // stored value other than 1 shows as off. With first = 2 and a stored 0, the music toggle
        // takes icons[3].
        bool on = prefs.GetInt(key, 1) == 1;
        b.Toggle(panel, name, icons[static_cast<std::size_t>(on ? first : first + 1)], caption, {x, -12}, kToggleSize);
    };
    toggle(ButtonName::ButtonSound, 0, KeyString::KEY_SETTING_SOUND, "Sound", -2 * kStep);
    toggle(ButtonName::ButtonMusic, 2, KeyString::KEY_SETTING_MUSIC, "Music", -kStep);
    // Vibration asks its own component for the state instead of reading a key here, so the picture
    // follows whatever rule Enabled applies.
    const bool buzzOn = haptics->Enabled();
    GameObject* buzz = b.Toggle(panel, ButtonName::ButtonHaptics, buzzOn ? haptics->m_IconOn : haptics->m_IconOff,
                                "Vibration", {0, -12}, kToggleSize);
    // Where nothing can vibrate the toggle stays off and takes no press.
    buzz->GetComponent<eng::Button>()->interactable = haptics->Available();
    // Mind the names: ButtonVibrate with KEY_SETTING_VIBRATE is the toggle captioned "Reminders",
    // while the one captioned "Vibration" is ButtonHaptics.
    toggle(ButtonName::ButtonVibrate, 4, KeyString::KEY_SETTING_VIBRATE, "Reminders", kStep);
    const bool hintsOn = prefs.GetInt(MoveHint::kSettingKey, 1) == 1;
    b.Toggle(panel, ButtonName::ButtonHints, hintsOn ? hint->m_IconOn : hint->m_IconOff, "Hints", {2 * kStep, -12}, kToggleSize);

    b.PillButton(panel, ButtonName::ButtonStats, "Stats", Style::Secondary, {-270, -244}, {250, 104}, &kChart);
    b.PillButton(panel, ButtonName::ButtonRate, "Rate", Style::Secondary, {0, -244}, {250, 104}, &kStar);
    b.PillButton(panel, ButtonName::ButtonShare, "Share", Style::Secondary, {270, -244}, {250, 104}, &kShare);
    b.PillButton(panel, ButtonName::ButtonQuit, "Quit game", Style::Danger, {0, -384}, {600, 104}, &kPower);
}

void BuildResult(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupResult, "Game Over", {860, 900});
    GameObject* panel = p->m_Panel;
    b.Label(panel, "Caption", "SCORE", kBodySize, col::kTextSecondary, {0, 262}, {400, 44});
    // The score counts up from 0; the best score's row, with its crown, comes at the end.
    eng::Text* score = b.Label(panel, "LabelScore", "0", 120, col::kText, {0, 160}, {700, 150});
    auto* count = score->gameObject().AddComponent<ScoreCountUp>();
    count->m_Text = score;
    // The row is handed over as one object: its crown, caption and number are children of the
    // well, so revealing the well brings all of them.
    count->m_Reveal = {BestRow(b, panel, {0, 16})};
    b.PillButton(panel, ButtonName::ButtonRetry, "Play again", Style::Main, {0, -154}, {600, 124}, &kRetry);
    b.PillButton(panel, ButtonName::ButtonShare, "Share", Style::Secondary, {0, -298}, {600, 112}, &kShare);
}

void BuildNewBest(InterfaceBuilder& b) {
    // No title is passed to Popup, because the heading here has to be held back until the score
    // has counted up. A title made by Popup would be visible from the start and is not returned to
    // the caller.
    UIPopup* p = b.Popup(PopupName::PopupNewBest, "", {860, 700});
    GameObject* panel = p->m_Panel;
    std::vector<GameObject*> crowning;  // shown when the score has counted up
    GameObject* glow = b.Node("Glow", panel, {0, 200}, {420, 420});
    crowning.push_back(glow);
    const int glowPx = b.Px(420);
    b.AddImage(glow, b.Square(glowPx, [=] { return iart::GlowBitmap(glowPx, Color{1.f, 0.83f, 0.36f, 0.45f}); }));
    GameObject* crown = b.Node("Crown", panel, {0, 210}, {180, 180});
    const int crownPx = b.Px(180);
    b.AddImage(crown, b.Square(crownPx, [=] { return iart::CrownBitmap(crownPx); }));
    crowning.push_back(crown);
    for (float x : {-190.f, 190.f}) {
        GameObject* star = b.Node("Star", panel, {x, 180}, {90, 90});
        crowning.push_back(star);
        const int px = b.Px(90);
        // Both stars have the same size and colour, so the second pass of the loop gets the first
        // one's picture from the cache under this fixed key.
        b.AddImage(star, b.Cached("bestStar", px, px, [=] { return iart::StarBitmap(px, col::kStar, true); }));
    }
    crowning.push_back(&b.Label(panel, "Title", "New Best!", 64, col::kGold, {0, 56}, {760, 90})->gameObject());
    eng::Text* score = b.Label(panel, "LabelScore", "0", 120, col::kText, {0, -84}, {700, 150});
    crowning.push_back(&b.Label(panel, "Body", "You beat your best score!", kBodySize, col::kTextSecondary, {0, -214}, {760, 44})->gameObject());
    auto* count = score->gameObject().AddComponent<ScoreCountUp>();
    count->m_Text = score;
    // Six objects wait for the end of the count: glow, crown, two stars, title and body line. The
    // score label is left out of the list because it has to be visible while it counts.
    count->m_Reveal = crowning;
}

void BuildRateUs(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupRateUs, "Enjoying Quillmere?", {860, 880});
    GameObject* panel = p->m_Panel;
    b.Label(panel, "Body", "Your stars help other players find us.", kBodySize, col::kTextSecondary, {0, 276}, {780, 44});
    for (int i = 0; i < 5; ++i) {
        // The five stars stand at x = -256, -128, 0, 128 and 256. They are pictures without a
        // button and let presses through; the choice is made with the buttons below.
        GameObject* star = b.Node("Star", panel, {(i - 2) * 128.f, 150}, {112, 112});
        const int px = b.Px(112);
        b.AddImage(star, b.Cached("rateStar", px, px, [=] { return iart::StarBitmap(px, col::kGold, false); }));
    }
    b.PillButton(panel, ButtonName::Button5Star, "Love it! Rate 5 stars", Style::Main, {0, -20}, {640, 124}, &kStar);
    b.PillButton(panel, ButtonName::Button4Star, "It's good: 4 stars", Style::Secondary, {0, -164}, {640, 112});
    b.PillButton(panel, ButtonName::ButtonCloseRate, "Not now", Style::Secondary, {0, -294}, {640, 104});
}

void BuildQuit(InterfaceBuilder& b, PlayScene* play) {
    UIPopup* p = b.Popup(PopupName::PopupQuit, "Leave the game?", {860, 640});
    GameObject* panel = p->m_Panel;
    // PanelQuit sits on the popup's root, and the play scene gets a pointer to it, so play has to
    // exist before this popup is built.
    auto* quit = p->gameObject().AddComponent<PanelQuit>();
    play->m_PanelQuit = quit;
    b.Label(panel, "Body", "Your game is saved. See you soon!", kBodySize, col::kTextSecondary, {0, 140}, {780, 44});
    // "Stay" is the popup's close control: bound to PanelQuit.
    GameObject* stay = b.Node("ButtonStay", panel, {0, -20}, {600, 124});
    b.AddPill(stay, 124, col::kMain);
    auto* stayButton = stay->AddComponent<eng::Button>();
    stayButton->automationName = "ButtonStay";
    // This button has no UIButton and so no ButtonName: its press goes straight to PanelQuit. The
    // captured pointer is to a component on the same popup, which is an ancestor of the button.
    stayButton->AddListener([quit] { quit->OnClosePress(); });
    // With no icon there is nothing to centre together, so the label is simply placed in the
    // middle, raised by 4 units, close to the 3.72 that PillButton would give at this height.
    b.Label(stay, "Label", "Keep playing", kButtonTextSize, col::kText, {0, 4}, {560, 124});
    b.PillButton(panel, ButtonName::ButtonQuit, "Quit", Style::Danger, {0, -176}, {600, 112}, &kPower);
}

void BuildMessage(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupMessage, "No video right now", {860, 560});
    GameObject* panel = p->m_Panel;
    b.Label(panel, "Body", "Please check your connection\nand try again in a moment.", kBodySize, col::kTextSecondary, {0, 60},
            {780, 100});
    b.PillButton(panel, ButtonName::ButtonClose, "OK", Style::Main, {0, -160}, {420, 120});
}

void BuildWaiting(InterfaceBuilder& b) {
    // The popup has no button, and its backdrop catches presses, so the player cannot dismiss it
    // from here; the code that opens it has to close it as well.
    UIPopup* p = b.Popup(PopupName::PopupWaiting, "Please wait", {600, 480});
    GameObject* panel = p->m_Panel;
    GameObject* ring = b.Node("Spinner", panel, {0, -10}, {130, 130});
    const int ringPx = b.Px(130);
    const float ringStroke = b.PxF(12);
    b.AddImage(ring, b.Square(ringPx, [=] { return iart::Spinner(ringPx, ringStroke); }));
    ring->AddComponent<UISpinner>();
    b.Label(panel, "Body", "Loading the video...", kBodySize, col::kTextSecondary, {0, -160}, {540, 44});
}

void BuildPlayOn(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupPlayOn, "Continue?", {860, 760});
    GameObject* panel = p->m_Panel;
    b.Label(panel, "Body", "Watch a video to clear\nthe middle of the board.", kBodySize, col::kTextSecondary, {0, 196}, {780, 90});
    // The countdown bar: its track, and the fill that drains (the continue panel runs it).
    GameObject* content = p->m_Content;
    // The bar belongs to the content area, whose centre is 40 units below the panel's, so y = 116
    // here is 76 on the panel, between the text and the first button.
    GameObject* track = b.Node("ProgressTrack", content, {0, 116}, {600, 32});
    b.AddRoundRect(track, 16, col::kWell);
    GameObject* fill = b.Node("Progress", track, {0, 0}, {600, 32});
    const int fillW = b.Px(600), fillH = b.Px(32);
    const float fillRadius = b.PxF(16);
    // Drawn at its full size instead of being sliced like the track, so the horizontal fill can
    // show a part of one finished picture as it drains.
    eng::Image* fillImage = b.AddImage(fill, b.Lazy(fillW, fillH, [=] { return iart::RoundRect(fillW, fillH, fillRadius, col::kGold); }));
    fillImage->fillMethod = eng::Image::FillMethod::Horizontal;
    b.PillButton(panel, ButtonName::ButtonPlayOn, "Continue", Style::Main, {0, -72}, {600, 124}, &kVideo);
    b.PillButton(panel, ButtonName::ButtonNoThanks, "No thanks", Style::Secondary, {0, -218}, {600, 108});
}

void BuildQuest(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupQuest, "Quests", {960, 1560});
    GameObject* panel = p->m_Panel;
    b.RoundButton(panel, ButtonName::ButtonClose, Icon::Close, {960 / 2 - 84, 1560 / 2 - 84}, 96);
    // Popup would give a content area of 880 × 1360 at -40. Moving it to -50 and making it 1380
    // tall keeps its top edge at 640 and lowers the bottom from -720 to -740, which gains 20 units
    // of height.
    p->m_Content->transform().SetLocalPosition({0, -50, 0});
    p->m_Content->GetComponent<eng::UIRect>()->size = {880, 1380};
}

void BuildMagicBlock(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupMagicBlock, "Magic Block", {860, 820});
    GameObject* panel = p->m_Panel;
    GameObject* block = b.Node("Block", panel, {0, 160}, {240, 240});
    const int blockPx = b.Px(240);
    b.AddImage(block, b.Square(blockPx, [=] { return iart::MagicBlock(blockPx); }));
    b.Label(panel, "Body", "It fits anywhere and clears\nthe cells it covers.", kBodySize, col::kTextSecondary, {0, -50},
            {780, 90});
    b.PillButton(panel, ButtonName::ButtonTryMagicBlock, "Try it free", Style::Main, {0, -220}, {600, 124}, &kSpark);
}

void BuildGetBlock(InterfaceBuilder& b) {
    UIPopup* p = b.Popup(PopupName::PopupGetBlock, "New block unlocked!", {860, 900});
    GameObject* panel = p->m_Panel;
    // The quest's name and the place of the reward shape's copy (the quest panel fills them).
    b.Label(panel, "TextName", "", 36, col::kGold, {0, 270}, {780, 56});
    // An empty object without an image: it marks a position, and its name is what makes it
    // possible to find.
    b.Node("Anchor", panel, {0, 40}, {10, 10});
    b.PillButton(panel, ButtonName::ButtonClose, "Great!", Style::Main, {0, -330}, {420, 120});
}

// With closable false the popup has a title and a text but no control of its own, so something
// else has to close it. The main menu and in-game popups are built that way.
void BuildPlainPanel(InterfaceBuilder& b, PopupName name, const std::string& title, const std::string& body, bool closable) {
    UIPopup* p = b.Popup(name, title, {860, 560});
    b.Label(p->m_Panel, "Body", body, kBodySize, col::kTextSecondary, {0, 20}, {780, 100});
    if (closable) b.RoundButton(p->m_Panel, ButtonName::ButtonClose, Icon::Close, {860 / 2 - 80, 560 / 2 - 80}, 88);
}

// The statistics: three tiles (best, streak, longest streak), ten rows of figures, the chart of
// the last 50 scores with the highest crowned, and the way to the top ten. Before the first
// finished game an empty state stands in their place.
void BuildStats(InterfaceBuilder& b) {
    const Vec2 size{960, 1640};
    UIPopup* p = b.Popup(PopupName::PopupStats, "Statistics", size);
    GameObject* panel = p->m_Panel;
    b.RoundButton(panel, ButtonName::ButtonClose, Icon::Close, {size.x / 2 - 84, size.y / 2 - 84}, 96);
    auto* stats = p->gameObject().AddComponent<PanelStats>();
    // Filled with nulls first because the labels are stored by figure number and not in the order
    // they are built. Indexing an empty vector would be out of bounds, so kFigureCount has to stay
    // above the highest figure used below.
    stats->m_Values.assign(PanelStats::kFigureCount, nullptr);

    // One parent for the tiles, rows and chart, so that a single switch can hide them in favour of
    // the empty state. The title, the close button and "Top ten" hang on the panel and stay in
    // both cases.
    GameObject* figures = b.Node("Figures", panel, {0, 0}, size);
    stats->m_Figures = figures;
    struct TileSpec {
        PanelStats::Figure figure;
        const char* name;
        const char* caption;
        const char* unit;
        float x;
    };
    for (const TileSpec& t : {TileSpec{PanelStats::Best, "TileBest", "BEST", "points", -300},
                              TileSpec{PanelStats::Current, "TileStreak", "STREAK", "days in a row", 0},
                              TileSpec{PanelStats::Longest, "TileLongest", "LONGEST", "days in a row", 300}}) {
        GameObject* tile = b.Node(t.name, figures, {t.x, 560}, {280, 196});
        b.AddRoundRect(tile, 28, col::kWell);
        b.Label(tile, "Caption", t.caption, 26, col::kTextSecondary, {0, 62}, {260, 40});
        stats->m_Values[t.figure] =
            b.Label(tile, "Value", "0", 64, t.figure == PanelStats::Best ? col::kGold : col::kText, {0, -4}, {260, 84});
        b.Label(tile, "Unit", t.unit, 22, col::kTextSecondary, {0, -64}, {260, 32});
    }

    struct RowSpec {
        PanelStats::Figure figure;
        const char* caption;
    };
    const RowSpec left[] = {{PanelStats::Started, "Games started"},
                            {PanelStats::Finished, "Games finished"},
                            {PanelStats::Days, "Days played"},
                            {PanelStats::Mean, "Mean, last 50"},
                            {PanelStats::Median, "Median, last 50"}};
    const RowSpec right[] = {{PanelStats::Lines, "Lines cleared"},
                             {PanelStats::Biggest, "Biggest clear"},
                             {PanelStats::Stars, "Stars collected"},
                             {PanelStats::Rotations, "Rotations used"},
                             {PanelStats::Quests, "Quests completed"}};
    for (int column = 0; column < 2; ++column) {
        const float x = column == 0 ? -222 : 222;
        // The fixed count of five must match the length of both arrays. Rows start at y = 394 and
        // go down by 66, the last at 130; at 58 units tall they keep gaps of 8. The columns span
        // -434 to -10 and 10 to 434.
        for (int k = 0; k < 5; ++k) {
            const RowSpec& r = column == 0 ? left[k] : right[k];
            GameObject* row = b.Node(fmt::format("Row{}", PanelStats::FigureName(r.figure)), figures, {x, 394 - k * 66.f}, {424, 58});
            b.AddRoundRect(row, 29, Color{0.078f, 0.102f, 0.2f, 0.6f});
            b.Label(row, "Caption", r.caption, 26, col::kTextSecondary, {-40, 0}, {320, 44}, eng::Text::Align::Left);
            stats->m_Values[r.figure] = b.Label(row, "Value", "0", 30, col::kText, {120, 0}, {160, 44}, eng::Text::Align::Right);
        }
    }

    // The chart on its well: bars stand on the bottom of their area, oldest left.
    GameObject* chart = b.Node("Chart", figures, {0, -196}, {880, 540});
    b.AddRoundRect(chart, 28, col::kWell);
    b.Label(chart, "Caption", "Last 50 scores", 26, col::kTextSecondary, {-180, 226}, {480, 44}, eng::Text::Align::Left);
    GameObject* barsArea = b.Node("Bars", chart, {0, -40}, {800, 380});
    constexpr int kBars = 50;
    // Fifty bars at a pitch of 16 take exactly the 800 units of the bars area, and a bar 11 wide
    // leaves 5 between neighbours. Changing the count, the pitch or the area means adjusting the
    // others.
    constexpr float kPitch = 16, kBarWidth = 11, kBarTall = 300;
    const int barW = b.Px(kBarWidth), barH = b.Px(kBarTall);
    // The three pictures are drawn at the tallest bar's size and shared. Bars begin with the plain
    // one; the gold and striped ones are handed to the panel for the best score.
    stats->m_BarSprite = b.Lazy(barW, barH, [=] { return iart::Bar(barW, barH, col::kTextSecondary, false); });
    stats->m_BestSprite = b.Lazy(barW, barH, [=] { return iart::Bar(barW, barH, col::kGold, false); });
    stats->m_BestStripedSprite = b.Lazy(barW, barH, [=] { return iart::Bar(barW, barH, col::kGold, true); });
    stats->m_ChartHeight = kBarTall;
    stats->m_BarMin = 6;
    for (int i = 0; i < kBars; ++i) {
        // Centres run from -392 for bar 0 to 392 for bar 49. The anchor is the bottom edge but the
        // position is the bar's centre, so a bar 6 tall sits at y = 3; whoever changes the height
        // has to set y to half of it, or the bar leaves the baseline.
        GameObject* bar = b.Node(fmt::format("Bar{}", i), barsArea, {-400 + kPitch / 2 + i * kPitch, 3}, {kBarWidth, 6}, {0.5f, 0.f});
        stats->m_Bars.push_back(b.AddImage(bar, stats->m_BarSprite));
    }
    // Crown and score are children of this one object, with the number 38 units above the crown,
    // so moving the mark over the best bar carries both.
    GameObject* mark = b.Node("BestMark", barsArea, {0, 0}, {60, 44}, {0.5f, 0.f});
    const int crownPx = b.Px(44);
    b.AddImage(b.Node("Crown", mark, {0, 0}, {44, 44}), b.Square(crownPx, [=] { return iart::CrownBitmap(crownPx); }));
    stats->m_BestMarkText = b.Label(mark, "Score", "", 26, col::kGold, {0, 38}, {200, 36});
    stats->m_BestMark = mark;

    // Before the first finished game.
    GameObject* empty = b.Node("Empty", panel, {0, 40}, {size.x - 80, 900});
    const int iconPx = b.Px(200);
    // The same proportion that Icon uses: 3 × 200 / 64 is 9.375 units for this large icon.
    const float iconStroke = b.PxF(kIconStroke * 200 / 64.f);
    b.AddImage(b.Node("Icon", empty, {0, 250}, {200, 200}),
               b.Square(iconPx, [=] { return iart::IconBitmap(Icon::Chart, iconPx, iconStroke, col::kGold); }));
    b.Label(empty, "Title", "No finished games yet", 40, col::kText, {0, 80}, {820, 64});
    b.Label(empty, "Body", "Finish a game and your scores, your\nstreak of days and your best clears\nwill gather here.", kBodySize,
            col::kTextSecondary, {0, -50}, {820, 140});
    stats->m_EmptyBest = b.Label(empty, "Best", "", 32, col::kGold, {0, -190}, {820, 50});
    stats->m_Empty = empty;
    // The panel starts with the figures showing and the empty state hidden; the two occupy the
    // same space, so they have to be switched together.
    empty->SetActive(false);

    b.PillButton(panel, ButtonName::ButtonLeaderboard, "Top ten", Style::Main, {0, -690}, {560, 116}, &kStar);
}

// The local top ten: rank, score and day, the newest with a "NEW" tag (and, in the colour-blind
// look, a triangle glyph beside it, so it never rests on colour alone).
void BuildLeaderboard(InterfaceBuilder& b, LocalLeaderboard* local) {
    const Vec2 size{900, 1480};
    UIPopup* p = b.Popup(PopupName::PopupLeaderboard, "Top ten", size);
    GameObject* panel = p->m_Panel;
    b.RoundButton(panel, ButtonName::ButtonClose, Icon::Close, {size.x / 2 - 80, size.y / 2 - 80}, 96);
    // The popup exists even without a leaderboard component, so opening it by name still works; it
    // then has just its title and close button.
    if (!local) return;
    local->scoreColor = col::kText;
    local->newColor = col::kGold;
    GameObject* list = b.Node("List", panel, {0, 0}, size);
    GameObject* head = b.Node("Head", list, {0, 560}, {820, 36});
    b.Label(head, "Rank", "#", 24, col::kTextSecondary, {-350, 0}, {80, 36});
    b.Label(head, "Score", "SCORE", 24, col::kTextSecondary, {-160, 0}, {220, 36}, eng::Text::Align::Left);
    b.Label(head, "Day", "DAY", 24, col::kTextSecondary, {90, 0}, {220, 36}, eng::Text::Align::Left);
    local->m_Head = head;
    const int glyphPx = b.Px(40);
    // One picture is shared by the ten rows. The function captures the size by value, since it
    // runs when a glyph is first shown, long after this builder has returned.
    eng::SpriteRef glyph = b.Square(glyphPx, [=] {
        plat::Bitmap bmp(glyphPx, glyphPx);
        Paint paint(bmp);
        GameArt::PaintGlyph(paint, 2, {glyphPx / 2.f, glyphPx / 2.f}, glyphPx / 2.f / 1.3f);
        return bmp;
    });
    // All ten rows are made in advance and filled later, so showing the list creates no objects.
    // They go from y = 480 down to -384 in steps of 96, which leaves 12 units between rows of 84.
    for (int i = 0; i < 10; ++i) {
        LocalLeaderboard::Row r;
        r.root = b.Node(fmt::format("Row{}", i), list, {0, 480 - i * 96.f}, {820, 84});
        r.well = b.AddRoundRect(r.root, 42, col::kWell);
        // The rank is fixed text, so row i stands for place i + 1 and the scores have to be put in
        // from best to worst. The score and day start empty.
        r.rank = b.Label(r.root, "Rank", std::to_string(i + 1), 36, i == 0 ? col::kGold : col::kTextSecondary, {-350, 0}, {80, 60});
        r.score = b.Label(r.root, "Score", "", 40, col::kText, {-160, 0}, {240, 60}, eng::Text::Align::Left);
        r.date = b.Label(r.root, "Day", "", 28, col::kTextSecondary, {90, 0}, {240, 50}, eng::Text::Align::Left);
        r.newTag = b.Node("New", r.root, {330, 0}, {110, 48});
        // AddPill makes a face that catches presses, as a button needs. This tag is only a mark,
        // so that is turned off again.
        b.AddPill(r.newTag, 48, col::kMain)->raycastTarget = false;
        b.Label(r.newTag, "Label", "NEW", 24, col::kText, {0, 2}, {110, 48});
        r.glyph = b.Node("Glyph", r.root, {252, 0}, {40, 40});
        b.AddImage(r.glyph, glyph);
        r.newTag->SetActive(false);
        r.glyph->SetActive(false);
        r.root->SetActive(false);
        // The row is a bundle of pointers and is copied into the vector; the objects themselves
        // belong to the scene. The vector's order is the ranking.
        local->m_Rows.push_back(r);
    }
    GameObject* empty = b.Node("Empty", panel, {0, 60}, {size.x - 80, 400});
    b.Label(empty, "Title", "No scores yet", 40, col::kText, {0, 60}, {780, 64});
    b.Label(empty, "Body", "Finish a game to set your first score.", kBodySize, col::kTextSecondary, {0, -30}, {780, 44});
    local->m_Empty = empty;
    b.Label(panel, "Foot", "Your best games on this device", 24, col::kTextSecondary, {0, -size.y / 2 + 70}, {780, 36});
}

// The daily challenge: the date, today's result on a gold well, days in a row and the best day,
// the last seven days' scores, and the way in (or home).
void BuildDaily(InterfaceBuilder& b, DailyChallenge* daily) {
    const Vec2 size{920, 1460};
    UIPopup* p = b.Popup(PopupName::PopupDaily, "Daily challenge", size);
    GameObject* panel = p->m_Panel;
    b.RoundButton(panel, ButtonName::ButtonClose, Icon::Close, {size.x / 2 - 84, size.y / 2 - 84}, 96);
    daily->m_TextDate = b.Label(panel, "Date", "", 30, col::kTextSecondary, {0, 560}, {820, 48});

    GameObject* today = b.Node("Today", panel, {0, 390}, {820, 230});
    b.AddRoundRect(today, 32, col::kWell);
    b.Label(today, "Caption", "TODAY", 26, col::kTextSecondary, {0, 78}, {760, 40});
    daily->m_TextToday = b.Label(today, "Value", "", 72, col::kGold, {0, 4}, {760, 96});
    daily->m_TextTodayNote = b.Label(today, "Note", "", 24, col::kTextSecondary, {0, -74}, {760, 36});

    struct TileSpec {
        const char* name;
        const char* caption;
        const char* unit;
        float x;
        // Points at the member of daily that receives the tile's value label, so one loop can
        // build both tiles and still fill two different fields.
        eng::Text** value;
    };
    for (const TileSpec& t : {TileSpec{"TileStreak", "DAYS IN A ROW", "days", -210, &daily->m_TextStreak},
                              TileSpec{"TileBest", "BEST DAY", "points", 210, &daily->m_TextBest}}) {
        GameObject* tile = b.Node(t.name, panel, {t.x, 165}, {400, 180});
        b.AddRoundRect(tile, 28, col::kWell);
        b.Label(tile, "Caption", t.caption, 24, col::kTextSecondary, {0, 56}, {380, 36});
        *t.value = b.Label(tile, "Value", "0", 56, col::kText, {0, -2}, {380, 72});
        b.Label(tile, "Unit", t.unit, 22, col::kTextSecondary, {0, -58}, {380, 32});
    }

    b.Label(panel, "RecentCaption", "Last 7 days", 26, col::kTextSecondary, {-170, 35}, {480, 40}, eng::Text::Align::Left);
    // The three vectors run in parallel: index i means the same day in the rows, dates and scores,
    // so they have to grow together. Row 0 has the brighter date colour, and each next row lies 64
    // units lower.
    for (int i = 0; i < DailyChallenge::kRecentDays; ++i) {
        GameObject* row = b.Node(fmt::format("Day{}", i), panel, {0, -25 - i * 64.f}, {820, 56});
        b.AddRoundRect(row, 28, Color{0.078f, 0.102f, 0.2f, 0.6f});
        daily->m_RecentRows.push_back(row);
        daily->m_RecentDates.push_back(
            b.Label(row, "Date", "", 26, i == 0 ? col::kText : col::kTextSecondary, {-150, 0}, {460, 40}, eng::Text::Align::Left));
        daily->m_RecentScores.push_back(b.Label(row, "Score", "", 28, col::kText, {210, 0}, {300, 40}, eng::Text::Align::Right));
    }

    GameObject* play = b.PillButton(panel, ButtonName::ButtonDailyPlay, "Play today's game", Style::Main, {0, -515}, {640, 124});
    daily->m_PlayButton = play;
    // PillButton returns the button and not its text, so the label is looked up by the child name
    // used there. Renaming that child would leave m_PlayLabel unset, and the caption could no
    // longer be changed through it.
    if (GameObject* label = play->FindChild("Label")) daily->m_PlayLabel = label->GetComponent<eng::Text>();
    daily->m_LeaveButton = b.PillButton(panel, ButtonName::ButtonDailyLeave, "Back to my game", Style::Secondary, {0, -655}, {640, 112}, &kHome);
}

// The desktop share's note: a dark pill near the bottom of the screen, over everything.
void BuildShareNote(InterfaceBuilder& b, UIManager* ui, eng::Canvas*& overlayOut) {
    SceneContext& ctx = b.ctx();
    GameObject* overlayObj = ctx.scene.CreateObject("CanvasOverlay");
    auto* overlay = overlayObj->AddComponent<eng::Canvas>();
    overlay->matchWidthOrHeight = 0;
    // The note has a canvas of its own, placed 50 above the play canvas in the sorting order, so
    // popups on the play canvas do not cover it. The order is read here, so it has to be set
    // before this runs.
    overlay->sortingOrder = ctx.playCanvas->sortingOrder + 50;
    overlayOut = overlay;
    // Anchored to the bottom edge with its centre 230 units up, so at 150 tall it spans 155 to 305
    // above the edge however tall the screen is.
    GameObject* note = b.Node("ShareNote", overlayObj, {0, 230}, {980, 150}, {0.5f, 0.f});
    b.AddRoundRect(note, 40, Color{0.043f, 0.059f, 0.118f, 0.94f});
    ui->m_ShareNoteText = b.Label(note, "Text", "", kBodySize, col::kText, {0, 0}, {920, 130});
    ui->m_ShareNote = note;
    note->SetActive(false);
}

}  // namespace

void BuildInterface(SceneContext& ctx) {
    // One builder serves the whole function, so its cached pictures are shared across the popups.
    // It reads the scale of the play canvas at this point.
    InterfaceBuilder b(ctx);

    GameObject* uiObj = ctx.scene.CreateObject("UIManager");
    auto* ui = uiObj->AddComponent<UIManager>();
    auto* play = ctx.playCanvasObject->AddComponent<PlayScene>();
    play->m_UIState = UIState::Play;

    // The three setting toggles show the sound controller's pictures of their stored state.
    std::array<eng::SpriteRef, 6> icons;
    // Both lookups may fail. The icons then stay empty and the loop below draws them, so the
    // setting popup gets six pictures in either case.
    if (GameObject* soundObj = ctx.scene.Find("SoundManager"))
        if (auto* sound = soundObj->GetComponent<SoundManager>())
            icons = {sound->SoundOn, sound->SoundOff, sound->MusicOn, sound->MusicOff, sound->VibrateOn, sound->VibrateOff};
    // Checks the pictures one by one, which also covers a sound controller that has some of them
    // unset. The index gives the kind and the state: i = 3 is below 4 and odd, so it becomes the
    // music icon in its off look.
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (!icons[i]) {
            const Icon icon = i < 2 ? Icon::Sound : (i < 4 ? Icon::Music : Icon::Bell);
            const bool on = i % 2 == 0;
            const int px = b.Px(kToggleSize);
            const float stroke = b.PxF(kIconStroke * 1.6f);
            icons[i] = b.Square(px, [=] { return iart::Toggle(icon, on, px, stroke); });
        }

    // The hint after ten idle seconds, with the pictures of its toggle.
    auto* hint = ctx.scene.CreateObject("MoveHint")->AddComponent<MoveHint>();
    // Both pictures must be in place before BuildSetting, which reads one of them for the hint
    // toggle.
    for (bool on : {true, false}) {
        const int px = b.Px(kToggleSize);
        const float stroke = b.PxF(kIconStroke * 1.6f);
        (on ? hint->m_IconOn : hint->m_IconOff) = b.Square(px, [=] { return iart::Toggle(Icon::Bulb, on, px, stroke); });
    }

    // The popups, in the order of their names (later builders add their content to them).
    HapticFeedback* haptics = nullptr;
    // An existing component is used if the scene has one, otherwise a new one is made.
    // BuildSetting calls methods on it without a check, so it must not be null from here on.
    if (GameObject* o = ctx.scene.Find("HapticFeedback")) haptics = o->GetComponent<HapticFeedback>();
    if (!haptics) haptics = ctx.scene.CreateObject("HapticFeedback")->AddComponent<HapticFeedback>();
    BuildSetting(b, ctx, icons, hint, haptics);
    BuildPlainPanel(b, PopupName::PopupMainMenu, "Quillmere", "Fit the blocks, clear the lines.", false);
    BuildResult(b);
    BuildPlainPanel(b, PopupName::PopupIngame, "Quillmere", "Playing", false);
    BuildStats(b);
    BuildMessage(b);
    BuildWaiting(b);
    BuildRateUs(b);
    BuildQuest(b);
    BuildPlayOn(b);
    BuildNewBest(b);
    BuildQuit(b, play);
    BuildMagicBlock(b);
    BuildGetBlock(b);
    BuildPlainPanel(b, PopupName::PopupNativeAd, "Sponsored", "Advertisement", true);
    LocalLeaderboard* local = nullptr;
    // Unlike the vibration component, a missing leaderboard is not created; BuildLeaderboard
    // accepts null and stops early.
    if (GameObject* o = ctx.scene.Find("LocalLeaderboard")) local = o->GetComponent<LocalLeaderboard>();
    BuildLeaderboard(b, local);
    // Created before its popup because BuildDaily stores the popup's labels, rows and buttons in
    // this component.
    auto* daily = ctx.scene.CreateObject("DailyChallenge")->AddComponent<DailyChallenge>();
    daily->SetPopups(std::make_shared<ScreenGamePopups>());
    // The back key at play with no popup open goes home from a daily game before it asks to quit.
    play->onBackWithNoPopup = [daily] { return daily->OnBackWithNoPopup(); };
    BuildDaily(b, daily);
    // Restarting belongs to the normal game: a daily game has its one attempt.
    if (GameObject* restart = ctx.scene.Find(ButtonNameText(ButtonName::ButtonRetrySetting))) daily->m_HideInDaily.push_back(restart);

    // Filled in by BuildShareNote through its reference parameter, then given to the scaler below,
    // so the note has to be built before the scaler is set up.
    eng::Canvas* overlay = nullptr;
    BuildShareNote(b, ui, overlay);

    // Screen fitting: the gameplay builder sets the background, tray, top bar and board.
    auto* scaler = ctx.camera->gameObject().AddComponent<CameraScaler>();
    // The scaler receives both canvases, the play canvas and the overlay with the share note. Its
    // remaining fields are left to the gameplay builder.
    scaler->m_Canvas = ctx.playCanvas;
    scaler->m_CanvasIngame = overlay;
}

}  // namespace qm
