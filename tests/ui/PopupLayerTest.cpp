// An open popup dims everything of the game beneath it: bursts, sparkles, the star flight, the
// score pop-up, the rotation hints and the tutorial hand are all drawn before its shade.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "board/AddScoreEffect.h"
#include "board/Board.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/GameManager.h"
#include "game/Tutorial.h"
#include "scene/SortLayer.h"
#include "ui/UiTestSupport.h"

namespace {

// Remembers the order of a frame's draws: a texture's id, or 0 for a plain fill with its tint.
class OrderRenderer : public plat::NullRenderer {
public:
    using NullRenderer::NullRenderer;
    struct Draw {
        plat::TextureId id;
        plat::Color tint;
    };
    std::vector<Draw> draws;
    void BeginFrame(plat::Color clear) override {
        draws.clear();
        NullRenderer::BeginFrame(clear);
    }
    void DrawTexture(plat::TextureId id, plat::RectF src, plat::RectF dst, float angle, plat::Color tint) override {
        draws.push_back({id, tint});
        NullRenderer::DrawTexture(id, src, dst, angle, tint);
    }
    void DrawGeometry(plat::TextureId id, const plat::Vertex* v, int n, const int* idx, int m) override {
        draws.push_back({id, n > 0 ? v[0].color : plat::Color{}});
        NullRenderer::DrawGeometry(id, v, n, idx, m);
    }
};

// Textures of the shown sprites on the effect layers (the effects, the hand, what flies) under `o`.
void EffectTextures(eng::GameObject& o, std::set<plat::TextureId>& out, std::set<int>& layers) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* r = o.GetComponent<eng::SpriteRenderer>(); r && r->sprite() && r->sortingLayer >= qm::SortLayer::Effect) {
        if (plat::TextureId id = r->sprite()->Texture()) {
            out.insert(id);
            layers.insert(r->sortingLayer);
        }
    }
    for (eng::Transform* c : o.transform().Children()) EffectTextures(c->gameObject(), out, layers);
}

TEST(PopupLayers, AnOpenPopupsShadeIsDrawnAboveEveryEffectLayer) {
    auto owned = std::make_unique<OrderRenderer>(540, 960);
    OrderRenderer* rec = owned.get();
    qmtest::Game g(540, 960, false);
    g.services.SetRenderer(std::move(owned));
    g.SkipTutorial();
    g.Start();
    g.Frames(3);
    auto* gm = qm::GameManager::Registered();
    ASSERT_NE(gm, nullptr);

    // Every kind of effect at once, then the settings popup opens over them.
    std::vector<eng::GameObject*> effects;
    for (const char* name : {"EffectBreak1", "EffectBreak6", "EffectStar", "EffectNewBest", "StarCollect"})
        effects.push_back(g.scene().pool().Spawn(name, {0.3f, 1.2f, 0}));
    qm::Board::Registered()->m_ScoreEffect->Show(120, 3);
    effects.push_back(&qm::Board::Registered()->m_ScoreEffect->gameObject());
    gm->m_Tutorial->m_Hand->SetActive(true);
    effects.push_back(gm->m_Tutorial->m_Hand);
    for (eng::GameObject* hint : gm->m_RotateAnim) {
        hint->SetActive(true);
        effects.push_back(hint);
    }
    g.ui().ShowPopup(qm::PopupName::PopupSetting);
    g.Frames(12);  // the popup is (nearly) open, the effects still fly
    g.scene().Draw(true);

    std::set<plat::TextureId> ids;
    std::set<int> layers;
    for (eng::GameObject* e : effects)
        if (e) EffectTextures(*e, ids, layers);
    EXPECT_EQ(layers, (std::set<int>{qm::SortLayer::Effect, qm::SortLayer::Hand, qm::SortLayer::Flying}));

    // The shade: the popup's black fill at more than half opacity, over the whole screen.
    int shade = -1, lastEffect = -1;
    for (int i = 0; i < static_cast<int>(rec->draws.size()); ++i) {
        const auto& d = rec->draws[static_cast<std::size_t>(i)];
        if (d.id == 0 && d.tint.r == 0 && d.tint.g == 0 && d.tint.b == 0 && d.tint.a > 0.3f && shade < 0) shade = i;
        if (d.id != 0 && ids.count(d.id)) lastEffect = i;
    }
    ASSERT_GE(shade, 0) << "the popup's shade was drawn";
    ASSERT_GE(lastEffect, 0) << "the effects were drawn";
    EXPECT_LT(lastEffect, shade) << "an effect was drawn over the popup's shade";
}

}  // namespace
