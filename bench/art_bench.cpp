// The start-up art: draws every picture of the play screen (GameArt::Make, then each sprite's
// picture, lazy ones included) and a set of interface and quest pictures at one screen size,
// and prints the time each group took and a checksum of every picture, so a faster drawing
// can be checked to give the same pixels.
//
//   art_bench [--size WxH] [--repeat N] [--sums]
//
// --sums prints one line per picture: its name, size, FNV-1a checksum of its pixels and the time
// its drawing took (marked "first screen" for those drawn as the first screen would).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/Renderer.h"
#include "scene/GameArt.h"
#include "scene/InterfaceArt.h"
#include "scene/QuestArt.h"
#include "scene/SettingIcons.h"

namespace {

std::uint64_t Fnv(const plat::Bitmap& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t v : b.pixels) h = (h ^ v) * 1099511628211ull;
    return h;
}

// A renderer that keeps no pictures, only each upload's size and checksum.
class SumRenderer : public plat::Renderer {
public:
    struct Upload {
        int w = 0, h = 0;
        std::uint64_t sum = 0;
    };
    std::map<plat::TextureId, Upload> uploads;
    bool keepSums = false;

    int OutputWidth() const override { return 0; }
    int OutputHeight() const override { return 0; }
    plat::TextureId CreateTexture(const plat::Bitmap& b) override {
        plat::TextureId id = ++m_Next;
        uploads[id] = {b.width, b.height, keepSums ? Fnv(b) : 0};
        return id;
    }
    void DestroyTexture(plat::TextureId id) override { uploads.erase(id); }
    void BeginFrame(plat::Color) override {}
    void DrawTexture(plat::TextureId, plat::RectF, plat::RectF, float, plat::Color) override {}
    void DrawGeometry(plat::TextureId, const plat::Vertex*, int, const int*, int) override {}
    void Present() override {}
    plat::Bitmap ReadPixels() override { return {}; }
    long PresentCount() const override { return 0; }

private:
    plat::TextureId m_Next = 0;
};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    int w = 540, h = 960, repeat = 1;
    bool sums = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 64 || h < 64) return 2;
        } else if (a == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--sums") {
            sums = true;
        } else {
            std::fprintf(stderr, "usage: art_bench [--size WxH] [--repeat N] [--sums]\n");
            return 2;
        }
    }
    const float ppu = h / 10.f;       // the scene's art pixels per world unit
    const float ui = w / 1080.f;      // the play canvas's scale (1080 wide reference)
    auto px = [&](float v) { return std::max(1, static_cast<int>(std::lround(v * ui))); };

    SumRenderer r;
    r.keepSums = sums;
    double tMake = 0, tFirst = 0, tAll = 0, tUi = 0;
    std::vector<std::string> lines;
    for (int rep = 0; rep < repeat; ++rep) {
        lines.clear();
        double t0 = Now();
        qm::GameArt art = qm::GameArt::Make(r, ppu);
        double t1 = Now();
        // What the first screen shows: background, well, cells, tray panel, blocks, meter, button.
        std::map<const eng::Sprite*, double> firstTimes;
        auto first = [&](const eng::SpriteRef& s) {
            double ts = Now();
            s->Texture();
            firstTimes[s.get()] = Now() - ts;
        };
        for (const auto& s : {art.background, art.boardWell, art.cell, art.trayPanel, art.rotateButton, art.meter[0]}) first(s);
        for (const auto& s : art.blocks) first(s);
        double t2 = Now();
        for (const auto& [name, s] : art.Sprites()) {
            if (!s) continue;
            const bool pending = s->Pending();
            double ts = Now();
            plat::TextureId id = s->Texture();
            ts = Now() - ts;
            const SumRenderer::Upload& u = r.uploads[id];
            if (u.w != s->width || u.h != s->height)
                std::fprintf(stderr, "art_bench: %s is %dx%d, declared %dx%d\n", name.c_str(), u.w, u.h, s->width, s->height);
            char line[160];
            std::snprintf(line, sizeof line, "%s %dx%d %016llx %s", name.c_str(), u.w, u.h, static_cast<unsigned long long>(u.sum),
                          pending ? fmt::format("{:.2f} ms", 1000 * ts).c_str()
                                  : fmt::format("{:.2f} ms first screen", 1000 * firstTimes[s.get()]).c_str());
            lines.push_back(line);
        }
        double t3 = Now();
        // Interface and quest pictures at the sizes the builders use on this screen.
        std::vector<std::pair<std::string, std::function<plat::Bitmap()>>> pictures = {
            {"panelBody", [&] { return qm::iart::PanelBody(px(60)); }},
            {"panelShadow", [&] { return qm::iart::PanelShadow(px(60), px(40)); }},
            {"pill", [&] { return qm::iart::Pill(px(150), qm::iart::color::kMain); }},
            {"toggle", [&] { return qm::iart::Toggle(qm::iart::Icon::Sound, false, px(150), px(6)); }},
            {"iconRetry", [&] { return qm::iart::IconBitmap(qm::iart::Icon::Retry, px(90), px(8), qm::iart::color::kText); }},
            {"star", [&] { return qm::iart::StarBitmap(px(120), qm::iart::color::kStar, true); }},
            {"crown", [&] { return qm::iart::CrownBitmap(px(180)); }},
            {"glow", [&] { return qm::iart::GlowBitmap(px(420), eng::Color{1.f, 0.83f, 0.36f, 0.45f}); }},
            {"spinner", [&] { return qm::iart::Spinner(px(130), px(12)); }},
            {"magic", [&] { return qm::iart::MagicBlock(px(240)); }},
            {"card", [&] { return qm::qart::Card(px(860), px(150), px(26), false); }},
            {"cardDone", [&] { return qm::qart::Card(px(860), px(150), px(26), true); }},
            {"questPill", [&] { return qm::qart::Pill(px(230), px(80), qm::qart::color::kMain, qm::qart::Glyph::Video); }},
            {"badge", [&] { return qm::qart::Badge(px(62), eng::Hex(0x141A33), qm::qart::color::kGold, qm::qart::Glyph::Check); }},
            {"toast", [&] { return qm::qart::ToastCard(px(800), px(200), px(34)); }},
            {"shape", [&] { return qm::qart::ShapePicture("#*#/###/*#*", 5, px(40)); }},
            {"settingIcon", [&] { return qm::SettingIcons::Draw(4, px(150)); }},
            {"frame", [&] { return qm::GameArt::DrawFrame(px(400), px(200), 3, eng::Hex(0xFFE27A)); }},
            {"gearButton", [&] { return qm::GameArt::DrawGearButton(px(110)); }},
        };
        for (const auto& [name, draw] : pictures) {
            double ts = Now();
            plat::Bitmap b = draw();
            ts = Now() - ts;
            char line[160];
            std::snprintf(line, sizeof line, "%s %dx%d %016llx %.2f ms", name.c_str(), b.width, b.height,
                          static_cast<unsigned long long>(sums ? Fnv(b) : 0), 1000 * ts);
            lines.push_back(line);
        }
        double t4 = Now();
        tMake += t1 - t0;
        tFirst += t2 - t1;
        tAll += t3 - t2;
        tUi += t4 - t3;
    }
    if (sums)
        for (const auto& l : lines) std::printf("%s\n", l.c_str());
    const double n = repeat;
    std::printf("art_bench %dx%d: make %.1f ms, first screen %.1f ms, the rest %.1f ms, interface set %.1f ms (mean of %d)\n", w,
                h, 1000 * tMake / n, 1000 * tFirst / n, 1000 * tAll / n, 1000 * tUi / n, repeat);
    return 0;
}
