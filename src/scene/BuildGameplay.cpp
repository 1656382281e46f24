// The game itself: background, board and its cells, the tray with its slots and spawn point,
// the shape templates, the rotate button with its meter and count, the effects, the top bar
// (score, best, pause) and the GameManager that ties them together.
//
// Layout (world units, a 16:9 portrait view of 5.625 × 10 around the origin, a cell 0.6):
//   top bar     y ≈ 4.4   pause (left), score and best (middle), rotate button (right)
//   board       centre (0, 0.95), 8 × 8 cells in a dark well
//   tray        y = −3.05, slots at x = −1.85, 0, 1.85; new shapes slide in from the right
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/AddScoreEffect.h"
#include "board/BlockTile.h"
#include "board/Board.h"
#include "board/DestroyEffect.h"
#include "board/ScoreText.h"
#include "board/SuggestBorder.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Dispatcher.h"
#include "engine/Graphic.h"
#include "engine/SpriteRenderer.h"
#include "game/ButtonRotate.h"
#include "game/DailyChallenge.h"
#include "game/GameManager.h"
#include "game/LabelScoreIngame.h"
#include "game/StarCollect.h"
#include "game/Tutorial.h"
#include "quests/QuestManager.h"
#include "quests/QuestType.h"
#include "scene/BestScoreLabel.h"
#include "scene/AccessBuild.h"
#include "scene/Breathe.h"
#include "scene/Builders.h"
#include "scene/QuestArt.h"
#include "scene/BurstEffect.h"
#include "scene/CanvasAnchorFollower.h"
#include "scene/ColorBlindSkin.h"
#include "scene/GameArt.h"
#include "scene/InterfaceArt.h"
#include "scene/RotateMeterView.h"
#include "scene/ScreenGamePopups.h"
#include "rules/ShapeTemplates.h"
#include "scene/SortLayer.h"
#include "scene/Spinner.h"
#include "scene/SpriteSwap.h"
#include "scene/TutorialWords.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"
#include "ui/ButtonName.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace qm {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Hex;
using eng::Vec2;
using eng::Vec3;
using ArtRef = std::shared_ptr<const GameArt>;

constexpr float kCell = GameArt::kCell;
constexpr float kBoardY = 0.95f;
constexpr float kTrayY = -3.05f;
constexpr float kSlotDx = 1.85f;
constexpr float kSpawnX = 4.0f;  // just past the right edge (2.81), so the slide is seen
const Vec3 kRotateButtonPos{2.2f, 4.38f, 0};
// The same place in canvas units from the top bar's centre (on a 16:9 screen).
const Vec2 kRotateButtonFromTopBar{422.4f, 5.96f};

eng::SpriteRenderer* AddSprite(GameObject* o, const eng::SpriteRef& s, int layer, int order = 0, Color c = {1, 1, 1, 1}) {
    auto* r = o->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(s);
    r->sortingLayer = layer;
    r->sortingOrder = order;
    r->SetColor(c);
    return r;
}

GameObject* Child(eng::Scene& scene, GameObject* parent, const std::string& name, Vec3 local = {}) {
    GameObject* o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(local);
    return o;
}

// ---- templates ---------------------------------------------------------------------------------

// Work for frame `frame` (2: the second), off the path to the first: queued now, each frame's
// drain queues it for the next until its frame.
void InFrame(eng::Dispatcher& dispatcher, int frame, std::function<void()> job) {
    if (frame <= 1) {
        dispatcher.Enqueue(std::move(job));
        return;
    }
    dispatcher.Enqueue([&dispatcher, frame, job = std::move(job)]() mutable { InFrame(dispatcher, frame - 1, std::move(job)); });
}

void OnSecondFrame(SceneContext& ctx, std::function<void()> job) { InFrame(ctx.runtime.dispatcher, 2, std::move(job)); }

