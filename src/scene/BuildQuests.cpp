// Quests: QuestManager, the quest panel inside PopupQuest (items, scrolling, count), the panel of
// PopupGetBlock, the completion alert and the display copies of the 22 reward shapes. Laid out in
// canvas units at the 1080 × 1920 reference, drawn at the screen's own pixel size.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Tween.h"
#include "quests/PanelGetBlock.h"
#include "quests/PanelQuest.h"
#include "quests/PanelQuestArlert.h"
#include "quests/QuestItem.h"
#include "quests/QuestManager.h"
#include "quests/QuestScroll.h"
#include "quests/QuestShapeView.h"
#include "scene/Builders.h"
#include "scene/QuestArt.h"
#include "rules/ShapeTemplates.h"
#include "ui/PlayScene.h"
#include "ui/UIPopup.h"

namespace qm {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using qart::Glyph;
namespace col = qart::color;

// The item's layout (canvas units, about the item's centre).
constexpr float kItemW = 860, kItemH = 164;
// Leaves 14 units above and below in the 164-unit card: (164 - 136) / 2 = 14, the same margin
// kWellX keeps on the left.
constexpr float kWellSize = 136;
// Works out to -430 + 14 + 68 = -348, measured from the card's centre.
constexpr float kWellX = -kItemW / 2 + 14 + kWellSize / 2;
// The left edge shared by the title, the requirement, the bar and the "Completed" line: -348 + 68
// + 26 = -254.
constexpr float kTextLeft = kWellX + kWellSize / 2 + 26;
constexpr float kTextW = 420;
// Labels are placed by their centre, so the column's centre is -254 + 210 = -44. Its right edge
// then falls at 166, which is 14 short of the button's left edge at 298 - 118 = 180. Widening
// kTextW or the button closes that gap.
constexpr float kTextX = kTextLeft + kTextW / 2;
constexpr float kBarW = 300, kBarH = 20, kBarY = -46;
constexpr float kButtonX = 298;
constexpr Vec2 kButtonSize{236, 86};
// A reward shape's cell in its full-size copy; the small copies are 0.35 of it.
constexpr float kShapeCell = 88;
// A small cell is 88 × 0.35 = 30.8 units, which Px rounds to 31 pixels at scale 1.
constexpr float kSmallScale = 0.35f;
// Type sizes.
constexpr float kTitleSize = 34, kBodySize = 26, kButtonText = 30;

// Turns canvas units into pixels and makes the nodes, pictures and labels of this builder. Node
// has a static form, and AddImage and Label are static, because the item and shape templates run
// them later, when the QuestBuilder that BuildQuests keeps on its stack is gone.
class QuestBuilder {
public:
    // Without a play canvas one unit counts as one pixel; a scale factor of zero or less falls
    // back to the same value.
    explicit QuestBuilder(SceneContext& ctx) : m_Ctx(ctx), m_Scale(ctx.playCanvas ? ctx.playCanvas->ScaleFactor() : 1.f) {
        if (m_Scale <= 0) m_Scale = 1;
    }

    // Rounds to the nearest whole pixel and never below 1, so a small scale cannot ask for an
    // empty bitmap: 26 units at scale 0.5 give 13, and 1 unit at scale 0.2 gives 1.
    int Px(float units) const { return std::max(1, static_cast<int>(std::lround(units * m_Scale))); }
    // The unrounded twin of Px, used for corner radii, which need not be whole pixels.
    float PxF(float units) const { return std::max(1.f, units * m_Scale); }
    /// A picture of `w` × `h` pixels that `draw` makes when it is first shown.
    eng::SpriteRef Lazy(int w, int h, std::function<plat::Bitmap()> draw) const {
        // `draw` can run long after this call, so it must hold copies of what it needs. The
        // callers work out their pixel sizes first and capture them by value, not the builder.
        return eng::Sprite::CreateLazy(m_Ctx.scene.services().renderer(), w, h, m_Scale, std::move(draw));
    }
    /// A reward shape's picture, drawn when it is first shown.
    eng::SpriteRef ShapeSprite(const char* picture, int colour, int cellPx) const {
        return qart::ShapePictureSprite(m_Ctx.scene.services().renderer(), picture, colour, cellPx, m_Scale);
    }

