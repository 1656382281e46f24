/*
 * Advances timed changes of local position, rotation, scale or a plain number. A start method only
 * queues a tween; Update then counts down its delay, reads the start value, eases the elapsed
 * share of the duration and hands it to Apply, which writes the transform and calls the update
 * callback. Cancelling or finishing only sets `dead`, and dead tweens are removed at the end of
 * Update.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace eng {

float ApplyEase(Ease e, float t) {
    // The last frame usually runs past the duration, so clamping makes the tween land exactly on
    // its end value.
    t = Clamp(t, 0, 1);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        // Starts at 0 and ends at 1 but passes 1 on the way: t = 0.5 already gives about 1.09, so
        // targets are briefly overshot.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {
// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend it.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    auto f = [&](float a, float b, float c, float d) {
        return 0.5f * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y), f(p0.z, p1.z, p2.z, p3.z)};
}
Vec3 SplinePoint(const std::vector<Vec3>& p, float t) {
    if (p.empty()) return {};
    if (p.size() == 1) return p[0];
    int segments = static_cast<int>(p.size()) - 1;
    float scaled = t * segments;
    // With four points there are three segments, so t = 0.5 scales to 1.5: segment 1, halfway. At
    // t = 1 the index is held at the last segment with a local share of 1.
    int i = std::min(static_cast<int>(scaled), segments - 1);
    float local = scaled - i;
    // Neighbours beyond either end repeat the end point, so the first and last segments need no
    // extra points.
    auto at = [&](int k) { return p[static_cast<std::size_t>(std::clamp(k, 0, segments))]; };
    return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), local);
}
}  // namespace

Tween& TweenManager::Add(Tween::Kind kind, GameObject* obj, float seconds) {
    auto t = std::make_unique<Tween>();
    t->id = m_NextId++;
    t->kind = kind;
    t->target = obj;
    t->duration = seconds < 0 ? 0 : seconds;
    // Each tween has its own allocation, so the returned reference survives growth of the vector.
    // It ends when Update removes the dead tween.
    m_Tweens.push_back(std::move(t));
    return *m_Tweens.back();
}

Tween& TweenManager::MoveLocal(GameObject& obj, Vec3 to, float seconds) {
    Tween& t = Add(Tween::Kind::MoveLocal, &obj, seconds);
    t.to = to;
    return t;
}

Tween& TweenManager::MoveSpline(GameObject& obj, std::vector<Vec3> points, float seconds) {
    Tween& t = Add(Tween::Kind::MoveSpline, &obj, seconds);
    t.points = std::move(points);
    return t;
}

Tween& TweenManager::RotateZ(GameObject& obj, float degrees, float seconds) {
    Tween& t = Add(Tween::Kind::RotateZ, &obj, seconds);
    t.toValue = degrees;
    return t;
}

Tween& TweenManager::Scale(GameObject& obj, Vec3 to, float seconds) {
    Tween& t = Add(Tween::Kind::Scale, &obj, seconds);
    t.to = to;
    return t;
}

Tween& TweenManager::Value(GameObject* obj, float from, float to, float seconds, std::function<void(float)> onUpdate) {
    Tween& t = Add(Tween::Kind::Value, obj, seconds);
    t.fromValue = from;
    t.toValue = to;
    // This is the same field the OnUpdate setter writes, so calling OnUpdate on a Value tween
    // replaces this callback.
    t.onUpdate = std::move(onUpdate);
    return t;
}

// Only marks the tweens, which keeps the list intact when a callback cancels during Update.
void TweenManager::Cancel(GameObject& obj) {
    for (auto& t : m_Tweens)
        if (t->target == &obj) t->dead = true;
}

void TweenManager::Cancel(long id) {
    for (auto& t : m_Tweens)
        if (t->id == id) t->dead = true;
}

bool TweenManager::IsTweening(const GameObject& obj) const {
    return std::any_of(m_Tweens.begin(), m_Tweens.end(), [&](const auto& t) { return !t->dead && t->target == &obj; });
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(std::count_if(m_Tweens.begin(), m_Tweens.end(), [](const auto& t) { return !t->dead; }));
}

void TweenManager::Apply(Tween& t, float e) {
    Transform* tr = t.target ? &t.target->transform() : nullptr;
    switch (t.kind) {
        case Tween::Kind::MoveLocal:
            if (tr) tr->SetLocalPosition(Vec3::Lerp(t.from, t.to, e));
            break;
        case Tween::Kind::MoveSpline:
            if (tr) tr->SetLocalPosition(SplinePoint(t.points, e));
            break;
        case Tween::Kind::RotateZ:
            if (tr) tr->SetLocalRotation(Lerp(t.fromValue, t.toValue, e));
            break;
        case Tween::Kind::Scale:
            if (tr) tr->SetLocalScale(Vec3::Lerp(t.from, t.to, e));
            break;
        case Tween::Kind::Value:
            break;
    }
    if (t.onUpdate) {
        if (t.kind == Tween::Kind::Value)
            t.onUpdate(Lerp(t.fromValue, t.toValue, e));
        else
            t.onUpdate(e);
    }
}

void TweenManager::Update(float dt, float unscaledDt) {
    // Index loop: callbacks may start new tweens (appended, first advanced next frame).
    std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = m_Tweens[i].get();
        if (t->dead) continue;
        float step = t->ignoreTimeScale ? unscaledDt : dt;
        if (t->delay > 0) {
            t->delay -= step;
            if (t->delay > 0) continue;
            // Time left over from the delay counts as movement: a delay of 0.1 and a step of 0.25
            // start the tween 0.15 s in.
            step = -t->delay;
            t->delay = 0;
        }
        if (!t->started) {
            t->started = true;
            if (Transform* tr = t->target ? &t->target->transform() : nullptr) {
                // MoveSpline and Value have no start to read here, since they carry their own
                // points or start number.
                if (t->kind == Tween::Kind::MoveLocal) t->from = tr->LocalPosition();
                if (t->kind == Tween::Kind::Scale) t->from = tr->LocalScale();
                if (t->kind == Tween::Kind::RotateZ) t->fromValue = tr->LocalRotation();
            }
        }
        t->elapsed += step;
        // A zero duration finishes in its first step and avoids the division.
        float raw = t->duration <= 0 ? 1.f : t->elapsed / t->duration;
        Apply(*t, ApplyEase(t->ease, raw));
        // The update callback may have cancelled this tween inside Apply; then it must not report
        // completion.
        if (raw >= 1.f && !t->dead) {
            // Set before the callback, so IsTweening and Count called from it no longer include
            // this tween.
            t->dead = true;
            if (t->onComplete) {
                auto fn = std::move(t->onComplete);
                fn();
            }
        }
    }
    m_Tweens.erase(std::remove_if(m_Tweens.begin(), m_Tweens.end(), [](const auto& t) { return t->dead; }), m_Tweens.end());
}

}  // namespace eng