// A line that counts (the score) renders a new string most frames, and the first string with a
// digit the font has not drawn at that size yet waits for the font to draw it (a fifth of a
// millisecond at the score's size): each digit is drawn once ahead, one a frame from the third.
void DrawDigitsAhead(SceneContext& ctx, plat::TextRenderer& text, int pixelSize, int fromFrame) {
    for (int d = 0; d < 10; ++d)
        InFrame(ctx.runtime.dispatcher, fromFrame + d, [&text, pixelSize, d] { text.Render(std::string(1, static_cast<char>('0' + d)), pixelSize); });
}

// One board cell: background, hover preview, block image, star marker, line glow.
eng::Prefab CellPrefab(ArtRef art) {
    return [art](eng::Scene& scene) {
        GameObject* cell = scene.CreateObject("Cell");
        AddSprite(cell, art->cell, SortLayer::Cell);
        GameObject* hover = Child(scene, cell, "Hover");
        AddSprite(hover, nullptr, SortLayer::Hover)->SetSize({kCell, kCell});
        hover->AddComponent<SpriteSwap>()->from = art->blockMagic;
        hover->GetComponent<SpriteSwap>()->to = art->blockMagicBright;
        hover->SetActive(false);
        GameObject* block = Child(scene, cell, "Block");
        AddSprite(block, art->blocks[0], SortLayer::Block)->SetSize({kCell, kCell});
        block->SetActive(false);
        GameObject* star = Child(scene, cell, "Star");
        AddSprite(star, art->starMarker, SortLayer::Star);
        star->SetActive(false);
        GameObject* glow = Child(scene, cell, "Glow");
        AddSprite(glow, art->lineGlow, SortLayer::LineGlow);
        glow->SetActive(false);
        cell->AddComponent<BlockTile>();
        return cell;
    };
}

// A shape from its picture: blocks centred on the shape's origin (so it turns about its middle),
// offsets with (0, 0) at the bottom-left of the picture, a star baked into starred blocks, and
// the video badge at the top right.
eng::Prefab ShapePrefab(ArtRef art, const ShapeTemplates::Template& t, const std::string& name) {
    std::string picture = t.picture;
    int color = std::clamp(t.color, 1, 9);
    return [art, picture, color, name](eng::Scene& scene) {
        int w = 0, h = 0;
        auto blocks = ShapeTemplates::Parse(picture, &w, &h);
        GameObject* root = scene.CreateObject(name);
        std::vector<ShapeBlock*> list;
        float cx = (w - 1) * 0.5f, cy = (h - 1) * 0.5f;
        for (const auto& b : blocks) {
            GameObject* o = Child(scene, root, "Block", {(b.x - cx) * kCell, (b.y - cy) * kCell, 0});
            auto* sr = AddSprite(o, b.star ? art->blocksStar[static_cast<std::size_t>(color - 1)] : art->blocks[static_cast<std::size_t>(color - 1)],
                                 SortLayer::Tray);
            auto* swap = o->AddComponent<SpriteSwap>();
            swap->from = art->blockMagic;
            swap->to = art->blockMagicBright;
            auto* sb = o->AddComponent<ShapeBlock>();
            sb->X = b.x;
            sb->Y = b.y;
            sb->value = color + (b.star ? 10 : 0);
            sb->m_SR = sr;
            list.push_back(sb);
        }
        GameObject* video = Child(scene, root, "Video", {(w * 0.5f) * kCell, (h * 0.5f) * kCell, 0});
        AddSprite(video, art->videoBadge, SortLayer::Tray, 5);
        video->transform().SetLocalScale({1.f / 0.4f, 1.f / 0.4f, 1});  // badge-sized in the tray
        video->SetActive(false);
        auto* shape = root->AddComponent<Shape>();
        shape->m_Blocks = list;
        shape->m_Value = color;
        shape->m_Video = video;
        shape->onIntroduceMagicBlock = [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupMagicBlock);
        };
        return root;
    };
}

