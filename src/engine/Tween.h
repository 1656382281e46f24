#pragma once
// Tweens: timed moves, spline moves, turns, scales and plain value animations of objects.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;

/// Easing curves; t in [0, 1] → eased [0, 1] (OutBack overshoots).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutBack };
/// Applies an easing curve.
float ApplyEase(Ease e, float t);

/// One running tween. Reached through the handle returned by TweenManager; configure it right
/// after starting it (setters return *this).
class Tween {
public:
    enum class Kind { MoveLocal, MoveSpline, RotateZ, Scale, Value };
    Tween& SetEase(Ease e) { ease = e; return *this; }
    Tween& SetDelay(float seconds) { delay = seconds; return *this; }
    Tween& OnComplete(std::function<void()> fn) { onComplete = std::move(fn); return *this; }
    Tween& OnUpdate(std::function<void(float)> fn) { onUpdate = std::move(fn); return *this; }
    /// Uses unscaled time.
    Tween& SetIgnoreTimeScale(bool on) { ignoreTimeScale = on; return *this; }

    long id = 0;
    Kind kind = Kind::Value;
    GameObject* target = nullptr;  ///< may be null for Value tweens
    Vec3 from, to;
    std::vector<Vec3> points;      ///< spline points, world-local space of the target
    float fromValue = 0, toValue = 0;
    float duration = 0, elapsed = 0, delay = 0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    bool started = false;
    bool dead = false;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
};

/// Runs every tween of a scene once per frame (after sequences). A tween belongs to its target
/// object: it is killed when the object is destroyed. The start value is read when the tween
/// starts moving (after its delay).
class TweenManager {
public:
    /// Moves the local position to `to` in `seconds`.
    Tween& MoveLocal(GameObject& obj, Vec3 to, float seconds);
    /// Moves the local position through `points` (the first is where it starts; the path is a
    /// Catmull-Rom spline through every point) in `seconds`.
    Tween& MoveSpline(GameObject& obj, std::vector<Vec3> points, float seconds);
    /// Turns the local z rotation to `degrees` in `seconds`.
    Tween& RotateZ(GameObject& obj, float degrees, float seconds);
    /// Scales the local scale to `to` in `seconds`.
    Tween& Scale(GameObject& obj, Vec3 to, float seconds);
    /// Animates a number from `from` to `to`, calling `onUpdate(value)` every frame; optionally
    /// tied to an object (killed with it).
    Tween& Value(GameObject* obj, float from, float to, float seconds, std::function<void(float)> onUpdate);
    /// Stops every tween of `obj` where it is, without completion callbacks.
    void Cancel(GameObject& obj);
    /// Stops one tween by id (no completion callback).
    void Cancel(long id);
    /// True while `obj` has a live tween.
    bool IsTweening(const GameObject& obj) const;
    /// Advances all tweens; `dt` scaled and `unscaledDt` unscaled seconds.
    void Update(float dt, float unscaledDt);
    /// Number of live tweens.
    std::size_t Count() const;

private:
    Tween& Add(Tween::Kind kind, GameObject* obj, float seconds);
    void Apply(Tween& t, float eased);
    std::vector<std::unique_ptr<Tween>> m_Tweens;
    long m_NextId = 1;
};

}  // namespace eng
