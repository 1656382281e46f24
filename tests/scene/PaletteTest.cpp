// The nine block colours stay apart for the three common kinds of colour blindness, and each
// carries its own glyph for the colour-blind look.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/Types.h"
#include "scene/GameArt.h"
#include "scene/Paint.h"

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;
using Vec3d = std::array<double, 3>;

// The colours as the art direction lists them (#RRGGBB), colour numbers 1..9.
constexpr unsigned kArtTable[9] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2,
                                   0xD55E00, 0xCC79A7, 0xC0F0B0, 0xF00050};
const char* const kNames[9] = {"orange", "sky", "green", "yellow", "blue", "vermillion", "purple", "mint", "crimson"};

// Dichromat simulation at full severity (1.0) on linear sRGB, from "A Physiologically-based Model
// for Simulation of Color Vision Deficiency", Machado, Oliveira and Fernandes, 2009.
const Mat3 kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Mat3 kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Mat3 kTritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
const Mat3 kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// sRGB (0..1, gamma-encoded) through the simulation to CIELAB (D65 white).
Vec3d SimulatedLab(double r, double g, double b, const Mat3& m) {
    const Vec3d lin{ToLinear(r), ToLinear(g), ToLinear(b)};
    Vec3d s{};
    for (int i = 0; i < 3; ++i) {
        s[i] = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
        s[i] = std::fmin(1.0, std::fmax(0.0, s[i]));
    }
    const double X = 0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2];
    const double Y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double Z = 0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2];
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Cie76(const Vec3d& a, const Vec3d& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(Palette, BlockColoursAreTheArtTable) {
    for (int c = 1; c <= 9; ++c) {
        const eng::Color got = qm::GameArt::BlockColor(c);
        const unsigned hex = kArtTable[c - 1];
        EXPECT_NEAR(got.r * 255, (hex >> 16) & 0xFF, 0.51) << kNames[c - 1];
        EXPECT_NEAR(got.g * 255, (hex >> 8) & 0xFF, 0.51) << kNames[c - 1];
        EXPECT_NEAR(got.b * 255, hex & 0xFF, 0.51) << kNames[c - 1];
    }
}

TEST(Palette, EveryPairStaysApartUnderSimulatedColourBlindness) {
    // The model itself, checked on known points: white stays white (L 100), black stays black, and
    // pure red under protanopia darkens (linear 0.152, 0.115, 0: Y about 0.114, so L about 40
    // instead of 53).
    EXPECT_NEAR(SimulatedLab(1, 1, 1, kNormal)[0], 100.0, 0.01);
    EXPECT_NEAR(SimulatedLab(0, 0, 0, kTritanopia)[0], 0.0, 0.01);
    EXPECT_NEAR(SimulatedLab(1, 0, 0, kNormal)[0], 53.24, 0.05);
    EXPECT_NEAR(SimulatedLab(1, 0, 0, kProtanopia)[0], 40.3, 0.3);

    const struct {
        const char* name;
        const Mat3* m;
    } kinds[] = {{"normal vision", &kNormal}, {"protanopia", &kProtanopia}, {"deuteranopia", &kDeuteranopia}, {"tritanopia", &kTritanopia}};
    double closest = 1e9;
    std::string closestWhat;
    for (const auto& kind : kinds) {
        std::array<Vec3d, 9> lab;
        for (int c = 1; c <= 9; ++c) {
            const eng::Color col = qm::GameArt::BlockColor(c);
            lab[static_cast<std::size_t>(c - 1)] = SimulatedLab(col.r, col.g, col.b, *kind.m);
        }
        for (std::size_t i = 0; i < 9; ++i)
            for (std::size_t j = i + 1; j < 9; ++j) {
                const double d = Cie76(lab[i], lab[j]);
                EXPECT_GE(d, 15.0) << kNames[i] << " and " << kNames[j] << " under " << kind.name;
                if (d < closest) {
                    closest = d;
                    closestWhat = std::string(kNames[i]) + "/" + kNames[j] + " under " + kind.name;
                }
            }
    }
    // The art direction measured the closest pair at about 16 units, under tritanopia.
    EXPECT_NEAR(closest, 16.0, 1.0) << closestWhat;
    EXPECT_NE(closestWhat.find("tritanopia"), std::string::npos) << closestWhat;
}

// Each glyph is its own picture: drawn alone at the same place, no two cover the same pixels.
TEST(Palette, NineGlyphsAreDistinctPictures) {
    constexpr int kPx = 48;
    std::array<plat::Bitmap, 9> pics;
    for (int c = 1; c <= 9; ++c) {
        plat::Bitmap b(kPx, kPx);
        qm::Paint p(b);
        p.Clear({0, 0, 0, 1});
        qm::GameArt::PaintGlyph(p, c, {kPx / 2.f, kPx / 2.f}, kPx * 0.3f);
        pics[static_cast<std::size_t>(c - 1)] = std::move(b);
    }
    auto bright = [](const plat::Bitmap& b, int x, int y) {
        const std::uint8_t* px = &b.pixels[static_cast<std::size_t>((y * b.width + x) * 4)];
        return px[0] > 128 && px[1] > 128 && px[2] > 128;
    };
    for (std::size_t i = 0; i < 9; ++i) {
        int lit = 0;
        for (int y = 0; y < kPx; ++y)
            for (int x = 0; x < kPx; ++x) lit += bright(pics[i], x, y);
        EXPECT_GT(lit, 20) << kNames[i] << "'s glyph draws something";
        for (std::size_t j = i + 1; j < 9; ++j) {
            int differ = 0;
            for (int y = 0; y < kPx; ++y)
                for (int x = 0; x < kPx; ++x) differ += bright(pics[i], x, y) != bright(pics[j], x, y);
            EXPECT_GT(differ, 30) << kNames[i] << " and " << kNames[j] << " have the same glyph";
        }
    }
}

}  // namespace
