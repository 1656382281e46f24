// Our software screen's blitters on their own (Google Benchmark): a burst's turned pieces and
// stars, tinted and faded, and straight sprites plain, tinted and copied, over a 540 x 960
// screen. Pixels per second are reported with each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl/SoftBlit.h"

namespace {

using plat::sdl::PixelPart;
using plat::sdl::PixelView;

// A star-like picture: a soft round glow, clear in its corners.
std::vector<std::uint32_t> Glow(int s) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(s * s));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = (x + 0.5f) / s - 0.5f, dy = (y + 0.5f) / s - 0.5f;
            const float d = 1.0f - 2.0f * std::max(0.0f, std::min(0.5f, dx * dx + dy * dy < 0.25f ? (dx * dx + dy * dy) * 2 : 0.5f));
            const auto a = static_cast<std::uint32_t>(255 * d);
            px[static_cast<std::size_t>(y * s + x)] = (a << 24) | 0x00FFE0A0u;
        }
    return px;
}

struct Screen {
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(540 * 960, 0xFF161D38u);
    PixelView View() { return PixelView{px.data(), 540, 960, 540}; }
};

// Draws 64 sprites of range(0) texels a side at range(1) pixels, spread over the screen, each
// iteration: blit(picture, index, x, y, size, view) draws one. Counts the pixels drawn.
template <typename Blit>
void SpreadOut(benchmark::State& state, Blit blit) {
    const int side = static_cast<int>(state.range(0)), size = static_cast<int>(state.range(1));
    const std::vector<std::uint32_t> tex = Glow(side);
    const PixelPart part{tex.data(), side, 0, 0, side, side};
    Screen screen;
    long pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            blit(part, i, 20 + (i * 67) % 480, 30 + (i * 131) % 880, size, screen.View());
            pixels += static_cast<long>(size) * size;
        }
        benchmark::DoNotOptimize(screen.px.data());
    }
    state.counters["px/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}

// Turned, tinted and faded: a burst's pieces and stars.
void Turned(benchmark::State& state) {
    SpreadOut(state, [](const PixelPart& part, int i, int x, int y, int size, const PixelView& view) {
        plat::sdl::TurnedDraw d;
        d.part = part;
        d.dst = plat::RectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(size), static_cast<float>(size)};
        d.angleDegrees = 7.0f + 11.0f * static_cast<float>(i);
        d.tint[1] = 200;
        d.tint[3] = static_cast<std::uint8_t>(120 + i);
        plat::sdl::BlitTurned(d, view, 0, 0, 540, 960);
    });
}
BENCHMARK(Turned)->Args({24, 24})->Args({60, 60})->Args({12, 30});

// Straight; range(2): 0 plain, 1 tinted and faded, 2 copied.
void Straight(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(2));
    SpreadOut(state, [kind](const PixelPart& part, int i, int x, int y, int size, const PixelView& view) {
        plat::sdl::StraightDraw d;
        d.part = part;
        d.x = x;
        d.y = y;
        d.w = d.h = size;
        if (kind == 1) {
            d.tint[1] = 200;
            d.tint[3] = static_cast<std::uint8_t>(120 + i);
        }
        d.cover = kind == 2;
        plat::sdl::BlitStraight(d, view, 0, 0, 540, 960);
    });
}
BENCHMARK(Straight)->Args({57, 57, 0})->Args({57, 57, 1})->Args({57, 57, 2})->Args({40, 57, 1});

}  // namespace

BENCHMARK_MAIN();
