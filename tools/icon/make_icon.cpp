// Draws the app icon (a small stack of the game's glossy blocks on the night-blue tile) and
// writes it as a PNG of SIZE pixels, or as the scalable SVG of the same drawing:
//   make_icon OUT.png SIZE
//   make_icon OUT.svg
// Run at build time; nothing is checked in. The drawing is made once, against a canvas that
// either paints pixels with our painter or writes the same shapes as SVG elements.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/SdlImageCodec.h"
#include "scene/Paint.h"

namespace {

using Brush = qm::Paint::Brush;
using eng::Color;
using eng::Vec2;

// The few shapes the icon is made of.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void FillRoundRect(plat::RectF r, float radius, const Brush& b) = 0;
    // The stroke lies inside the rectangle, as our painter draws it.
    virtual void StrokeRoundRect(plat::RectF r, float radius, float width, const Brush& b) = 0;
    virtual void FillCircle(Vec2 c, float radius, const Brush& b) = 0;
    virtual void FillPolygon(const std::vector<Vec2>& pts, const Brush& b) = 0;
};

class PixelCanvas final : public Canvas {
public:
    explicit PixelCanvas(plat::Bitmap& bmp) : m_P(bmp) {}
    void FillRoundRect(plat::RectF r, float radius, const Brush& b) override { m_P.FillRoundRect(r, radius, b); }
    void StrokeRoundRect(plat::RectF r, float radius, float width, const Brush& b) override {
        m_P.StrokeRoundRect(r, radius, width, b);
    }
    void FillCircle(Vec2 c, float radius, const Brush& b) override { m_P.FillCircle(c, radius, b); }
    void FillPolygon(const std::vector<Vec2>& pts, const Brush& b) override { m_P.FillPolygon(pts, b); }

private:
    // Paints straight into the bitmap handed to the constructor, so that bitmap must outlive the
    // canvas; main saves the same bitmap once the drawing is done.
    qm::Paint m_P;
};

// SVG 1.1 with user-space gradients, which clamp beyond their ends as our brushes do.
class SvgCanvas final : public Canvas {
public:
    explicit SvgCanvas(float size) : m_Size(size) {}

    void FillRoundRect(plat::RectF r, float radius, const Brush& b) override {
        m_Body += "  <rect " + Rect(r, radius) + " fill=\"" + Paint(b) + "\"" + Opacity("fill-opacity", b) + "/>\n";
    }
    void StrokeRoundRect(plat::RectF r, float radius, float width, const Brush& b) override {
        // SVG centres a stroke on the outline, so the rectangle moves in by half the width on each
        // side and the corner radius shrinks by the same half, never below 0. A 61.44 block with a
        // stroke of 2.46 and radius 11.06 is written 58.98 wide with rx 9.83.
        float h = width * 0.5f;
        plat::RectF mid{r.x + h, r.y + h, r.w - width, r.h - width};
        m_Body += "  <rect " + Rect(mid, radius > h ? radius - h : 0) + " fill=\"none\" stroke=\"" + Paint(b) +
                  "\" stroke-width=\"" + Num(width) + "\"" + Opacity("stroke-opacity", b) + "/>\n";
    }
    void FillCircle(Vec2 c, float radius, const Brush& b) override {
        m_Body += "  <circle cx=\"" + Num(c.x) + "\" cy=\"" + Num(c.y) + "\" r=\"" + Num(radius) + "\" fill=\"" +
                  Paint(b) + "\"" + Opacity("fill-opacity", b) + "/>\n";
    }
    void FillPolygon(const std::vector<Vec2>& pts, const Brush& b) override {
        std::string points;
        // The separator goes before each point but the first, which finds the string still empty.
        for (Vec2 q : pts) points += (points.empty() ? "" : " ") + Num(q.x) + "," + Num(q.y);
        m_Body += "  <polygon points=\"" + points + "\" fill=\"" + Paint(b) + "\"" + Opacity("fill-opacity", b) + "/>\n";
    }

    // Joins the two parts gathered while drawing, gradients first and shapes after in the order
    // they were drawn, since later elements cover earlier ones. Call it after the last shape.
    std::string Text() const {
        std::string s = Num(m_Size);
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s +
               "\" height=\"" + s + "\" viewBox=\"0 0 " + s + " " + s + "\">\n <defs>\n" + m_Defs + " </defs>\n" +
               m_Body + "</svg>\n";
    }

private:
    // Rounds to two decimals and drops what isn't needed. The printed point stops the zero
    // stripping, so 256 goes "256.00", "256.", "256" and keeps its own digits; -0.001 becomes "-0"
    // and is returned as "0".
    static std::string Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s == "-0" ? "0" : s;
    }
    static std::string Hex(Color c) {
        // Clamps to 0..1 before scaling and rounds to nearest, so 0.5 gives 128. The clamp also
        // keeps each channel to two hex digits, which is what lets the text fit the eight bytes
        // below.
        auto byte = [](float v) { return static_cast<int>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
        return buf;
    }
    static std::string Stop(float offset, Color c) {
        return "   <stop offset=\"" + Num(offset) + "\" stop-color=\"" + Hex(c) + "\" stop-opacity=\"" + Num(c.a) + "\"/>\n";
    }
    // Only rx is written: SVG takes ry from it when ry is absent, so the corners come out
    // circular.
    static std::string Rect(plat::RectF r, float radius) {
        return "x=\"" + Num(r.x) + "\" y=\"" + Num(r.y) + "\" width=\"" + Num(r.w) + "\" height=\"" + Num(r.h) +
               "\" rx=\"" + Num(radius) + "\"";
    }
    // A solid brush's alpha goes on the shape; a gradient carries its own in its stops.
    static std::string Opacity(const char* attribute, const Brush& b) {
        // An opaque shape needs no attribute because SVG's default opacity is 1.
        if (b.kind != Brush::Kind::Solid || b.a.a >= 1) return "";
        return std::string(" ") + attribute + "=\"" + Num(b.a.a) + "\"";
    }
    // Gives the value for a fill or stroke attribute. A solid brush becomes its hex colour; a
    // gradient is first added to m_Defs and then referred to by id. Every call with a gradient
    // adds a new definition, so call it once a shape. The icon uses g1 for the tile, g2 for the
    // glow and g3 to g8 for the blocks.
    std::string Paint(const Brush& b) {
        if (b.kind == Brush::Kind::Solid) return Hex(b.a);
        std::string id = "g" + std::to_string(++m_Gradients);
        if (b.kind == Brush::Kind::Linear) {
            m_Defs += "  <linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Num(b.p0.x) +
                      "\" y1=\"" + Num(b.p0.y) + "\" x2=\"" + Num(b.p1.x) + "\" y2=\"" + Num(b.p1.y) + "\">\n";
            m_Defs += Stop(0, b.a) + Stop(1, b.b) + "  </linearGradient>\n";
        } else {
            m_Defs += "  <radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Num(b.p0.x) +
                      "\" cy=\"" + Num(b.p0.y) + "\" r=\"" + Num(b.radius) + "\">\n";
            m_Defs += Stop(0, b.a) + Stop(1, b.b) + "  </radialGradient>\n";
        }
        return "url(#" + id + ")";
    }

    // Sets only the document's size and viewBox. Shapes are not scaled by it, so DrawIcon must be
    // given the same size.
    float m_Size;
    int m_Gradients = 0;
    std::string m_Defs, m_Body;
};

