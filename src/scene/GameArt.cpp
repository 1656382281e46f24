#include "scene/GameArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "scene/ArtCache.h"
#include "scene/Paint.h"

namespace qm {

namespace {

using Brush = Paint::Brush;
using eng::Color;
using eng::Hex;
using eng::Vec2;

constexpr float kPi = 3.14159265358979f;

// Runs `paint` on a painter per band of rows of `b`, the bands on threads of their own where
// there are threads: every operation gives each row's pixels from that row alone, so the
// bands together give the picture one painter gives. For the screen-sized pictures.
void PaintInBands(plat::Bitmap& b, const std::function<void(Paint&)>& paint) {
    auto band = [&](int y0, int y1) {
        Paint p(b);
        p.SetRows(y0, y1);
        paint(p);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    band(0, b.height);
#else
    const int n = b.height < 256 ? 1 : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::thread> workers;
    for (int i = 1; i < n; ++i) {
        const int y0 = b.height * i / n, y1 = b.height * (i + 1) / n;
        try {
            workers.emplace_back(band, y0, y1);
        } catch (const std::system_error&) {
            band(y0, y1);  // no thread to be had: this one draws the band
        }
    }
    band(0, b.height / n);
    for (auto& t : workers) t.join();
#endif
}

int Px(float units, float ppu) { return std::max(4, static_cast<int>(std::ceil(units * ppu))); }

// Points along an ellipse arc; angles in degrees clockwise from straight up (screen y down).
std::vector<Vec2> ArcPoints(Vec2 c, float rx, float ry, float a0, float a1, int steps = 16) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        float a = (a0 + (a1 - a0) * i / steps) * kPi / 180.f;
        pts.push_back({c.x + rx * std::sin(a), c.y - ry * std::cos(a)});
    }
    return pts;
}

void Append(std::vector<Vec2>& to, const std::vector<Vec2>& from) { to.insert(to.end(), from.begin(), from.end()); }

// The strokes of a digit in a unit box (u right 0..1, v down 0..1).
std::vector<std::vector<Vec2>> DigitStrokes(int d) {
    std::vector<std::vector<Vec2>> s;
    switch (d) {
        case 0: s.push_back(ArcPoints({0.5f, 0.5f}, 0.5f, 0.5f, 0, 360, 24)); break;
        case 1:
            s.push_back({{0.18f, 0.22f}, {0.58f, 0.0f}, {0.58f, 1.0f}});
            break;
        case 2: {
            std::vector<Vec2> p = ArcPoints({0.5f, 0.29f}, 0.48f, 0.29f, -72, 118);
            p.push_back({0.0f, 1.0f});
            p.push_back({1.0f, 1.0f});
            s.push_back(p);
            break;
        }
        case 3: {
            std::vector<Vec2> p = ArcPoints({0.5f, 0.26f}, 0.44f, 0.26f, -62, 180);
            Append(p, ArcPoints({0.5f, 0.74f}, 0.5f, 0.26f, 0, 242));
            s.push_back(p);
            break;
        }
        case 4: s.push_back({{0.72f, 1.0f}, {0.72f, 0.0f}, {0.0f, 0.68f}, {1.0f, 0.68f}}); break;
        case 5: {
            std::vector<Vec2> p{{0.92f, 0.0f}, {0.14f, 0.0f}, {0.07f, 0.47f}};
            Append(p, ArcPoints({0.5f, 0.68f}, 0.5f, 0.32f, -55, 238));
            s.push_back(p);
            break;
        }
        case 6:
        case 9: {
            std::vector<Vec2> hook = ArcPoints({0.52f, 0.66f}, 0.52f, 0.66f, 32, -90);
            std::vector<Vec2> loop = ArcPoints({0.5f, 0.68f}, 0.5f, 0.32f, 0, 360, 24);
            if (d == 9) {
                for (auto& p : hook) p = {1 - p.x, 1 - p.y};
                for (auto& p : loop) p = {1 - p.x, 1 - p.y};
            }
            s.push_back(hook);
            s.push_back(loop);
            break;
        }
        case 7: s.push_back({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.36f, 1.0f}}); break;
        case 8:
            s.push_back(ArcPoints({0.5f, 0.25f}, 0.42f, 0.25f, 0, 360, 22));
            s.push_back(ArcPoints({0.5f, 0.72f}, 0.5f, 0.28f, 0, 360, 22));
            break;
        default: break;
    }
    return s;
}

// The glossy block look on an existing painter: shade, body, highlight, light edge.
void PaintBlockBody(Paint& p, plat::RectF r, float radius, Color base, float unit) {
    Color shade = Paint::Darken(base, 0.30f);
    Color top = Paint::Lighten(base, 0.10f);
    Color bottom = Paint::Darken(base, 0.06f);
    float sh = std::max(1.f, 2.f * unit);  // the 2 px bottom-right shade at 540 × 960
    p.FillRoundRect(r, radius, Brush::Solid(shade));
    plat::RectF body{r.x, r.y, r.w - sh, r.h - sh};
    p.FillRoundRect(body, radius, Brush::Linear({0, r.y}, top, {0, r.y + r.h}, bottom));
    // Top-left highlight: base mixed 35 % with white, fading out by the centre.
    Color hl = Paint::Lighten(base, 0.35f);
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    p.FillRoundRect(body, radius, Brush::Linear({r.x, r.y}, Paint::WithAlpha(hl, 0.95f), c, Paint::WithAlpha(hl, 0.f)));
    // A soft gloss spot near the top-left corner.
    p.Glow({r.x + r.w * 0.3f, r.y + r.h * 0.26f}, r.w * 0.22f, Paint::WithAlpha(Hex(0xFFFFFF), 0.28f));
    // Thin light edge.
    p.StrokeRoundRect(r, radius, std::max(1.f, 1.2f * unit), Brush::Solid(Paint::WithAlpha(Paint::Lighten(base, 0.55f), 0.55f)));
}

plat::RectF BlockRect(int px) {
    float g = px * 0.03f;  // half of the 6 % gap on each side
    return {g, g, px - 2 * g, px - 2 * g};
}

void PaintSpark(Paint& p, Vec2 c, float r, Color col) {
    p.Glow(c, r * 1.6f, Paint::WithAlpha(col, 0.45f));
    p.FillStar(c, r, r * 0.22f, 4, 0, Brush::Solid(col), r * 0.04f);
}