    // With no parent the object is created at the root of the scene. `pos` is the local position
    // with z at 0, and the default anchor is the parent's centre.
    static GameObject* Node(eng::Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                            Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        auto* r = o->AddComponent<eng::UIRect>();
        r->size = size;
        r->anchor = anchor;
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) const {
        return Node(m_Ctx.scene, name, parent, pos, size, anchor);
    }

    // Pictures ignore presses unless asked, so decorations laid over a button or the list do not
    // take its presses. ItemButton is the one caller here that passes true.
    static eng::Image* AddImage(GameObject* o, eng::SpriteRef s, bool catchesPresses = false) {
        auto* img = o->AddComponent<eng::Image>();
        img->SetSprite(std::move(s));
        img->raycastTarget = catchesPresses;
        return img;
    }
    // `pos` is the centre of `box`, also for left-aligned text. To start a line at x, pass x plus
    // half the box width, as kTextX does.
    static eng::Text* Label(eng::Scene& scene, GameObject* parent, const std::string& name, const std::string& text, float size,
                            Color c, Vec2 pos, Vec2 box, eng::Text::Align align = eng::Text::Align::Left) {
        GameObject* o = Node(scene, name, parent, pos, box);
        auto* t = o->AddComponent<eng::Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(c);
        t->alignment = align;
        return t;
    }