// A burst of `count` small squares of `c`, put away after `life` seconds.
eng::Prefab BurstPrefab(ArtRef art, const std::string& name, Color c, int count, float life, eng::SpriteRef glyph = nullptr) {
    return [art, name, c, count, life, glyph](eng::Scene& scene) {
        GameObject* root = scene.CreateObject(name);
        auto* burst = root->AddComponent<BurstEffect>();
        burst->color = c;
        for (int i = 0; i < count; ++i) burst->pieces.push_back(AddSprite(Child(scene, root, "Piece"), art->burstSquare, SortLayer::Effect));
        if (glyph) {  // the colour-blind look's glyph at the centre
            GameObject* g = Child(scene, root, "Glyph");
            burst->glyph = AddSprite(g, glyph, SortLayer::Effect, 2);
            g->SetActive(false);
        }
        root->AddComponent<DestroyEffect>()->m_TimeDestroy = life;
        return root;
    };
}

eng::Prefab SparklePrefab(ArtRef art, const std::string& name, int count, float speed, float life, float ringTo) {
    return [art, name, count, speed, life, ringTo](eng::Scene& scene) {
        GameObject* root = scene.CreateObject(name);
        auto* burst = root->AddComponent<BurstEffect>();
        burst->color = Hex(0xFFF4C2);
        burst->duration = life * 0.85f;
        burst->minSpeed = speed * 0.6f;
        burst->maxSpeed = speed;
        burst->gravity = 0.5f;
        for (int i = 0; i < count; ++i) burst->pieces.push_back(AddSprite(Child(scene, root, "Spark"), art->sparkle, SortLayer::Flying));
        if (ringTo > 0) {  // the ring picture is 3 units across
            burst->ring = AddSprite(Child(scene, root, "Ring"), art->ringWave, SortLayer::Flying, -1);
            burst->ringFrom = ringTo * 0.15f;
            burst->ringTo = ringTo;
        }
        root->AddComponent<DestroyEffect>()->m_TimeDestroy = life;
        return root;
    };
}

eng::Prefab StarCollectPrefab(ArtRef art) {
    return [art](eng::Scene& scene) {
        GameObject* root = scene.CreateObject("StarCollect");
        AddSprite(root, art->starFlying, SortLayer::Flying);
        root->AddComponent<StarCollect>();
        return root;
    };
}

eng::Prefab SuggestBorderPrefab(ArtRef art) {
    return [art](eng::Scene& scene) {
        GameObject* root = scene.CreateObject("SuggestBorder");
        GameObject* frame = Child(scene, root, "Root");
        const float h = kCell * 0.5f;
        auto* top = AddSprite(Child(scene, frame, "Top", {0, h, 0}), art->suggestEdgeH, SortLayer::Suggest);
        auto* down = AddSprite(Child(scene, frame, "Down", {0, -h, 0}), art->suggestEdgeH, SortLayer::Suggest);
        auto* left = AddSprite(Child(scene, frame, "Left", {-h, 0, 0}), art->suggestEdgeV, SortLayer::Suggest);
        auto* right = AddSprite(Child(scene, frame, "Right", {h, 0, 0}), art->suggestEdgeV, SortLayer::Suggest);
        auto* breathe = frame->AddComponent<Breathe>();
        breathe->renderers = {top, down, left, right};
        breathe->period = 1.2f;
        breathe->minAlpha = 0.6f;
        auto* sb = root->AddComponent<SuggestBorder>();
        sb->m_Top = &top->gameObject();
        sb->m_Down = &down->gameObject();
        sb->m_Left = &left->gameObject();
        sb->m_Righ = &right->gameObject();
        sb->m_Root = frame;
        return root;
    };
}

// Tutorial frames: outlines around the cells each step leaves active, as offsets from the board.
eng::Prefab TutorialFramePrefab(ArtRef art, std::vector<std::array<int, 4>> rects, float ppu) {
    return [art, rects, ppu](eng::Scene& scene) {
        GameObject* root = scene.CreateObject("TutorialFrame");
        root->transform().SetPosition({0, 0, 0});
        for (const auto& r : rects) {
            // r = first column, first row, last column, last row
            const int cols = r[2] - r[0] + 1, rows = r[3] - r[1] + 1;
            // The art's outline of that size, drawn ahead on a worker; another size drawn here.
            eng::SpriteRef sprite = art->TutorialFrame(cols, rows);
            if (!sprite) sprite = eng::Sprite::Create(scene.services().renderer(), GameArt::DrawTutorialFrame(cols, rows, ppu), ppu);
            Vec3 c{((r[0] + r[2]) * 0.5f - 3.5f) * kCell, ((r[1] + r[3]) * 0.5f - 3.5f) * kCell, 0};
            GameObject* o = Child(scene, root, "Outline", c);
            AddSprite(o, sprite, SortLayer::Suggest, 2);
            auto* br = o->AddComponent<Breathe>();
            br->period = 1.4f;
            br->minAlpha = 0.55f;
        }
        return root;
    };
}