// Two curved arrows chasing each other round a circle: the "turn" icon.
void PaintTurnArrows(Paint& p, Vec2 c, float r, float w, Color col) {
    for (int k = 0; k < 2; ++k) {
        float a0 = 20.f + 180.f * k, a1 = a0 + 120.f;
        p.StrokeArc(c, r, w, a0, a1 - a0, Brush::Solid(col));
        float a = a1 * kPi / 180.f;
        Vec2 tip{c.x + r * std::sin(a), c.y - r * std::cos(a)};
        Vec2 tangent{std::cos(a), std::sin(a)};   // clockwise direction on screen
        Vec2 normal{std::sin(a), -std::cos(a)};   // outward
        float hs = w * 1.7f;
        std::vector<Vec2> head{tip + tangent * (hs * 1.1f), tip + normal * hs - tangent * (hs * 0.2f),
                               tip - normal * hs - tangent * (hs * 0.2f)};
        p.FillPolygon(head, Brush::Solid(col), w * 0.15f);
    }
}

// The tutorial outline round `cols` × `rows` cells, a little outside them, in whole pixels.
std::pair<int, int> TutorialFramePixels(int cols, int rows, float ppu) {
    return {static_cast<int>(std::ceil((cols * GameArt::kCell + 0.16f) * ppu)),
            static_cast<int>(std::ceil((rows * GameArt::kCell + 0.16f) * ppu))};
}

}  // namespace

// One picture the worker may draw: once asked for, its sprite's first use waits for the worker's
// bitmap; never asked for, the sprite draws it itself.
struct GameArt::AheadPicture {
    std::function<plat::Bitmap()> draw;
    std::weak_ptr<eng::Sprite> sprite;  // the sprite whose first use takes it
    std::mutex m;
    std::condition_variable cv;
    bool asked = false, done = false;
    plat::Bitmap bitmap;

    // True once the worker has made it.
    bool Done() {
        std::lock_guard<std::mutex> lock(m);
        return done;
    }

    // The picture, for the sprite's first use.
    plat::Bitmap Take() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return done || !asked; });
        if (!done) {  // never asked for, or let go by a worker that was stopped
            lock.unlock();
            return draw();
        }
        return std::move(bitmap);
    }
    // On a stopped worker: the sprite will draw it itself.
    void LetGo() {
        std::lock_guard<std::mutex> lock(m);
        asked = false;
        cv.notify_all();
    }
    // On the worker.
    void Make() {
        plat::Bitmap b = draw();
        std::lock_guard<std::mutex> lock(m);
        bitmap = std::move(b);
        done = true;
        cv.notify_all();
    }
};