    SceneContext& ctx() const { return m_Ctx; }

private:
    SceneContext& m_Ctx;
    float m_Scale;
};

// The pictures the items share, drawn once.
struct ItemArt {
    eng::SpriteRef card, cardDone, well, barTrack, barFill;
    eng::SpriteRef pillUse, pillGet, pillUsed, pillVideo;
    eng::SpriteRef checkBadge, digitBadge, clock, check;
};

ItemArt MakeItemArt(const QuestBuilder& b) {
    ItemArt a;
    // Sizes become plain numbers here, so the drawing lambdas below copy them and do not depend on
    // `b`, which is gone by the time they may run.
    const int itemW = b.Px(kItemW), itemH = b.Px(kItemH), well = b.Px(kWellSize), barW = b.Px(kBarW), barH = b.Px(kBarH);
    const int buttonW = b.Px(kButtonSize.x), buttonH = b.Px(kButtonSize.y);
    // The bar's radius is half its height, which makes its ends full half circles.
    const float cardRadius = b.PxF(26), wellRadius = b.PxF(22), barRadius = b.PxF(kBarH / 2);
    a.card = b.Lazy(itemW, itemH, [=] { return qart::Card(itemW, itemH, cardRadius, false); });
    a.cardDone = b.Lazy(itemW, itemH, [=] { return qart::Card(itemW, itemH, cardRadius, true); });
    a.well = b.Lazy(well, well, [=] { return qart::Well(well, well, wellRadius); });
    a.barTrack = b.Lazy(barW, barH, [=] { return qart::Well(barW, barH, barRadius); });
    a.barFill = b.Lazy(barW, barH, [=] { return qart::BarFill(barW, barH); });
    // The outer lambda may capture by reference because it is used up within this function. The
    // inner one is kept by the sprite, so it copies the size, colour and glyph.
    auto pill = [&](Color base, Glyph glyph) {
        return b.Lazy(buttonW, buttonH, [=] { return qart::Pill(buttonW, buttonH, base, glyph); });
    };
    a.pillUse = pill(col::kMain, Glyph::Play);
    a.pillGet = pill(col::kMain, Glyph::Spark);
    a.pillUsed = pill(col::kSecondary, Glyph::Check);
    a.pillVideo = pill(col::kMain, Glyph::Video);
    const int checkD = b.Px(44), digitD = b.Px(62), clock = b.Px(26), check = b.Px(30);
    a.checkBadge = b.Lazy(checkD, checkD, [=] { return qart::Badge(checkD, col::kMain, eng::Hex(0x141A33), Glyph::Check); });
    // Has no glyph of its own because the item lays a digit picture over it.
    a.digitBadge = b.Lazy(digitD, digitD, [=] { return qart::Badge(digitD, eng::Hex(0x141A33), col::kGold, Glyph::None); });
    a.clock = b.Lazy(clock, clock, [=] { return qart::GlyphBitmap(Glyph::Clock, clock, col::kTextSecondary); });
    a.check = b.Lazy(check, check, [=] { return qart::GlyphBitmap(Glyph::Check, check, col::kMain); });
    return a;
}

// A pill button under `parent` calling `fn` on click; its label sits right of the glyph.
GameObject* ItemButton(eng::Scene& scene, GameObject* parent, const std::string& name, const eng::SpriteRef& face,
                       const std::string& label, std::function<void()> fn) {
    // Each item button gets the same place and size, so buttons on one face lie on top of each
    // other and the item has to choose which one is active.
    GameObject* o = QuestBuilder::Node(scene, name, parent, {kButtonX, 0}, kButtonSize);
    // The face must catch presses, or the Button on this object would get none.
    QuestBuilder::AddImage(o, face, true);
    auto* button = o->AddComponent<eng::Button>();
    button->AddListener(std::move(fn));
    // The label box spans -47 to 103 around the button's centre, which leaves the 71 units at the
    // left for the glyph drawn into the pill.
    QuestBuilder::Label(scene, o, "Label", label, kButtonText, col::kText, {28, 3}, {150, kButtonSize.y}, eng::Text::Align::Center);
    return o;
}

// One face of an item: its card, the well with the shape's place, title and requirement.
GameObject* Face(eng::Scene& scene, GameObject* root, const std::string& name, const eng::SpriteRef& card, const ItemArt& art,
                 eng::Text*& title, eng::Text*& requid, GameObject*& shapePos) {
    // Both faces fill the whole item about the same centre, so one covers the other and the item
    // shows one at a time. The three reference parameters write straight into the QuestItem fields
    // of that face.
    GameObject* face = QuestBuilder::Node(scene, name, root, {0, 0}, {kItemW, kItemH});
    QuestBuilder::AddImage(face, card);
    GameObject* well = QuestBuilder::Node(scene, "Well", face, {kWellX, 0}, {kWellSize, kWellSize});
    QuestBuilder::AddImage(well, art.well);
    // An empty node at the well's centre, made after the well so that what hangs under it is drawn
    // over the well.
    shapePos = QuestBuilder::Node(scene, "ShapePos", face, {kWellX, 0}, {10, 10});
    // The lines are stacked by their centres: title at 38, requirement at -2, then the bar or the
    // completed line at kBarY, -46.
    title = QuestBuilder::Label(scene, face, "TextName", "", kTitleSize, col::kText, {kTextX, 38}, {kTextW, 46});
    requid = QuestBuilder::Label(scene, face, "TextRequid", "", kBodySize, col::kTextSecondary, {kTextX, -2}, {kTextW, 36});
    return face;
}

// The quest item template: an inactive object without a parent carrying QuestItem.
GameObject* MakeQuestItem(eng::Scene& scene, const std::shared_ptr<ItemArt>& art) {
    GameObject* root = scene.CreateObject("QuestItem");
    // Switched off before the components are added, so the item is never active while its fields
    // are still unset. Whoever builds one from this template has to activate it.
    root->SetActive(false);
    root->AddComponent<eng::UIRect>()->size = {kItemW, kItemH};
    root->AddComponent<eng::CanvasGroup>();
    // The click lambdas below keep this raw pointer. That works because a template call builds a
    // new item instead of copying one, so the buttons belong to the very item they call and live
    // under its root.
    auto* item = root->AddComponent<QuestItem>();

    // In progress: bar, percentage, and the video buttons of video quests.
    GameObject* progress = Face(scene, root, "InProgress", art->card, *art, item->m_TextName, item->m_TextRequid, item->m_ShapePos1);
    item->m_ObjectInProgress = progress;
    GameObject* track = QuestBuilder::Node(scene, "BarTrack", progress, {kTextLeft + kBarW / 2, kBarY}, {kBarW, kBarH});
    QuestBuilder::AddImage(track, art->barTrack);
    // The fill has the track's full size from the start. Progress is shown through the horizontal
    // fill amount, which begins at 0, and not by resizing the node.
    GameObject* fill = QuestBuilder::Node(scene, "BarFill", track, {0, 0}, {kBarW, kBarH});
    item->m_ImageProgress = QuestBuilder::AddImage(fill, art->barFill);
    item->m_ImageProgress->fillMethod = eng::Image::FillMethod::Horizontal;
    item->m_ImageProgress->SetFillAmount(0);
    // The box starts 16 units after the bar's end: the bar ends at -254 + 300 = 46, the box runs
    // from 62 to 172 and so stays clear of the button at 180.
    item->m_TextPercent = QuestBuilder::Label(scene, progress, "TextPercent", "0%", kBodySize, col::kText,
                                              {kTextLeft + kBarW + 16 + 55, kBarY}, {110, 34});
    // ButtonTry and ButtonX5 share one place, one face and one handler. They differ in the badge
    // with a digit that ButtonX5 carries.
    item->m_ButtonTry = ItemButton(scene, progress, "ButtonTry", art->pillVideo, "Watch", [item] { item->OnVideo(); });
    item->m_ButtonX5 = ItemButton(scene, progress, "ButtonX5", art->pillVideo, "Watch", [item] { item->OnVideo(); });
    // Placed from the button's centre at (118 - 14, 43 - 4) = (104, 39), so the badge hangs over
    // the upper right corner. As a child of the button it shows and hides with it.
    GameObject* badge = QuestBuilder::Node(scene, "VideosLeft", item->m_ButtonX5, {kButtonSize.x / 2 - 14, kButtonSize.y / 2 - 4}, {62, 62});
    QuestBuilder::AddImage(badge, art->digitBadge);
    GameObject* digit = QuestBuilder::Node(scene, "Digit", badge, {0, 1}, {30, 40});
    // This field is an Image despite its name; it starts without a picture, and the digit is shown
    // by giving it a sprite.
    item->m_X5Text = QuestBuilder::AddImage(digit, nullptr);
    item->m_X5Text->SetColor({1, 1, 1, 1});

    // Completed: a mark, the use or used button, or the time left of a timed video quest.
    GameObject* done = Face(scene, root, "Completed", art->cardDone, *art, item->m_TextName2, item->m_TextRequid2, item->m_ShapePos2);
    item->m_ObjectCompleted = done;
    // Sits on the well's upper right corner, at (-348 + 68 - 12, 68 - 12) = (-292, 56).
    GameObject* mark = QuestBuilder::Node(scene, "DoneBadge", done, {kWellX + kWellSize / 2 - 12, kWellSize / 2 - 12}, {44, 44});
    QuestBuilder::AddImage(mark, art->checkBadge);
    // The mark's left edge is at -254, in line with the title; the word after it starts at -214,
    // 10 units past the mark's right edge.
    GameObject* check = QuestBuilder::Node(scene, "Check", done, {kTextLeft + 15, kBarY}, {30, 30});
    QuestBuilder::AddImage(check, art->check);
    QuestBuilder::Label(scene, done, "TextCompleted", "Completed", kBodySize, col::kMain, {kTextLeft + 40 + 110, kBarY}, {220, 34});
    // Starts with the `pillGet` face. The item also receives the button's image and both faces, so
    // it can change the look without a second button.
    item->m_ButtonUse = ItemButton(scene, done, "ButtonUse", art->pillGet, "Use", [item] { item->OnUse(); });
    item->m_ImageUse = item->m_ButtonUse->GetComponent<eng::Image>();
    item->m_UseSprite = art->pillUse;
    item->m_GetSPrite = art->pillGet;
    item->m_ButtonUsed = ItemButton(scene, done, "ButtonUsed", art->pillUsed, "In use", [item] { item->OnUsed(); });
    // Takes the place of the buttons, so a button and the time should not be active together.
    item->m_Time = QuestBuilder::Label(scene, done, "TextTime", "", 36, col::kText, {kButtonX, -16}, {220, 48}, eng::Text::Align::Center);
    GameObject* timeObj = &item->m_Time->gameObject();
    // The clock and the caption are children of the time label, so the single SetActive below
    // hides all three. Side by side they span -71 to 71, which centres the pair over the time.
    GameObject* clock = QuestBuilder::Node(scene, "Clock", timeObj, {-58, 40}, {26, 26});
    QuestBuilder::AddImage(clock, art->clock);
    QuestBuilder::Label(scene, timeObj, "Caption", "Back in", 24, col::kTextSecondary, {16, 40}, {110, 32});
    timeObj->SetActive(false);
    return root;
}

// The display copies of the reward shapes: one picture per quest at two sizes, and a template
// each that shows it (inactive, without a parent).
std::vector<eng::Prefab> MakeShapePrefabs(const QuestBuilder& b) {
    std::vector<eng::Prefab> prefabs;
    const auto& templates = ShapeTemplates::Quest();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const auto& t = templates[i];
        // Measures the picture string: '/' starts a new row, any other character is one cell, and
        // the longest row sets the width. A picture like "ab/c" gives 2 columns and 2 rows, so 176
        // × 176 units. `rows` starts at 1 because the last row has no '/' after it.
        int cols = 0, rows = 1, run = 0;
        for (const char* c = t.picture; *c; ++c) {
            if (*c == '/') {
                ++rows;
                run = 0;
            } else {
                cols = std::max(cols, ++run);
            }
        }
        Vec2 size{cols * kShapeCell, rows * kShapeCell};
        // Both pictures are created once, outside the template, so all copies of a shape share
        // them. The small one is drawn with its own cell size rather than by shrinking the large
        // one.
        eng::SpriteRef large = b.ShapeSprite(t.picture, t.color, b.Px(kShapeCell));
        eng::SpriteRef small = b.ShapeSprite(t.picture, t.color, b.Px(kShapeCell * kSmallScale));
        // Ids start at 1 while the vector starts at 0: the template at index 0 builds
        // "QuestShape1". The vector keeps the order of ShapeTemplates::Quest().
        int id = static_cast<int>(i) + 1;
        // Captures copies because the loop's variables are gone when the template is called. The
        // object takes the large copy's size and picture at first; the view holds both sprites to
        // choose from.
        prefabs.push_back([large, small, size, id](eng::Scene& scene) {
            GameObject* o = scene.CreateObject("QuestShape" + std::to_string(id));
            o->SetActive(false);
            o->AddComponent<eng::UIRect>()->size = size;
            QuestBuilder::AddImage(o, large);
            auto* view = o->AddComponent<QuestShapeView>();
            view->m_Large = large;
            view->m_Small = small;
            return o;
        });
    }
    return prefabs;
}

