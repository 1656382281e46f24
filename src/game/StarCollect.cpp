/*
 * Activating a star starts a timed flight to the rotate button, if there is one; the sequence then
 * counts the star, plays its sound and returns the object to the pool. Tweens do the moving,
 * spinning and scaling while the sequence only waits, so both must use the same duration.
 */
#include "game/StarCollect.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/ButtonRotate.h"
#include "game/GameManager.h"

namespace qm {

void StarCollect::OnActivate() {
    GameManager* gm = GameManager::Registered();
    if (gm && gm->m_ButtonRotate) Fly(gm->m_ButtonRotate->gameObject());
}

void StarCollect::Fly(eng::GameObject& target) {
    StartSequence("FlyToTargetOneSide", FlyToTargetOneSide(target.transform().Position(), true));
}

eng::Sequence StarCollect::FlyToTargetOneSide(eng::Vec3 target, bool rotate) {
    eng::GameObject& obj = gameObject();
    eng::TweenManager& tw = scene().tweens();
    // Tweens left over from an earlier use of this object would fight the new ones.
    tw.Cancel(obj);
    // The path is in the parent's space (the pool objects are roots, so world space).
    eng::Vec3 s = obj.transform().LocalPosition();
    eng::Vec3 t = target;
    if (eng::Transform* parent = obj.transform().Parent()) t = parent->InverseTransformPoint(target);
    tw.MoveSpline(obj, {s, s, s + eng::Vec3{0.5f, 1.f, 0}, t, t}, kFlightSeconds).SetEase(eng::Ease::InQuad);
    if (rotate) {
        obj.transform().SetLocalRotation(0);
        tw.RotateZ(obj, 1080.f, kFlightSeconds);
    }
    obj.transform().SetLocalScale({1, 1, 1});
    eng::GameObject* self = &obj;
    // Growing takes 0.3 s and shrinking 1 s, which together fill the 1.3 s flight.
    tw.Scale(obj, {1.5f, 1.5f, 1.5f}, 0.3f).OnComplete([self] {
        self->GetScene().tweens().Scale(*self, {1, 1, 1}, 1.f);
    });
    co_await eng::WaitSeconds(kFlightSeconds);
    co_await eng::EndOfFrame();
    GameManager::Instance()->StarLanded();  // counted at the clear
    GameManager::PlaySfx(SoundName::StarCollect);
    scene().pool().Return(&gameObject());
}

}  // namespace qm