// Stopped when the last copy of the art goes (the app may end right after its first frame):
// pictures not drawn by then are left to their sprites.
struct GameArt::AheadWorker {
    std::vector<std::thread> threads;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    ~AheadWorker() {
        stop->store(true);
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
};

void GameArt::StartWorker(const std::vector<std::shared_ptr<AheadPicture>>& pictures,
                          std::shared_ptr<AheadWorker>& slot, int threads) {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
    if (slot || pictures.empty()) return;
    for (const auto& pic : pictures) {
        std::lock_guard<std::mutex> lock(pic->m);
        pic->asked = true;
    }
    auto worker = std::make_shared<AheadWorker>();
    // Each thread takes the next picture of the list, so they come out about in its order.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    auto work = [pictures, next, stop = worker->stop] {
        for (std::size_t i; (i = next->fetch_add(1)) < pictures.size();) {
            if (stop->load()) {
                pictures[i]->LetGo();
            } else {
                pictures[i]->Make();
            }
        }
    };
    const int n = std::max(1, std::min(threads, static_cast<int>(pictures.size())));
    for (int i = 0; i < n; ++i) {
        try {
            worker->threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (worker->threads.empty()) {
        for (const auto& pic : pictures) {  // no thread to be had: each sprite draws its own
            std::lock_guard<std::mutex> lock(pic->m);
            pic->asked = false;
        }
        return;
    }
    slot = std::move(worker);
#else
    (void)pictures;
    (void)slot;
    (void)threads;
#endif
}

void GameArt::DrawFirstScreenAhead() {
    StartWorker(m_Ahead, m_Worker, 1);
    // The twenty-odd small pictures on a few threads: one alone took longer than the rest of
    // the start.
    const unsigned cores = std::thread::hardware_concurrency();
    StartWorker(m_AheadSmall, m_SmallWorker, cores > 2 ? static_cast<int>(std::min(3u, cores - 1)) : 1);
}

void GameArt::DrawEffectsAhead() { StartWorker(m_Effects, m_EffectsWorker, 1); }

bool GameArt::UploadEffectAhead() {
    if (!m_EffectsWorker) return true;
    for (const auto& pic : m_Effects) {
        const eng::SpriteRef sprite = pic->sprite.lock();
        if (!sprite || !sprite->Pending()) continue;
        if (!pic->Done()) return false;  // still painting: the next frame looks again
        sprite->Texture();
        return false;
    }
    return true;
}

Color GameArt::BlockColor(int c) {
    static const unsigned kBase[9] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2,
                                      0xD55E00, 0xCC79A7, 0xC0F0B0, 0xF00050};
    if (c < 1 || c > 9) return Hex(0xFFFFFF);
    return Hex(kBase[c - 1]);
}

plat::Bitmap GameArt::DrawBlock(int px, Color base) {
    plat::Bitmap b(px, px);
    Paint p(b);
    PaintBlockBody(p, BlockRect(px), px * 0.18f, base, px / 58.f);
    return b;
}

void GameArt::PaintGlyph(Paint& p, int c, Vec2 m, float r) {
    // A small dark disc in the block's corner carries the colour's own shape in white, so it reads
    // on light and dark colours alike.
    p.FillCircle(m, r * 1.55f, Brush::Solid(Hex(0x10142A, 0.55f)));
    float w = r * 0.42f;
    Brush ink = Brush::Solid(Hex(0xFFFFFF, 0.95f));
    switch (c) {
        case 1: p.FillCircle(m, r * 0.85f, ink); break;
        case 2: p.FillPolygon({{m.x, m.y - r * 1.0f}, {m.x + r * 0.95f, m.y + r * 0.7f}, {m.x - r * 0.95f, m.y + r * 0.7f}}, ink, w * 0.15f); break;
        case 3: p.FillRoundRect({m.x - r * 0.75f, m.y - r * 0.75f, r * 1.5f, r * 1.5f}, w * 0.3f, ink); break;
        case 4: p.FillPolygon({{m.x, m.y - r * 1.05f}, {m.x + r * 0.9f, m.y}, {m.x, m.y + r * 1.05f}, {m.x - r * 0.9f, m.y}}, ink, w * 0.1f); break;
        case 5:
            p.StrokeLine({m.x - r * 0.9f, m.y}, {m.x + r * 0.9f, m.y}, w, ink);
            p.StrokeLine({m.x, m.y - r * 0.9f}, {m.x, m.y + r * 0.9f}, w, ink);
            break;
        case 6:
            p.StrokeLine({m.x - r * 0.7f, m.y - r * 0.7f}, {m.x + r * 0.7f, m.y + r * 0.7f}, w, ink);
            p.StrokeLine({m.x + r * 0.7f, m.y - r * 0.7f}, {m.x - r * 0.7f, m.y + r * 0.7f}, w, ink);
            break;
        case 7:
            p.StrokeCircle(m, r * 0.8f, w * 0.6f, ink);
            p.Fill({m.x - r, m.y - r, r * 2, r * 2}, [&](float x, float y) { return std::max(Paint::SdCircle(x, y, m, r * 0.8f), m.x - x); }, ink);
            break;
        case 8: p.FillRoundRect({m.x - r * 1.0f, m.y - r * 0.34f, r * 2.0f, r * 0.68f}, r * 0.3f, ink); break;
        case 9: p.StrokeCircle(m, r * 0.72f, w * 0.75f, ink); break;
        default: break;
    }
}

plat::Bitmap GameArt::DrawCell(int px) {
    plat::Bitmap b(px, px);
    Paint p(b);
    plat::RectF r = BlockRect(px);
    float radius = px * 0.18f;
    p.FillRoundRect(r, radius, Brush::Linear({0, r.y}, Hex(0x242E52), {0, r.y + r.h}, Hex(0x202947)));
    // 1 px inner highlight along the top and left.
    float u = std::max(1.f, px / 58.f);
    p.StrokeRoundRect(r, radius, u, Brush::Linear({r.x, r.y}, Hex(0x2C3761), {r.x + r.w, r.y + r.h}, Hex(0x2C3761, 0.35f)));
    return b;
}

plat::Bitmap GameArt::DrawStarMarker(int px) {
    plat::Bitmap b(px, px);
    Paint p(b);
    Vec2 c{px * 0.5f, px * 0.52f};
    float outer = px * 0.94f * 0.55f * 0.5f;  // 55 % of the block
    p.Glow(c, outer * 1.75f, Hex(0xFFF4C2, 0.55f));
    p.FillStar({c.x, c.y + px * 0.02f}, outer, outer * 0.46f, 5, 0, Brush::Solid(Hex(0x000000, 0.22f)), outer * 0.12f);
    p.FillStar(c, outer, outer * 0.46f, 5, 0, Brush::Linear({0, c.y - outer}, Hex(0xFFFBE6), {0, c.y + outer}, Hex(0xFFE58A)),
               outer * 0.12f);
    return b;
}

plat::Bitmap GameArt::DrawMagicBlock(int px, float glow) {
    plat::Bitmap b(px, px);
    Paint p(b);
    Color base = Paint::Lighten(Hex(0x5B2A86), glow * 0.18f);
    PaintBlockBody(p, BlockRect(px), px * 0.18f, base, px / 58.f);
    Vec2 c{px * 0.5f, px * 0.5f};
    p.Glow(c, px * (0.42f + 0.08f * glow), Hex(0xD8B8FF, 0.35f + 0.25f * glow));
    PaintSpark(p, c, px * (0.28f + 0.04f * glow), Hex(0xFFFFFF));
    p.FillCircle({px * 0.27f, px * 0.70f}, px * 0.035f, Brush::Solid(Hex(0xFFFFFF, 0.85f)));
    p.FillCircle({px * 0.74f, px * 0.30f}, px * 0.028f, Brush::Solid(Hex(0xFFFFFF, 0.75f)));
    return b;
}

namespace {

// The gradient and its two wide glows: glows centred across the picture over a gradient running
// down it make every row its own mirror image; then each band paints its rows' left half (with
// the middle column) and mirrors it, in place.
plat::Bitmap BackgroundLayers(int w, int h, float gx, float gy, float gr) {
    plat::Bitmap b(w, h);
    const bool mirrored = gx * 2 == static_cast<float>(w);
    const int half = (w + 1) / 2;
    PaintInBands(b, [&](Paint& p) {
        if (mirrored) p.SetColumns(0, half);
        p.Clear(Hex(0x0F1426));
        p.FillAll(Brush::Linear({0, 0}, Hex(0x1B2340), {0, static_cast<float>(h)}, Hex(0x0F1426)));
        p.Glow({gx, gy}, gr, Hex(0x2A3768, 0.25f * 1.6f));
        p.Glow({gx, gy}, gr * 0.55f, Hex(0x2A3768, 0.18f));
        if (!mirrored) return;
        for (int y = p.FirstRow(); y < p.EndRow(); ++y) {
            std::uint8_t* d = b.At(0, y);
            for (int x = half; x < w; ++x) std::memcpy(d + 4 * x, d + 4 * (w - 1 - x), 4);
        }
    });
    return b;
}

// `half` brought to w × h (twice its size, give or take a pixel) by linear filtering: each pixel's
// centre falls a quarter of a source pixel from the nearest source centre, so it takes 3/4 of that
// one and 1/4 of the next one over (the edge pixel itself at the edges), down and then across.
// Two channels at a time share a 32-bit word in 16-bit lanes (sums stay below 16 × 256).
plat::Bitmap Doubled(const plat::Bitmap& half, int w, int h) {
    const int hw = half.width, hh = half.height;
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    plat::Bitmap out(w, h);
    std::vector<std::uint32_t> even(static_cast<std::size_t>(hw)), odd(static_cast<std::size_t>(hw));  // channels 0, 2 and 1, 3
    for (int y = 0; y < h; ++y) {
        const int k = std::min(y / 2, hh - 1);
        const int n = y % 2 == 0 ? std::max(k - 1, 0) : std::min(k + 1, hh - 1);
        const std::uint8_t* r3 = half.At(0, k);
        const std::uint8_t* r1 = half.At(0, n);
        for (int i = 0; i < hw; ++i) {
            std::uint32_t p3, p1;
            std::memcpy(&p3, r3 + 4 * i, 4);
            std::memcpy(&p1, r1 + 4 * i, 4);
            even[static_cast<std::size_t>(i)] = 3 * (p3 & kLanes) + (p1 & kLanes);
            odd[static_cast<std::size_t>(i)] = 3 * ((p3 >> 8) & kLanes) + ((p1 >> 8) & kLanes);
        }
        // Source pixel i gives output pixels 2i (with its left neighbour) and 2i + 1 (with its right one).
        std::uint8_t* d = out.At(0, y);
        auto put = [](std::uint8_t* o, std::uint32_t e, std::uint32_t od) {
            const std::uint32_t px = (((e + 0x00080008u) >> 4) & kLanes) | ((((od + 0x00080008u) >> 4) & kLanes) << 8);
            std::memcpy(o, &px, 4);
        };
        for (int i = 0; i < hw; ++i) {
            const std::size_t c = static_cast<std::size_t>(i), l = i > 0 ? c - 1 : c, r = i + 1 < hw ? c + 1 : c;
            put(d + 8 * c, 3 * even[c] + even[l], 3 * odd[c] + odd[l]);
            if (2 * i + 1 < w) put(d + 8 * c + 4, 3 * even[c] + even[r], 3 * odd[c] + odd[r]);
        }
    }
    return out;
}

}  // namespace

plat::Bitmap GameArt::DrawBackground(int w, int h, float gx, float gy, float gr, bool halved) {
    // A glow centred across an odd width stays centred across the half (half a pixel over):
    // the half is then painted as a mirror image too.
    const int hw = (w + 1) / 2;
    const float hgx = gx * 2 == static_cast<float>(w) ? hw * 0.5f : gx * 0.5f;
    plat::Bitmap b = halved ? Doubled(BackgroundLayers(hw, (h + 1) / 2, hgx, gy * 0.5f, gr * 0.5f), w, h)
                         : BackgroundLayers(w, h, gx, gy, gr);
    Paint p(b);
    // A few faint specks for depth.
    const float specks[][3] = {{0.12f, 0.08f, 1.2f}, {0.86f, 0.14f, 1.0f}, {0.07f, 0.55f, 0.9f}, {0.93f, 0.48f, 1.1f},
                               {0.18f, 0.93f, 1.0f}, {0.82f, 0.9f, 1.3f},  {0.5f, 0.04f, 0.8f},  {0.64f, 0.97f, 0.8f}};
    float u = h / 960.f;
    for (const auto& s : specks) p.Glow({s[0] * w, s[1] * h}, 6.f * s[2] * u, Hex(0xA9B3D6, 0.18f));
    return b;
}

int GameArt::DigitWidth(int height) {
    float stroke = height * 0.15f, line = height * 0.05f;
    float pad = stroke * 0.5f + line + 1;
    float boxH = height - 2 * pad, boxW = boxH * 0.56f;
    return static_cast<int>(std::ceil(boxW + 2 * pad));
}

plat::Bitmap GameArt::DrawDigit(int height, int digit, Color fill, Color outline) {
    float stroke = height * 0.15f, line = height * 0.05f;
    float pad = stroke * 0.5f + line + 1;
    float boxH = height - 2 * pad, boxW = boxH * 0.56f;
    plat::Bitmap b(DigitWidth(height), height);
    Paint p(b);
    auto strokes = DigitStrokes(digit);
    for (auto& s : strokes)
        for (auto& pt : s) pt = {pad + pt.x * boxW, pad + pt.y * boxH};
    for (const auto& s : strokes) p.StrokePolyline(s, stroke + 2 * line, Brush::Solid(outline));
    for (const auto& s : strokes)
        p.StrokePolyline(s, stroke, Brush::Linear({0, pad}, Paint::Lighten(fill, 0.2f), {0, height - pad}, fill));
    return b;
}

plat::Bitmap GameArt::DrawMeter(int px, float fill) { return DrawMeterOver(plat::Bitmap(), px, fill); }

plat::Bitmap GameArt::DrawMeterOver(const plat::Bitmap& track, int px, float fill) {
    Vec2 c{px * 0.5f, px * 0.5f};
    float r = px * 0.42f, w = px * 0.085f;
    const float gap = 9.f;
    plat::Bitmap b = track.width == px && track.height == px ? track : plat::Bitmap(px, px);
    Paint p(b);
    if (track.width != px || track.height != px)
        for (int i = 0; i < 6; ++i) {
            float a0 = i * 60.f + gap * 0.5f, a1 = (i + 1) * 60.f - gap * 0.5f;
            p.StrokeArc(c, r, w, a0, a1 - a0, Brush::Solid(Hex(0x2C3761)));
        }
    float filled = eng::Clamp(fill, 0, 1) * 360.f;
    for (int i = 0; i < 6; ++i) {
        float a0 = i * 60.f + gap * 0.5f, a1 = (i + 1) * 60.f - gap * 0.5f;
        float e = std::min(a1, filled);
        if (e > a0) {
            p.StrokeArc(c, r, w * 1.9f, a0, e - a0, Brush::Solid(Hex(0xFFD46B, 0.18f)));
            p.StrokeArc(c, r, w, a0, e - a0, Brush::Linear({0, c.y - r}, Hex(0xFFE9A3), {0, c.y + r}, Hex(0xFFB547)));
        }
    }
    return b;
}

plat::Bitmap GameArt::DrawHand(int px) {
    plat::Bitmap b(px, px);
    Paint p(b);
    // A pointing hand: the index finger up on the left of a fist whose three folded fingers sit
    // in a row to its right, the thumb folded across the front. Fingertip at (34, 6).
    float u = px / 100.f;
    Color skin = Hex(0xFFFFFF), shade = Hex(0xD9DEF0), rim = Hex(0x1B2340, 0.92f);
    struct Part {
        plat::RectF r;
        float radius;
    };
    const Part parts[] = {
        {{25 * u, 6 * u, 18 * u, 56 * u}, 9 * u},    // index finger
        {{24 * u, 44 * u, 58 * u, 46 * u}, 15 * u},  // fist
        {{43 * u, 40 * u, 14 * u, 22 * u}, 7 * u},   // folded fingers
        {{56 * u, 42 * u, 13 * u, 21 * u}, 6.5f * u},
        {{68 * u, 46 * u, 13 * u, 19 * u}, 6.5f * u},
    };
    p.SoftRoundRect({27 * u, 16 * u, 54 * u, 76 * u}, 14 * u, 6 * u, Hex(0x000000, 0.2f));
    const float e = 3 * u;
    for (const auto& part : parts)
        p.FillRoundRect({part.r.x - e, part.r.y - e, part.r.w + 2 * e, part.r.h + 2 * e}, part.radius + e, Brush::Solid(rim));
    p.StrokeLine({30 * u, 74 * u}, {56 * u, 70 * u}, 14 * u + 2 * e, Brush::Solid(rim));
    for (const auto& part : parts)
        p.FillRoundRect(part.r, part.radius, Brush::Linear({0, part.r.y}, skin, {0, part.r.y + part.r.h}, shade));
    // Thumb across the fist, and the lines between the folded fingers.
    p.StrokeLine({30 * u, 74 * u}, {56 * u, 70 * u}, 14 * u, Brush::Linear({0, 66 * u}, skin, {0, 80 * u}, shade));
    p.StrokeLine({56.5f * u, 50 * u}, {56.5f * u, 60 * u}, 1.6f * u, Brush::Solid(Hex(0xA9B3D6)));
    p.StrokeLine({68.5f * u, 52 * u}, {68.5f * u, 61 * u}, 1.6f * u, Brush::Solid(Hex(0xA9B3D6)));
    return b;
}

plat::Bitmap GameArt::DrawGearButton(int px) {
    plat::Bitmap b(px, px);
    Paint p(b);
    Vec2 c{px * 0.5f, px * 0.5f};
    float r = px * 0.46f;
    p.FillCircle(c, r, Brush::Linear({0, c.y - r}, Hex(0x46538C), {0, c.y + r}, Hex(0x2F3A66)));
    p.StrokeCircle(c, r - px * 0.015f, px * 0.03f, Brush::Solid(Hex(0x6A78B5, 0.6f)));
    // Two pause bars.
    float w = px * 0.1f, h = px * 0.34f;
    p.FillRoundRect({c.x - w * 1.6f, c.y - h / 2, w, h}, w * 0.45f, Brush::Solid(Hex(0xFFFFFF)));
    p.FillRoundRect({c.x + w * 0.6f, c.y - h / 2, w, h}, w * 0.45f, Brush::Solid(Hex(0xFFFFFF)));
    return b;
}

plat::Bitmap GameArt::DrawCrown(int px) {
    plat::Bitmap b(px, px);
    Paint p(b);
    float u = px / 100.f;
    std::vector<Vec2> crown{{12 * u, 78 * u}, {8 * u, 30 * u}, {32 * u, 52 * u}, {50 * u, 18 * u},
                            {68 * u, 52 * u}, {92 * u, 30 * u}, {88 * u, 78 * u}};
    p.FillPolygon(crown, Brush::Linear({0, 18 * u}, Hex(0xFFE38A), {0, 80 * u}, Hex(0xF0A92A)), 3 * u);
    p.FillRoundRect({12 * u, 80 * u, 76 * u, 10 * u}, 4 * u, Brush::Solid(Hex(0xF0A92A)));
    p.FillCircle({50 * u, 60 * u}, 7 * u, Brush::Solid(Hex(0xE0565B)));
    return b;
}

plat::Bitmap GameArt::DrawFrame(int w, int h, float t, Color c) {
    plat::Bitmap b(w, h);
    Paint p(b);
    plat::RectF r{t, t, w - 2 * t, h - 2 * t};
    p.StrokeRoundRect(r, t * 3.f, t * 2.4f, Brush::Solid(Paint::WithAlpha(c, c.a * 0.25f)));
    p.StrokeRoundRect({r.x + t * 0.7f, r.y + t * 0.7f, r.w - t * 1.4f, r.h - t * 1.4f}, t * 2.5f, t, Brush::Solid(c));
    return b;
}

GameArt GameArt::Make(plat::Renderer& renderer, float ppu, std::shared_ptr<ArtCache> cache) {
    // Every picture is drawn at its first use (a sprite knows its size at once): the first frame
    // pays only for what it shows, and a picture never shown is never drawn.
    GameArt a;
    a.ppu = ppu;
    // A cell's picture has the whole pixels the screen gives a cell (its width in pixels cut to
    // whole ones, as the software screen places a sprite), so cells are copied texel for texel
    // instead of shrunk by a pixel row and column, 64 times a frame.
    const int cellPx = std::max(4, static_cast<int>(std::floor(kCell * ppu)));
    const float cellPpu = cellPx / kCell;  // so each cell sprite is exactly one cell wide
    auto lazy = [&renderer](int w, int h, float spritePpu, std::function<plat::Bitmap()> draw) {
        return eng::Sprite::CreateLazy(renderer, w, h, spritePpu, std::move(draw));
    };
    auto cellSprite = [&](std::function<plat::Bitmap()> draw) { return lazy(cellPx, cellPx, cellPpu, std::move(draw)); };
    // A sprite whose picture a worker may draw: one of `list`'s.
    auto onWorker = [&](std::vector<std::shared_ptr<AheadPicture>>& list) {
        return [&lazy, &list](int w, int h, float spritePpu, std::function<plat::Bitmap()> draw) {
            auto pic = std::make_shared<AheadPicture>();
            pic->draw = std::move(draw);
            list.push_back(pic);
            eng::SpriteRef sprite = lazy(w, h, spritePpu, [pic] { return pic->Take(); });
            pic->sprite = sprite;
            return sprite;
        };
    };
    auto ahead = onWorker(a.m_Ahead);     // drawn by DrawFirstScreenAhead
    auto aheadSmall = onWorker(a.m_AheadSmall);  // beside it, on workers of their own
    auto effect = onWorker(a.m_Effects);  // drawn by DrawEffectsAhead
    auto cellAhead = [&](std::function<plat::Bitmap()> draw) { return aheadSmall(cellPx, cellPx, cellPpu, std::move(draw)); };
    // A big picture the cache may keep between starts.
    auto kept = [cache](std::string name, int w, int h, std::function<plat::Bitmap()> draw) -> std::function<plat::Bitmap()> {
        if (!cache) return draw;
        return [cache, name = std::move(name), w, h, draw = std::move(draw)] { return cache->Get(name, w, h, draw); };
    };
    // A first-screen cell picture, kept between starts as the big ones are.
    auto cellKept = [&](std::string name, std::function<plat::Bitmap()> draw) {
        return cellAhead(kept(std::move(name), cellPx, cellPx, std::move(draw)));
    };

    // Background: the 16:9 view (5.625 × 10 units), drawn at its authored scale.
    {
        // Drawn at the screen's own resolution: a picture the size of the screen is then copied
        // pixel for pixel every frame, far cheaper for a software renderer than stretching one.
        int w = Px(10.f * 9.f / 16.f, ppu), h = Px(10.f, ppu);
        // Board centre sits at y = 0.95 above the view's middle.
        a.background = ahead(w, h, ppu * kBackgroundScale, kept("background", w, h, [=] {
                                 return DrawBackground(w, h, w * 0.5f, h * 0.5f - 0.95f * ppu, 3.6f * ppu, h >= kHalfPaintedBackground);
                             }));
    }
    // Tray panel: a quiet rounded band under the slots.
    {
        int w = Px(5.3f, ppu), h = Px(1.7f, ppu);
        a.trayPanel = ahead(w, h, ppu, kept("trayPanel", w, h, [=] {
            plat::Bitmap b(w, h);
            Paint p(b);
            float radius = 0.3f * ppu, m = 1;
            plat::RectF r{m, m, w - 2 * m, h - 2 * m};
            p.FillRoundRect(r, radius, Brush::Linear({0, 0}, Hex(0x161D38, 0.55f), {0, static_cast<float>(h)}, Hex(0x121830, 0.35f)));
            p.StrokeRoundRect(r, radius, std::max(1.f, ppu / 96.f), Brush::Linear({0, 0}, Hex(0x2C3761, 0.55f), {0, static_cast<float>(h)}, Hex(0x2C3761, 0.0f)));
            return b;
        }));
    }
    // Board well: 8 cells and a margin, with a soft shadow.
    {
        float units = 8 * kCell + 0.3f;
        int shadow = Px(0.18f, ppu);
        int s = Px(units, ppu) + 2 * shadow;
        a.boardWell = aheadSmall(s, s, ppu, kept("boardWell", s, s, [=] {  // beside the background, not after it
            plat::Bitmap b(s, s);
            PaintInBands(b, [&](Paint& p) {
                float m = static_cast<float>(shadow);
                plat::RectF r{m, m, s - 2 * m, s - 2 * m};
                float radius = 0.22f * ppu;
                p.SoftRoundRect({r.x, r.y + 0.05f * ppu, r.w, r.h}, radius, 0.14f * ppu, Hex(0x05070F, 0.65f));
                p.FillRoundRect(r, radius, Brush::Linear({0, r.y}, Hex(0x161D38), {0, r.y + r.h}, Hex(0x121830)));
                p.StrokeRoundRect(r, radius, std::max(1.f, ppu / 96.f * 1.5f),
                                  Brush::Linear({0, r.y}, Hex(0x2C3761, 0.9f), {0, r.y + r.h}, Hex(0x1B2340, 0.6f)));
            });
            return b;
        }));
    }
    a.cell = cellKept("cell", [=] { return DrawCell(cellPx); });
    for (int c = 1; c <= 9; ++c)
        a.blocks.push_back(cellKept("block" + std::to_string(c), [=] { return DrawBlock(cellPx, BlockColor(c)); }));
    a.blockLose = cellSprite([=] { return DrawBlock(cellPx, Hex(0x5B6178)); });
    a.blockMagic = cellSprite([=] { return DrawMagicBlock(cellPx, 0); });
    a.blockMagicBright = cellSprite([=] { return DrawMagicBlock(cellPx, 1); });
    a.starMarker = cellKept("starMarker", [=] { return DrawStarMarker(cellPx); });

    // Flying star: a little larger than the marker, brighter glow.
    {
        int s = Px(0.62f, ppu);
        a.starFlying = effect(s, s, ppu, [=] {
            plat::Bitmap b(s, s);
            Paint p(b);
            Vec2 c{s * 0.5f, s * 0.5f};
            float outer = s * 0.26f;
            p.Glow(c, s * 0.5f, Hex(0xFFE9A3, 0.55f));
            p.FillStar(c, outer, outer * 0.46f, 5, 0, Brush::Linear({0, c.y - outer}, Hex(0xFFFDF0), {0, c.y + outer}, Hex(0xFFD46B)),
                       outer * 0.12f);
            return b;
        });
    }
    {
        int s = Px(0.3f, ppu);
        a.sparkle = effect(s, s, ppu, [=] {
            plat::Bitmap b(s, s);
            Paint p(b);
            PaintSpark(p, {s * 0.5f, s * 0.5f}, s * 0.36f, Hex(0xFFFFFF));
            return b;
        });
    }
    {
        int s = Px(0.14f, ppu);
        a.burstSquare = effect(s, s, ppu, [=] {
            plat::Bitmap b(s, s);
            Paint p(b);
            p.FillRoundRect({0.5f, 0.5f, s - 1.f, s - 1.f}, s * 0.25f, Brush::Solid(Hex(0xFFFFFF)));
            return b;
        });
    }
    // Suggestion frame edges: a 3 px #FFE27A line with a soft glow, a cell long plus its caps.
    {
        float t = std::max(3.f, 3.f * ppu / 96.f);
        int len = cellPx + static_cast<int>(std::ceil(t * 2)), thick = static_cast<int>(std::ceil(t * 4));
        float mid = thick * 0.5f;
        a.suggestEdgeH = lazy(len, thick, cellPpu, [=] {
            plat::Bitmap h(len, thick);
            Paint ph(h);
            ph.StrokeLine({t, mid}, {len - t, mid}, t * 2.6f, Brush::Solid(Hex(0xFFE27A, 0.22f)));
            ph.StrokeLine({t, mid}, {len - t, mid}, t, Brush::Solid(Hex(0xFFE27A)));
            return h;
        });
        a.suggestEdgeV = lazy(thick, len, cellPpu, [=] {
            plat::Bitmap v(thick, len);
            Paint pv(v);
            pv.StrokeLine({mid, t}, {mid, len - t}, t * 2.6f, Brush::Solid(Hex(0xFFE27A, 0.22f)));
            pv.StrokeLine({mid, t}, {mid, len - t}, t, Brush::Solid(Hex(0xFFE27A)));
            return v;
        });
    }
    // Rotate button: a disc with the turn arrows; the lit overlay; glow; hint; badges; meter.
    {
        int s = Px(0.8f, ppu);
        a.rotateButton = aheadSmall(s, s, ppu, kept("rotateButton", s, s, [=] {
            plat::Bitmap b(s, s);
            Paint p(b);
            Vec2 c{s * 0.5f, s * 0.5f};
            float r = s * 0.4f;
            p.SoftRoundRect({c.x - r, c.y - r + s * 0.03f, 2 * r, 2 * r}, r, s * 0.05f, Hex(0x05070F, 0.6f));
            // The face with no rotation in stock is plainly off: flat and dim, unlike the top
            // bar's pressable buttons; the lit face covers it when one is in stock.
            p.FillCircle(c, r, Brush::Linear({0, c.y - r}, Hex(0x2E3760), {0, c.y + r}, Hex(0x252D52)));
            p.StrokeCircle(c, r - s * 0.012f, s * 0.024f, Brush::Solid(Hex(0x4A5585, 0.45f)));
            PaintTurnArrows(p, c, r * 0.5f, s * 0.06f, Hex(0x5E6A9A));
            return b;
        }));
        a.rotateOn = lazy(s, s, ppu, [=] {
            plat::Bitmap on(s, s);
            Paint po(on);
            Vec2 c{s * 0.5f, s * 0.5f};
            float r = s * 0.4f;
            po.FillCircle(c, r, Brush::Linear({0, c.y - r}, Hex(0xFFC75A), {0, c.y + r}, Hex(0xF0892A)));
            po.FillCircle(c, r, Brush::Linear({c.x - r, c.y - r}, Hex(0xFFFFFF, 0.45f), c, Hex(0xFFFFFF, 0.0f)));
            po.StrokeCircle(c, r - s * 0.012f, s * 0.024f, Brush::Solid(Hex(0xFFF0C2, 0.8f)));
            PaintTurnArrows(po, c, r * 0.5f, s * 0.065f, Hex(0xFFFFFF));
            return on;
        });

        int g = Px(1.5f, ppu);
        a.rotateGlow = lazy(g, g, ppu, [=] {
            plat::Bitmap gl(g, g);
            Paint pg(gl);
            pg.Glow({g * 0.5f, g * 0.5f}, g * 0.5f, Hex(0xFFC75A, 0.55f));
            return gl;
        });

        // The meter's frames share one track, drawn with the first frame that needs it. They are
        // painted with the effects, away from the frames: the meter fills through a new frame
        // every frame after a star lands, and painting one cost up to half a millisecond.
        int m = Px(1.02f, ppu);
        struct Track {
            std::mutex m;
            plat::Bitmap bitmap;
        };
        auto track = std::make_shared<Track>();
        for (int i = 0; i < kMeterFrames; ++i) {
            std::function<plat::Bitmap()> draw = [=] {
                plat::Bitmap under;
                {
                    std::lock_guard<std::mutex> lock(track->m);  // the worker's or a sprite's
                    if (track->bitmap.width != m) track->bitmap = DrawMeter(m, 0);
                    under = track->bitmap;
                }
                return DrawMeterOver(under, m, static_cast<float>(i) / (kMeterFrames - 1));
            };
            // The empty one is on the first screen.
            a.meter.push_back(i == 0 ? aheadSmall(m, m, ppu, kept("meter0", m, m, std::move(draw))) : effect(m, m, ppu, std::move(draw)));
        }

        int hs = Px(0.44f, ppu);
        a.rotateHint = lazy(hs, hs, ppu, [=] {
            plat::Bitmap hint(hs, hs);
            Paint ph(hint);
            Vec2 hc{hs * 0.5f, hs * 0.5f};
            ph.FillCircle(hc, hs * 0.46f, Brush::Solid(Hex(0x1B2340, 0.75f)));
            ph.StrokeCircle(hc, hs * 0.44f, hs * 0.05f, Brush::Solid(Hex(0xFFC75A, 0.9f)));
            PaintTurnArrows(ph, hc, hs * 0.22f, hs * 0.075f, Hex(0xFFFFFF));
            return hint;
        });

        int bs = Px(0.34f, ppu);
        a.countBadge = lazy(bs, bs, ppu, [=] {
            plat::Bitmap badge(bs, bs);
            Paint pb(badge);
            pb.FillCircle({bs * 0.5f, bs * 0.5f}, bs * 0.46f, Brush::Linear({0, 0}, Hex(0xF06A6E), {0, static_cast<float>(bs)}, Hex(0xD2464C)));
            pb.StrokeCircle({bs * 0.5f, bs * 0.5f}, bs * 0.44f, bs * 0.06f, Brush::Solid(Hex(0xFFFFFF, 0.85f)));
            return badge;
        });

        int vs = Px(0.36f, ppu);
        a.videoBadge = lazy(vs, vs, ppu, [=] {
            plat::Bitmap vid(vs, vs);
            Paint pv(vid);
            Vec2 vc{vs * 0.5f, vs * 0.5f};
            pv.FillCircle(vc, vs * 0.46f, Brush::Linear({0, 0}, Hex(0x5AD893), {0, static_cast<float>(vs)}, Hex(0x32B06A)));
            pv.StrokeCircle(vc, vs * 0.44f, vs * 0.06f, Brush::Solid(Hex(0xFFFFFF, 0.9f)));
            float t = vs * 0.17f;
            pv.FillPolygon({{vc.x - t * 0.7f, vc.y - t}, {vc.x + t * 1.05f, vc.y}, {vc.x - t * 0.7f, vc.y + t}}, Brush::Solid(Hex(0xFFFFFF)), vs * 0.02f);
            return vid;
        });
    }
    // Digits for world readouts (a digit is 0.34 units high), at whole pixels as the cells are.
    {
        int h = std::max(4, static_cast<int>(std::floor(0.34f * ppu)));
        float dppu = h / 0.34f;
        int w = DigitWidth(h);
        for (int d = 0; d < 10; ++d) {
            a.digits.push_back(lazy(w, h, dppu, [=] { return DrawDigit(h, d, Hex(0xFFFFFF), Hex(0x10142A, 0.85f)); }));
            a.digitsGold.push_back(effect(w, h, dppu, [=] { return DrawDigit(h, d, Hex(0xFFD46B), Hex(0x3A2A08, 0.8f)); }));
        }
    }
    {
        int s = Px(3.0f, ppu);
        a.ringWave = effect(s, s, ppu, [=] {
            plat::Bitmap b(s, s);
            Paint p(b);
            Vec2 c{s * 0.5f, s * 0.5f};
            p.StrokeCircle(c, s * 0.42f, s * 0.05f, Brush::Solid(Hex(0xFFE9A3, 0.25f)));
            p.StrokeCircle(c, s * 0.42f, s * 0.018f, Brush::Solid(Hex(0xFFF4C2, 0.9f)));
            return b;
        });
    }
    a.lineGlow = cellSprite([=] {
        plat::Bitmap b(cellPx, cellPx);
        Paint p(b);
        plat::RectF r = BlockRect(cellPx);
        p.SoftRoundRect(r, cellPx * 0.2f, cellPx * 0.08f, Hex(0xFFFFFF, 0.55f));
        p.StrokeRoundRect(r, cellPx * 0.18f, std::max(2.f, cellPx * 0.05f), Brush::Solid(Hex(0xFFFFFF, 0.9f)));
        return b;
    });
    // A block with its star baked in; the colour-blind looks add the colour's glyph in the corner.
    auto blockWithStar = [cellPx](int c) {
        plat::Bitmap b = DrawBlock(cellPx, BlockColor(c));
        plat::Bitmap star = DrawStarMarker(cellPx);
        Paint p(b);
        for (int y = 0; y < cellPx; ++y)
            for (int x = 0; x < cellPx; ++x) {
                const std::uint8_t* s = star.At(x, y);
                if (s[3]) p.Plot(x, y, {s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, 1}, s[3] / 255.f);
            }
        return b;
    };
    const Vec2 corner{cellPx * 0.71f, cellPx * 0.71f};
    for (int c = 1; c <= 9; ++c) {
        a.blocksStar.push_back(cellKept("blockStar" + std::to_string(c), [=] { return blockWithStar(c); }));
        a.blocksGlyph.push_back(cellSprite([=] {
            plat::Bitmap g = DrawBlock(cellPx, BlockColor(c));
            Paint pg(g);
            PaintGlyph(pg, c, corner, cellPx * 0.1f);
            return g;
        }));
        a.blocksStarGlyph.push_back(cellSprite([=] {
            plat::Bitmap b = blockWithStar(c);
            Paint ps(b);
            PaintGlyph(ps, c, corner, cellPx * 0.1f);
            return b;
        }));
    }
    {
        int s = Px(0.7f, ppu);
        a.hand = aheadSmall(s, s, ppu, kept("hand", s, s, [=] { return DrawHand(s); }));
    }
    // The tutorial's outlines: the first step's with the first screen, the others after it.
    for (const auto& [cols, rows] : {std::pair{8, 1}, std::pair{8, 2}, std::pair{3, 8}, std::pair{2, 8}}) {
        const auto [w, h] = TutorialFramePixels(cols, rows, ppu);
        auto draw = [cols = cols, rows = rows, ppu] { return DrawTutorialFrame(cols, rows, ppu); };
        a.m_TutorialFrames[{cols, rows}] = rows == 1 ? aheadSmall(w, h, ppu, kept("tutorialFrame", w, h, draw)) : effect(w, h, ppu, draw);
    }
    return a;
}

plat::Bitmap GameArt::DrawTutorialFrame(int cols, int rows, float ppu) {
    const auto [w, h] = TutorialFramePixels(cols, rows, ppu);
    return DrawFrame(w, h, std::max(2.f, ppu * 0.03f), Hex(0xFFE27A));
}

eng::SpriteRef GameArt::TutorialFrame(int cols, int rows) const {
    const auto found = m_TutorialFrames.find({cols, rows});
    return found == m_TutorialFrames.end() ? nullptr : found->second;
}

std::vector<std::pair<std::string, eng::SpriteRef>> GameArt::Sprites() const {
    std::vector<std::pair<std::string, eng::SpriteRef>> out;
    auto one = [&](const char* name, const eng::SpriteRef& s) { out.emplace_back(name, s); };
    auto many = [&](const char* name, const std::vector<eng::SpriteRef>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) out.emplace_back(name + std::to_string(i), v[i]);
    };
    one("background", background);
    one("boardWell", boardWell);
    one("cell", cell);
    many("blocks", blocks);
    one("blockLose", blockLose);
    one("blockMagic", blockMagic);
    one("blockMagicBright", blockMagicBright);
    one("starMarker", starMarker);
    one("starFlying", starFlying);
    one("sparkle", sparkle);
    one("burstSquare", burstSquare);
    one("suggestEdgeH", suggestEdgeH);
    one("suggestEdgeV", suggestEdgeV);
    one("rotateButton", rotateButton);
    one("rotateOn", rotateOn);
    one("rotateGlow", rotateGlow);
    one("rotateHint", rotateHint);
    one("countBadge", countBadge);
    one("videoBadge", videoBadge);
    many("meter", meter);
    many("digits", digits);
    many("digitsGold", digitsGold);
    one("ringWave", ringWave);
    one("trayPanel", trayPanel);
    one("lineGlow", lineGlow);
    many("blocksStar", blocksStar);
    many("blocksGlyph", blocksGlyph);
    many("blocksStarGlyph", blocksStarGlyph);
    one("hand", hand);
    one("crown", crown);
    one("gear", gear);
    return out;
}

}  // namespace qm