// The quest panel inside PopupQuest's content area: the count on top, the scrolling list below.
PanelQuest* BuildPanel(QuestBuilder& b, GameObject* content, const std::vector<eng::Prefab>& shapes) {
    eng::Scene& scene = b.ctx().scene;
    auto* rect = content->GetComponent<eng::UIRect>();
    // Without a rectangle on the content object the panel assumes 880 × 1380 units.
    Vec2 area = rect ? rect->size : Vec2{880, 1380};
    GameObject* root = b.Node("PanelQuest", content, {0, 0}, area);
    auto* panel = root->AddComponent<PanelQuest>();

    // The count of completed quests: a star and "3/22" on a dark pill.
    const float headH = 64, headY = area.y / 2 - headH / 2;
    // The head's top edge touches the top of the area: for a height of 1380 its centre is at 690 -
    // 32 = 658.
    GameObject* head = b.Node("Progress", root, {0, headY}, {250, headH});
    const int headW = b.Px(250), headPx = b.Px(headH);
    const float headRadius = b.PxF(headH / 2);
    QuestBuilder::AddImage(head, b.Lazy(headW, headPx, [=] { return qart::Well(headW, headPx, headRadius); }));
    GameObject* star = b.Node("Star", head, {-78, 0}, {40, 40});
    const int starPx = b.Px(40);
    QuestBuilder::AddImage(star, b.Lazy(starPx, starPx, [=] { return qart::GlyphBitmap(Glyph::Star, starPx, col::kGold); }));
    panel->m_TextProgress =
        QuestBuilder::Label(scene, head, "TextProgress", "0/22", 32, col::kText, {22, 2}, {140, headH}, eng::Text::Align::Center);

    // The visible window holds whole rows; the rest scrolls.
    const float listTop = area.y / 2 - headH - 22;
    // Counts the whole rows that fit between the list's top and the bottom of the area. At a
    // height of 1380 the list starts at 690 - 64 - 22 = 604, so 1294 units are free; a step of
    // 180, say, would give 7 rows and a window of 1260. The minimum of one row keeps the window
    // from vanishing in a very low area.
    const float rowsShown = std::max(1.f, std::floor((listTop + area.y / 2) / PanelQuest::kItemStep));
    const float viewH = rowsShown * PanelQuest::kItemStep;
    // Placed by its centre so that its top edge stays at `listTop`; units left over from the
    // rounding end up below the list.
    GameObject* view = b.Node("List", root, {0, listTop - viewH / 2}, {area.x, viewH});
    GameObject* list = b.Node("Content", view, {0, 0}, {area.x, viewH});
    // Marks the centre of the first row, half a step below the window's top. It belongs to the
    // window and not to Content, so it stays put while the list scrolls.
    GameObject* anchor = b.Node("Anchor", view, {0, viewH / 2 - PanelQuest::kItemStep / 2}, {10, 10});
    auto* scroll = view->AddComponent<QuestScroll>();
    scroll->m_Content = list;
    // The step is the distance from row to row and must match the one the window height was
    // counted in; the row height is that of the card alone.
    scroll->m_Step = PanelQuest::kItemStep;
    scroll->m_RowHeight = kItemH;

    head->transform().SetAsLastSibling();  // rows dragged past the top slide under the count
    panel->m_Content = list;
    panel->m_Anchor = anchor;
    panel->m_Shapes = shapes;
    // Shared ownership keeps the pictures alive with the template after this function returns, and
    // lets all items use one set instead of drawing their own.
    auto art = std::make_shared<ItemArt>(MakeItemArt(b));
    panel->m_QuestItemPrefab = [art](eng::Scene& s) { return MakeQuestItem(s, art); };
    return panel;
}

