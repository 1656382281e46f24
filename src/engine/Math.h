#pragma once
// Small value types of the engine: 2- and 3-vectors, colours, world rectangles.
#include <cmath>

#include "platform/Types.h"

namespace eng {

using Color = plat::Color;

/// A 2-vector (world units, canvas units or pixels, as the caller states).
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

/// A 3-vector in world units; z only orders nothing and is kept for the record.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2-vector is a 3-vector on z = 0
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }
    Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Distance between two points, all three axes.
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    /// Linear interpolation a + (b − a)·t, t not clamped.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

/// A world rectangle with corner (x, y) bottom-left. Contains the points with
/// left ≤ px < left + width and bottom ≤ py < bottom + height (closed left/bottom, open right/top).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Contains(Vec3 p) const { return Contains(p.xy()); }
};

/// Linear interpolation of two floats.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Clamps v to [lo, hi].
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Colour from 0xRRGGBB and an alpha 0..1.
inline Color Hex(unsigned rgb, float a = 1.f) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}
/// Mixes two colours channel by channel (t = 0 → a, 1 → b), alpha included.
inline Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace eng

namespace plat {
// Beside the colour type itself, so comparisons are found from every namespace.
inline bool operator==(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }
}  // namespace plat

namespace eng {
using plat::operator==;
using plat::operator!=;
}  // namespace eng