// The score pop-up: points in warm digits and, for big clears, a praise word; it pops in and
// rises while it fades.
AddScoreEffect* BuildScorePopup(SceneContext& ctx, ArtRef art, GameObject* parent) {
    eng::Scene& scene = ctx.scene;
    GameObject* root = Child(scene, parent, "ScoreEffect");
    GameObject* content = Child(scene, root, "Content");
    GameObject* scoreObj = Child(scene, content, "Score", {0, -0.05f, 0});
    auto* scoreColor = scoreObj->AddComponent<eng::SpriteRenderer>();  // no picture: drives the digits' colour
    auto* score = scoreObj->AddComponent<ScoreText>();
    for (int i = 0; i < 5; ++i)
        score->m_Characters.push_back(AddSprite(Child(scene, scoreObj, "Digit"), art->digitsGold[0], SortLayer::Flying, 3));
    score->m_SpriteList = art->digitsGold;
    GameObject* wordObj = Child(scene, content, "Word", {0, 0.4f, 0});
    auto* word = AddSprite(wordObj, nullptr, SortLayer::Flying, 3, Hex(0xFFE9A3));

    auto* fx = root->AddComponent<AddScoreEffect>();
    fx->m_Score = score;
    fx->m_Text = word;
    // Praise words from the game's font, in world units 0.5 high. No word shows before a line
    // clears, so they are rendered on the second frame, off the path to the first.
    static const char* const kWords[6] = {"Good!", "Great!", "Nice!", "Excellent!", "Amazing!", "Unbelievable!"};
    int px = std::max(8, static_cast<int>(0.42f * ctx.artPixelsPerUnit));
    for (int i = 0; i < 6; ++i) {
        auto s = std::make_shared<eng::Sprite>();
        s->pixelsPerUnit = ctx.artPixelsPerUnit;
        fx->m_TextSprite.push_back(s);
    }
    fx->m_WordSource = &scene.services().text();
    fx->m_Words.assign(std::begin(kWords), std::end(kWords));
    fx->m_WordPixels = px;
    OnSecondFrame(ctx, [fx] { fx->RenderWords(); });
    auto* anim = root->AddComponent<eng::Animator>();
    auto look = [content, word, scoreColor](float rise, float alpha, float scale) {
        content->transform().SetLocalPosition({0, rise, 0});
        content->transform().SetLocalScale({scale, scale, 1});
        Color c = word->color();
        c.a = alpha;
        word->SetColor(c);
        scoreColor->SetColor({1, 1, 1, alpha});
    };
    anim->AddState("Idle", 0, "", [look](float) { look(0, 0, 1); });
    anim->AddState("Show", 0.8f, "Shown", [look](float t) {
        look(0.3f * eng::ApplyEase(eng::Ease::OutQuad, t), eng::Clamp(t / 0.25f, 0, 1),
             0.6f + 0.4f * eng::ApplyEase(eng::Ease::OutBack, eng::Clamp(t / 0.4f, 0, 1)));
    });
    anim->AddState("Shown", 0, "", [look](float) { look(0.3f, 1, 1); });
    anim->AddState("Hide", 0.5f, "Idle", [look](float t) { look(0.3f + 0.2f * t, 1 - eng::ApplyEase(eng::Ease::InQuad, t), 1); });
    anim->AddTrigger("show", "Show");
    anim->AddTrigger("hide", "Hide");
    fx->m_Anim = anim;
    root->SetActive(false);
    return fx;
}