// Three layers, back to front: a darker copy shifted right and down that shows as the lower edge,
// the face, and a translucent white rim. The face's gradient reaches the base colour 60% of the
// way along the diagonal and stays there.
void Block(Canvas& p, float x, float y, float s, unsigned rgb) {
    Color base = eng::Hex(rgb);
    Color light = eng::Mix(base, {1, 1, 1, 1}, 0.35f);
    Color shade = eng::Mix(base, {0, 0, 0, 1}, 0.30f);
    float r = s * 0.18f;
    p.FillRoundRect({x + s * 0.03f, y + s * 0.05f, s, s}, r, Brush::Solid({shade.r, shade.g, shade.b, 1}));
    p.FillRoundRect({x, y, s, s}, r, Brush::Linear({x, y}, light, {x + s * 0.6f, y + s * 0.6f}, base));
    p.StrokeRoundRect({x, y, s, s}, r, s * 0.04f, Brush::Solid({1, 1, 1, 0.35f}));
}

// Every length is a fraction of S, so one drawing serves any size. Order matters: tile, glow,
// blocks, star, each over the last.
void DrawIcon(Canvas& p, float S) {
    p.FillRoundRect({0, 0, S, S}, S * 0.22f, Brush::Linear({0, 0}, eng::Hex(0x1B2340), {0, S}, eng::Hex(0x0F1426)));
    p.FillCircle({S * 0.5f, S * 0.5f}, S * 0.42f,
                 Brush::Radial({S * 0.5f, S * 0.5f}, S * 0.42f, eng::Hex(0x2A3768, 0.5f), eng::Hex(0x2A3768, 0)));
    // An L of three blocks and a fourth landing beside it.
    float c = S * 0.24f, g = S * 0.03f, x0 = S * 0.2f, y0 = S * 0.2f;
    // Blocks sit on a grid with a pitch of c + g, 0.27 S: at S = 256 the columns start at 51.2,
    // 120.32 and 189.44. A block's shade reaches at most 0.012 S past its face, less than the 0.03
    // S gap, so neighbours don't overlap and their order is free.
    Block(p, x0, y0, c, 0xE69F00);
    Block(p, x0, y0 + c + g, c, 0xE69F00);
    Block(p, x0 + c + g, y0 + c + g, c, 0xE69F00);
    Block(p, x0 + c + g, y0 + 2 * (c + g), c, 0x56B4E9);
    Block(p, x0 + 2 * (c + g), y0 + 2 * (c + g), c, 0x56B4E9);
    Block(p, x0 + 2 * (c + g), y0 + c + g, c, 0x009E73);
    // Centred on the first block and drawn after it, or the block's face would hide it.
    p.FillPolygon(qm::Paint::StarPoints({x0 + c / 2, y0 + c / 2}, c * 0.3f, c * 0.13f, 5, 0),
                  Brush::Solid(eng::Hex(0xFFF4C2)));
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: for a shorter string the subtraction would wrap round and
    // compare would throw. Case counts, so ".SVG" does not match ".svg".
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "";
    // An .svg name followed by a size fails this test, then the .png test below, and ends in the
    // usage message with status 2; a failed write gives status 1.
    if (EndsWith(out, ".svg") && argc == 2) {
        SvgCanvas svg(256);
        DrawIcon(svg, 256);
        const std::string text = svg.Text();
        std::FILE* f = std::fopen(out.c_str(), "wb");
        bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
        // write. The file is closed even after a short write.
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    // A wrong argument count gives 0, as does text that atoi can't read, and the range check below
    // turns both away.
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (!EndsWith(out, ".png") || size < 16 || size > 2048) {
        std::fprintf(stderr, "usage: make_icon OUT.png SIZE (16 to 2048 pixels)\n       make_icon OUT.svg\n");
        return 2;
    }
    plat::Bitmap bmp(size, size);
    PixelCanvas canvas(bmp);
    DrawIcon(canvas, static_cast<float>(size));
    plat::sdl::SdlImageCodec codec;
    if (!codec.SavePng(out, bmp)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