// PopupGetBlock's panel: the interface laid out its title label and the shape's anchor.
void BuildGetBlock(PlayScene* play) {
    // Without a PlayScene or the popup nothing is added and `m_PanelGetBlock` keeps its value.
    UIPopup* popup = play ? play->FindPopup(PopupName::PopupGetBlock) : nullptr;
    if (!popup) return;
    auto* panel = popup->gameObject().AddComponent<PanelGetBlock>();
    // The label and anchor are looked up under the popup's inner panel, or under the popup itself
    // if it has none. A missing label leaves `m_TextName` as it was; the lookup of the anchor is
    // stored as it comes.
    GameObject* within = popup->m_Panel ? popup->m_Panel : &popup->gameObject();
    if (GameObject* name = within->FindChild("TextName")) panel->m_TextName = name->GetComponent<eng::Text>();
    panel->m_Anchor = within->FindChild("Anchor");
    play->m_PanelGetBlock = panel;
}

// The completion alert: a card that drops in from the top of the screen, stays a moment and
// leaves, over everything and catching no presses.
PanelQuestArlert* BuildAlert(QuestBuilder& b) {
    SceneContext& ctx = b.ctx();
    eng::Scene& scene = ctx.scene;
    GameObject* canvasObj = scene.CreateObject("CanvasQuestAlert");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    // Px works with the play canvas's scale, so this canvas follows the same width or height rule
    // to keep its pictures at their pixel size.
    canvas->matchWidthOrHeight = ctx.playCanvas ? ctx.playCanvas->matchWidthOrHeight : 0;
    canvas->sortingOrder = (ctx.playCanvas ? ctx.playCanvas->sortingOrder : 0) + 40;

    const Vec2 size{840, 172};
    // Centre heights measured from the top edge. Shown, the card's top is at -150 + 86 = -64,
    // inside the screen; hidden, its bottom is at 160 - 86 = 74, fully above it.
    const float shownY = -150, hiddenY = 160;
    // The card hangs from the top of the canvas (the whole screen, however tall).
    GameObject* root = canvasObj;
    auto* alert = root->AddComponent<PanelQuestArlert>();
    GameObject* card = b.Node("Card", root, {0, hiddenY}, size, {0.5f, 1.f});
    const int cardW = b.Px(size.x), cardH = b.Px(size.y);
    const float cardRadius = b.PxF(34);
    QuestBuilder::AddImage(card, b.Lazy(cardW, cardH, [=] { return qart::ToastCard(cardW, cardH, cardRadius); }));
    auto* group = card->AddComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    // Leaves 20 units left of the 132-unit well, as above and below it: -420 + 20 + 66 = -334.
    const float wellX = -size.x / 2 + 20 + 66;
    GameObject* well = b.Node("Well", card, {wellX, 0}, {132, 132});
    const int wellPx = b.Px(132);
    const float wellRadius = b.PxF(22);
    QuestBuilder::AddImage(well, b.Lazy(wellPx, wellPx, [=] { return qart::Well(wellPx, wellPx, wellRadius); }));
    // The text box starts 28 units after the well: its centre is -334 + 66 + 28 + 230 = -10, so it
    // spans -240 to 220 and ends before the star at 298.
    const float textX = wellX + 66 + 28 + 230;
    QuestBuilder::Label(scene, card, "Caption", "Quest complete!", 28, col::kGold, {textX, 30}, {460, 40});
    alert->m_LabelName = QuestBuilder::Label(scene, card, "LabelName", "", 42, col::kText, {textX, -24}, {460, 56});
    GameObject* star = b.Node("Star", card, {size.x / 2 - 80, 0}, {84, 84});
    const int bigStar = b.Px(84);
    QuestBuilder::AddImage(star, b.Lazy(bigStar, bigStar, [=] { return qart::GlyphBitmap(Glyph::Star, bigStar, col::kGold); }));
    alert->m_Content = card;
    alert->m_Leo = well;

    // The animator sits on the canvas object and not on the card, because the Hidden state
    // switches the card off and must not switch off the animator with it.
    auto* anim = root->AddComponent<eng::Animator>();
    // Sets the card's pose: `k` runs from 0 (hidden) to 1 (shown), so 0.5 gives a height of 160 -
    // 155 = 5.
    auto place = [card, group, shownY, hiddenY](float k, float alpha) {
        card->transform().SetLocalPosition({0, eng::Lerp(hiddenY, shownY, k), 0});
        group->SetAlpha(alpha);
    };
    anim->AddState("Hidden", 0, "", [card](float) {
        if (card->ActiveSelf()) card->SetActive(false);
    });
    // Show leads to Hold, Hold to Leave and Leave to Hidden, so one trigger plays the whole alert.
    // The card is switched on before it is placed, and its fade-in is complete at t = 0.5, ahead
    // of the movement.
    anim->AddState("Show", 0.38f, "Hold", [card, place](float t) {
        if (!card->ActiveSelf()) card->SetActive(true);
        place(eng::ApplyEase(eng::Ease::OutBack, t), eng::ApplyEase(eng::Ease::OutQuad, eng::Clamp(t / 0.5f, 0, 1)));
    });
    anim->AddState("Hold", 2.4f, "Leave", [place](float) { place(1, 1); });
    // Runs the pose backwards, slowly at first: at t = 0.5 the eased value is 0.25, so `k` and the
    // alpha are still 0.75.
    anim->AddState("Leave", 0.3f, "Hidden", [place](float t) {
        place(1 - eng::ApplyEase(eng::Ease::InQuad, t), 1 - eng::ApplyEase(eng::Ease::InQuad, t));
    });
    anim->AddTrigger(PanelQuestArlert::kTriggerShow, "Show");
    alert->m_Anim = anim;
    // Keeps the card out of sight from the start, without waiting for the Hidden state to run.
    card->SetActive(false);
    return alert;
}

}  // namespace

// Needs the play canvas and its popups in `ctx`, so it has to run after the interface is built.
// The manager is created first and then given its panel and alert. If there is no quest popup the
// panel is left out, while the manager and the alert are still made.
void BuildQuests(SceneContext& ctx) {
    QuestBuilder b(ctx);
    GameObject* obj = ctx.scene.CreateObject("QuestManager");
    auto* quests = obj->AddComponent<QuestManager>();

    PlayScene* play = ctx.playCanvasObject ? ctx.playCanvasObject->GetComponent<PlayScene>() : nullptr;
    std::vector<eng::Prefab> shapes = MakeShapePrefabs(b);
    if (GameObject* content = play ? play->PopupContent(PopupName::PopupQuest) : nullptr)
        quests->m_PanelQuest = BuildPanel(b, content, shapes);
    BuildGetBlock(play);
    quests->m_QuestArlert = BuildAlert(b);
}

}  // namespace qm