// ---- the top bar (UI) ------------------------------------------------------------------------------

struct TopBar {
    GameObject* root = nullptr;
    eng::Text* score = nullptr;
    GameObject* newBest = nullptr;
    GameObject* pause = nullptr;
    GameObject* quest = nullptr;
};

TopBar BuildTopBar(SceneContext& ctx, GameManager* gm) {
    eng::Scene& scene = ctx.scene;
    float uiScale = ctx.playCanvas->ScaleFactor();
    auto uiSprite = [&](const plat::Bitmap& b) { return eng::Sprite::Create(scene.services().renderer(), b, uiScale > 0 ? uiScale : 1); };
    auto node = [&](const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = scene.CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<eng::UIRect>();
        r->size = size;
        r->anchor = anchor;
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    };
    auto text = [&](GameObject* o, const std::string& t, float size, Color c, eng::Text::Align a = eng::Text::Align::Center) {
        auto* tx = o->AddComponent<eng::Text>();
        tx->SetText(t);
        tx->SetFontSize(size);
        tx->SetColor(c);
        tx->alignment = a;
        return tx;
    };
    TopBar bar;
    bar.root = node("TopBar", ctx.playCanvasObject, {0, -125}, {1080, 250}, {0.5f, 1.f});
    GameObject* scoreObj = node("LabelScoreIngame", bar.root, {0, 28}, {520, 96});
    bar.score = text(scoreObj, "0", 64, Hex(0xFFFFFF));
    auto* label = scoreObj->AddComponent<LabelScoreIngame>();
    label->m_Text = bar.score;
    gm->m_LabelScoreIngame = label;

    GameObject* best = node("Best", bar.root, {0, -42}, {420, 44});
    int crownPx = std::max(8, static_cast<int>(std::lround(40 * uiScale)));
    GameObject* crown = node("Crown", best, {-46, 2}, {40, 40});
    crown->AddComponent<eng::Image>()->SetSprite(uiSprite(GameArt::DrawCrown(crownPx)));
    crown->GetComponent<eng::Image>()->raycastTarget = false;
    GameObject* bestTextObj = node("BestText", best, {80, 0}, {200, 44});
    auto* bestText = text(bestTextObj, "0", 28, Hex(0xA9B3D6), eng::Text::Align::Left);
    auto* bestLabel = best->AddComponent<BestScoreLabel>();
    bestLabel->m_Text = bestText;
    bestLabel->m_Crown = crown;

    bar.newBest = node("TextNewBest", bar.root, {0, -42}, {420, 44});
    text(bar.newBest, "NEW BEST!", 30, Hex(0xFFD45C));
    bar.newBest->SetActive(false);
    // It first shows in the frame of the move that beats the best score, a line clear's frame
    // as a rule: its line is rendered into the text cache on the second frame instead.
    plat::TextRenderer& textService = scene.services().text();
    const float textScale = uiScale > 0 ? uiScale : 1;
    const int newBestPx = static_cast<int>(std::lround(30 * textScale));
    OnSecondFrame(ctx, [&textService, newBestPx] { textService.Render("NEW BEST!", newBestPx); });
    DrawDigitsAhead(ctx, textService, static_cast<int>(std::lround(bar.score->fontSize() * textScale)), 3);
    DrawDigitsAhead(ctx, textService, static_cast<int>(std::lround(bestText->fontSize() * textScale)), 13);
    bestLabel->m_NewBest = bar.newBest;

    // The tutorial's words: one line a step, between the best score and the board, where neither
    // the hand (tray to board, or resting on the rotate button) nor the shape ever goes.
    GameObject* wordsObj = node("TutorialWords", bar.root, {0, -114}, {1000, 48});
    auto* words = wordsObj->AddComponent<TutorialWords>();
    words->m_Text = text(wordsObj, "", 30, Hex(0xFFFFFF));
    words->m_Text->enabled = false;
    words->lines = {"Drag the block into the gap to fill the row", "Fill both rows at once to collect the stars",
                    "Columns clear too: fill all three", "Press the rotate button, then tap the shape to turn it"};

    int pausePx = std::max(8, static_cast<int>(std::lround(104 * uiScale)));
    bar.pause = node(ButtonNameText(ButtonName::ButtonSetting), bar.root, {-425, 18}, {104, 104});
    auto* img = bar.pause->AddComponent<eng::Image>();
    img->SetSprite(uiSprite(GameArt::DrawGearButton(pausePx)));
    img->raycastTarget = true;
    bar.pause->AddComponent<eng::Button>()->automationName = ButtonNameText(ButtonName::ButtonSetting);
    bar.pause->AddComponent<UIButton>()->m_ButtonName = ButtonName::ButtonSetting;  // opens the settings

    // The quest list, beside the pause button, with the new-quest badge on its corner.
    bar.quest = node(ButtonNameText(ButtonName::ButtonQuest), bar.root, {-300, 18}, {104, 104});
    auto* questImg = bar.quest->AddComponent<eng::Image>();
    questImg->SetSprite(uiSprite(qart::Badge(pausePx, Hex(0x3A4677), Hex(0x6A78B5), qart::Glyph::Star)));
    questImg->raycastTarget = true;
    bar.quest->AddComponent<eng::Button>()->automationName = ButtonNameText(ButtonName::ButtonQuest);
    bar.quest->AddComponent<UIButton>()->m_ButtonName = ButtonName::ButtonQuest;  // opens the quests
    int dotPx = std::max(6, static_cast<int>(std::lround(34 * uiScale)));
    GameObject* dot = node("NotiNewQuest", bar.quest, {38, 38}, {34, 34});
    auto* dotImg = dot->AddComponent<eng::Image>();
    dotImg->SetSprite(uiSprite(qart::Badge(dotPx, Hex(0xE0565B), Hex(0xFFFFFF), qart::Glyph::None)));
    dotImg->raycastTarget = false;
    dot->SetActive(false);
    gm->m_NotiNewQuest.push_back(dot);

    // The daily challenge, the third round button: a calendar, or in a daily game the way home.
    // In a daily game its tag with the date takes the best score's place.
    if (GameObject* dailyObj = scene.Find("DailyChallenge"))
        if (auto* daily = dailyObj->GetComponent<DailyChallenge>()) {
            GameObject* button = node(ButtonNameText(ButtonName::ButtonDaily), bar.root, {-175, 18}, {104, 104});
            auto* face = button->AddComponent<eng::Image>();
            face->SetSprite(uiSprite(qart::Badge(pausePx, Hex(0x3A4677), Hex(0x6A78B5), qart::Glyph::None)));
            face->raycastTarget = true;
            button->AddComponent<eng::Button>()->automationName = ButtonNameText(ButtonName::ButtonDaily);
            button->AddComponent<UIButton>()->m_ButtonName = ButtonName::ButtonDaily;
            const int iconPx = std::max(8, static_cast<int>(std::lround(64 * uiScale)));
            const float stroke = std::max(1.f, 3.f * uiScale);
            for (iart::Icon icon : {iart::Icon::Calendar, iart::Icon::Home}) {
                GameObject* o = node(icon == iart::Icon::Calendar ? "Calendar" : "Home", button, {0, 0}, {64, 64});
                auto* img = o->AddComponent<eng::Image>();
                img->SetSprite(uiSprite(iart::IconBitmap(icon, iconPx, stroke, Hex(0xFFFFFF))));
                img->raycastTarget = false;
                (icon == iart::Icon::Calendar ? daily->m_IconCalendar : daily->m_IconHome) = o;
            }
            daily->m_IconHome->SetActive(false);
            daily->m_Button = button;
            GameObject* tag = node("DailyTag", bar.root, {0, -42}, {520, 44});
            daily->m_TextTag = text(tag, "DAILY", 28, Hex(0xFFD45C));
            tag->SetActive(false);
            daily->m_ShowInDaily.push_back(tag);
            daily->m_HideInDaily.push_back(best);
        }
    return bar;
}

}  // namespace

