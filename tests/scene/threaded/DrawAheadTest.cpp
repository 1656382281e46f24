// The first screen's large pictures drawn ahead on a worker while the scene is built, and the
// effects' pictures after the first frame: the worker hands each sprite the very pixels it would
// have drawn itself at its first use.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/NullServices.h"
#include "platform/Services.h"
#include "scene/GameApp.h"
#include "scene/GameArt.h"

namespace {

// Keeps every bitmap uploaded, by texture id.
class KeepingRenderer : public plat::NullRenderer {
public:
    using plat::NullRenderer::NullRenderer;
    plat::TextureId CreateTexture(const plat::Bitmap& bitmap) override {
        plat::TextureId id = plat::NullRenderer::CreateTexture(bitmap);
        kept[id] = bitmap;
        return id;
    }
    std::map<plat::TextureId, plat::Bitmap> kept;
};

TEST(DrawAhead, TheWorkersPicturesAreTheOnesDrawnAtFirstUse) {
    const float ppu = 96;
    KeepingRenderer here(540, 960), ahead(540, 960);
    qm::GameArt plain = qm::GameArt::Make(here, ppu);
    qm::GameArt early = qm::GameArt::Make(ahead, ppu);
    early.DrawFirstScreenAhead();
    early.DrawFirstScreenAhead();  // a second call changes nothing
    early.DrawEffectsAhead();
    early.DrawEffectsAhead();
    const auto a = plain.Sprites(), b = early.Sprites();
    ASSERT_EQ(a.size(), b.size());
    // Every sprite, the ones drawn ahead among them, taken in the order of the list.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].second) continue;  // made by the interface builder, not here
        const plat::Bitmap& pa = here.kept.at(a[i].second->Texture());
        const plat::Bitmap& pb = ahead.kept.at(b[i].second->Texture());
        ASSERT_EQ(pa.width, pb.width) << a[i].first;
        ASSERT_EQ(pa.height, pb.height) << a[i].first;
        EXPECT_TRUE(pa.pixels == pb.pixels) << a[i].first;
        EXPECT_EQ(pb.width, b[i].second->width) << b[i].first;
    }
}

TEST(DrawAhead, AGameEndedBeforeItsFirstFrameWaitsForTheWorker) {
    for (int round = 0; round < 3; ++round) {
        plat::Services services;
        services.SetRenderer(std::make_unique<KeepingRenderer>(540, 960));
        qm::GameOptions options;
        options.drawAhead = true;
        auto app = std::make_unique<qm::GameApp>(services, options);
        app->Start();
        app.reset();  // nothing was drawn: the worker may still be painting
    }
}

TEST(DrawAhead, ASpriteOutlivingItsStoppedWorkerStillGetsItsPicture) {
    for (int round = 0; round < 5; ++round) {
        KeepingRenderer here(540, 960), ahead(540, 960);
        qm::GameArt plain = qm::GameArt::Make(here, 96);
        std::vector<eng::SpriteRef> kept;
        {
            qm::GameArt early = qm::GameArt::Make(ahead, 96);
            early.DrawEffectsAhead();
            kept = {early.ringWave, early.starFlying, early.digitsGold[9]};
        }  // the art goes: its worker stops, whatever it had not drawn is left to the sprites
        const std::vector<eng::SpriteRef> mine = {plain.ringWave, plain.starFlying, plain.digitsGold[9]};
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(ahead.kept.at(kept[i]->Texture()).pixels == here.kept.at(mine[i]->Texture()).pixels) << i;
    }
}

TEST(DrawAhead, TheFirstFrameShowsTheSamePixels) {
    auto capture = [](bool drawAhead) {
        plat::Services services;
        services.SetRenderer(std::make_unique<KeepingRenderer>(540, 960));
        auto* r = static_cast<KeepingRenderer*>(&services.renderer());
        qm::GameOptions options;
        options.drawAhead = drawAhead;
        qm::GameApp app(services, options);
        app.Start();
        app.Tick(1.0 / 60);
        app.DrawIfNeeded();
        // After the first frame the effects' pictures come from their worker.
        const qm::GameArt& art = *app.context().art;
        for (const eng::SpriteRef& sprite : {art.ringWave, art.burstSquare, art.sparkle, art.starFlying, art.digitsGold[7]})
            sprite->Texture();
        std::vector<std::vector<std::uint8_t>> pictures;
        for (const auto& kv : r->kept) pictures.push_back(kv.second.pixels);
        return pictures;
    };
    const auto plain = capture(false), early = capture(true);
    ASSERT_EQ(plain.size(), early.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_TRUE(plain[i] == early[i]) << "upload " << i;
}

// Once the worker has painted them, the effects' pictures are uploaded one a call (a frame),
// and only they: the rest of the art still waits for its first use.
TEST(DrawAhead, TheEffectsPicturesAreUploadedOneAFrameOnceDrawn) {
    KeepingRenderer renderer(540, 960);
    qm::GameArt art = qm::GameArt::Make(renderer, 96);
    EXPECT_TRUE(art.UploadEffectAhead()) << "nothing handed to a worker, nothing to upload";
    EXPECT_TRUE(art.ringWave->Pending());
    art.DrawEffectsAhead();
    std::size_t uploads = 0;
    while (!art.UploadEffectAhead()) {
        const std::size_t now = renderer.kept.size();
        EXPECT_LE(now, uploads + 1) << "more than one upload in a frame";
        uploads = now;
        std::this_thread::yield();  // the worker may still be painting
    }
    EXPECT_EQ(renderer.kept.size(), uploads);
    // The flying star, spark, burst square, ten gold digits, the ring wave, the meter's frames
    // but the empty one (it is on the first screen), the tutorial's outlines but its first
    // step's (on the first screen too).
    EXPECT_EQ(uploads, 14u + qm::GameArt::kMeterFrames - 1 + 3);
    std::vector<eng::SpriteRef> effects = {art.ringWave, art.starFlying, art.sparkle, art.burstSquare,
                                           art.TutorialFrame(8, 2), art.TutorialFrame(3, 8), art.TutorialFrame(2, 8)};
    effects.insert(effects.end(), art.digitsGold.begin(), art.digitsGold.end());
    effects.insert(effects.end(), art.meter.begin() + 1, art.meter.end());
    for (const eng::SpriteRef& sprite : effects) EXPECT_FALSE(sprite->Pending());
    EXPECT_TRUE(art.background->Pending());
    EXPECT_TRUE(art.meter[0]->Pending());
    EXPECT_TRUE(art.TutorialFrame(8, 1)->Pending());
    EXPECT_TRUE(art.UploadEffectAhead());
}

}  // namespace