void BuildGameplay(SceneContext& ctx) {
    eng::Scene& scene = ctx.scene;
    const float ppu = ctx.artPixelsPerUnit;
    ArtRef art = ctx.art ? ctx.art : std::make_shared<GameArt>(GameArt::Make(scene.services().renderer(), ppu));
    GameObject* world = ctx.worldRoot;

    // Background.
    GameObject* bg = Child(scene, world, "Background");
    AddSprite(bg, art->background, SortLayer::Background);
    bg->transform().SetLocalScale({GameArt::kBackgroundScale, GameArt::kBackgroundScale, 1});

    // The controller.
    GameObject* gmObj = Child(scene, world, "GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    // The game controller tells the quests when a counter they read has changed.
    gm->m_OnQuestCounter = [](rules::QuestKind k) {
        if (QuestManager* q = QuestManager::Registered()) q->ReportQuest(QuestTypeOf(k));
    };
    // It opens the continue offer and the result popups through the screen's popups.
    gm->SetPopups(std::make_shared<ScreenGamePopups>());

    // Board and its well.
    GameObject* boardObj = Child(scene, world, "Board", {0, kBoardY, 0});
    AddSprite(Child(scene, boardObj, "Well"), art->boardWell, SortLayer::BoardWell);
    auto* board = boardObj->AddComponent<Board>();
    for (int c = 1; c <= 9; ++c) board->m_BlockColors.push_back(GameArt::BlockColor(c));
    board->m_ScoreEffect = BuildScorePopup(ctx, art, world);

    // Templates and looks.
    gm->m_BlockTilePrefab = CellPrefab(art);
    const auto& normal = ShapeTemplates::Normal();
    for (std::size_t i = 0; i < normal.size(); ++i) gm->m_ShapePrefabs.push_back(ShapePrefab(art, normal[i], "Shape" + std::to_string(i)));
    const auto& quest = ShapeTemplates::Quest();
    for (std::size_t i = 0; i < quest.size(); ++i)
        gm->m_QuestShapePrefabs.push_back(ShapePrefab(art, quest[i], "QuestShape" + std::to_string(i + 1)));
    gm->m_BlockSprites = art->blocks;
    auto* skin = gmObj->AddComponent<ColorBlindSkin>();
    skin->plain = art->blocks;
    skin->glyph = art->blocksGlyph;
    skin->plainStar = art->blocksStar;
    skin->glyphStar = art->blocksStarGlyph;
    gm->m_BlockLoseSprite = art->blockLose;
    gm->m_BlockDestroyerSprite = art->blockMagic;
    gm->m_NumberSprites = art->digits;

    // Effects.
    for (int c = 1; c <= 9; ++c)
        gm->m_EffectBreakPrefab.push_back(BurstPrefab(art, "EffectBreak" + std::to_string(c), GameArt::BlockColor(c), 8, 0.45f,
                                                      GlyphSprite(scene.services().renderer(), c, ppu)));
    gm->m_StarCollectPrefab = StarCollectPrefab(art);
    gm->m_EffectStarPrefab = SparklePrefab(art, "EffectStar", 6, 1.4f, 0.5f, 0.32f);
    gm->m_EffectNewBestPrefab = SparklePrefab(art, "EffectNewBest", 16, 3.2f, 1.2f, 1.2f);
    gm->m_SuggestBorderPrefab = SuggestBorderPrefab(art);

    // Tray: three slots and the spawn point off the right edge.
    GameObject* tray = Child(scene, world, "BlockTray", {0, kTrayY, 0});
    AddSprite(Child(scene, tray, "Panel"), art->trayPanel, SortLayer::BoardWell);
    for (int k = 0; k < 3; ++k) gm->m_TraySlots.push_back(Child(scene, tray, "Slot" + std::to_string(k), {(k - 1) * kSlotDx, 0, 0}));
    gm->m_SpawnSlot = Child(scene, tray, "SpawnSlot", {kSpawnX, 0, 0});
    for (int k = 0; k < 3; ++k) {
        GameObject* hint = Child(scene, tray, "RotateAnim" + std::to_string(k), {(k - 1) * kSlotDx + 0.55f, 0.55f, 0});
        AddSprite(hint, art->rotateHint, SortLayer::Effect);
        hint->AddComponent<Spinner>()->degreesPerSecond = -120;
        hint->SetActive(false);
        gm->m_RotateAnim.push_back(hint);
    }

    // Rotate button: glow, disc, lit look, meter, count and video badge.
    GameObject* glow = Child(scene, world, "RotateEffect", kRotateButtonPos);
    AddSprite(glow, art->rotateGlow, SortLayer::Button, -2);
    glow->SetActive(false);
    gm->m_RotateEffect = glow;

    GameObject* rb = Child(scene, world, "ButtonRotate", kRotateButtonPos);
    AddSprite(rb, art->rotateButton, SortLayer::Button, 0);
    auto* button = rb->AddComponent<ButtonRotate>();
    GameObject* meter = Child(scene, rb, "Meter");
    AddSprite(meter, art->meter.front(), SortLayer::Button, -1);
    GameObject* mask = Child(scene, rb, "Mask", {0, ButtonRotate::kMaskEmpty, 0});
    auto* mv = meter->AddComponent<RotateMeterView>();
    mv->button = button;
    mv->frames = art->meter;
    GameObject* on = Child(scene, rb, "On");
    AddSprite(on, art->rotateOn, SortLayer::Button, 1);
    on->SetActive(false);
    GameObject* video = Child(scene, rb, "ButtonVideo", {-0.34f, -0.3f, 0});
    AddSprite(video, art->videoBadge, SortLayer::Button, 4);
    video->SetActive(false);
    button->m_Mask = mask;
    button->m_On = on;
    button->m_ButtonVideo = video;
    gm->m_ButtonRotate = button;

    GameObject* count = Child(scene, rb, "TextStarCount", {0.3f, -0.3f, 0});
    AddSprite(count, art->countBadge, SortLayer::Button, 2);
    auto* countText = count->AddComponent<ScoreText>();
    for (int i = 0; i < 3; ++i) {
        GameObject* d = Child(scene, count, "Digit");
        auto* r = AddSprite(d, art->digits[0], SortLayer::Button, 3);
        d->transform().SetLocalScale({0.62f, 0.62f, 1});
        countText->m_Characters.push_back(r);
    }
    countText->m_SpriteList = art->digits;
    count->SetActive(false);
    gm->m_TextStarCount = countText;

    // Tutorial hand and frames.
    GameObject* tutObj = Child(scene, world, "Tutorial");
    auto* tutorial = tutObj->AddComponent<Tutorial>();
    GameObject* hand = Child(scene, world, "Hand");
    GameObject* handArt = Child(scene, hand, "Art", {0.11f, -0.31f, 0});  // the fingertip sits on the point
    AddSprite(handArt, art->hand, SortLayer::Hand);
    hand->SetActive(false);
    tutorial->m_Hand = hand;
    tutorial->m_TutrialBorders = {
        TutorialFramePrefab(art, {{0, 4, 7, 4}}, ppu),
        TutorialFramePrefab(art, {{0, 3, 7, 4}}, ppu),
        TutorialFramePrefab(art, {{3, 0, 5, 7}}, ppu),
        TutorialFramePrefab(art, {{3, 0, 4, 7}, {0, 3, 7, 4}}, ppu),
    };
    gm->m_Tutorial = tutorial;

    // Top bar.
    TopBar bar = BuildTopBar(ctx, gm);
    gm->m_TextNewBest = bar.newBest;
    gm->m_ButtonPause = bar.pause;
    // The rotate button sits in the top bar's right end and moves with it when the screen is fitted.
    for (GameObject* o : {rb, glow}) {
        auto* f = o->AddComponent<CanvasAnchorFollower>();
        f->anchor = bar.root;
        f->offset = kRotateButtonFromTopBar;
    }

    // Keyboard focus in popups, the colour-blind switch, re-fitting a resized screen.
    AddAccessAndDesktop(ctx);
}

}  // namespace qm
