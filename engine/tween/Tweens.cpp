/*
 * Turns each call into a Tweener built from two closures, one that records the start value and one
 * that applies eased progress, and hands it to the current runtime's TweenManager. Plain values go
 * through ValueTween, with TransformTween in front for transforms; rotations and punches build
 * their own Tweener because they add a scaled offset to the start value. What the startup closure
 * stores is read by the apply closure, so startup must run before the first apply. Scene objects
 * are captured as Ref handles, since the closures outlive the call.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"

namespace Engine::Tweens {

namespace {

// The target is set first so that the manager can match the tween from the moment it is added. The
// pointer is copied into the manager and moved into the handle last; the other order would add a
// null tween.
Tween Start(std::shared_ptr<TweenCore> core, Object* target) {
    core->SetTarget(target);
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

/// From the value at start to `to`; the getter and setter are only called while the target lives.
template <typename V>
Tween ValueTween(Object* target, std::function<V()> get, std::function<void(V)> set, V to,
                 float duration, Ease ease = Ease::OutQuad) {
    // Shared storage, because the two closures are separate objects: one writes the start value
    // and the other must see that same value.
    auto from = std::make_shared<V>();
    // From 2 to 10, p = 0.25 sets 2 + 8 * 0.25 = 4. Progress is not clamped here, so an
    // overshooting ease with p = 1.1 sets 10.8.
    auto core = std::make_shared<Tweener>(
        duration, [get, from] { *from = get(); },
        [set, from, to](float p) { set(*from + (to - *from) * p); }, ease);
    return Start(std::move(core), target);
}

/// A transform tween on the object that owns the transform; resolves it through a handle each step.
template <typename V, typename Get, typename Set>
Tween TransformTween(Transform& transform, Get get, Set set, V to, float duration,
                     Ease ease = Ease::OutQuad) {
    // The closures dereference this handle without a check, so they rely on the tween stopping
    // once its target, the same object, is destroyed.
    Ref<GameObject> owner(&transform.Owner());
    return ValueTween<V>(
        &transform.Owner(), [owner, get] { return get(owner->GetTransform()); },
        [owner, set](V v) { set(owner->GetTransform(), v); }, to, duration, ease);
}

// Brings an angle into (-180, 180]. fmod keeps the sign and leaves a value between -360 and 360,
// so one correction is enough: 350 becomes -10, -190 becomes 170 and -180 becomes 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Tween RotateTween(Transform& transform, const glm::vec3& euler, float duration, bool local) {
    Ref<GameObject> owner(&transform.Owner());
    auto from = std::make_shared<glm::vec3>();
    auto delta = std::make_shared<glm::vec3>();
    auto core = std::make_shared<Tweener>(
        duration,
        [owner, from, delta, euler, local] {
            Transform& t = owner->GetTransform();
            *from = local ? t.LocalEulerAngles() : t.EulerAngles();
            // From 350 to 10 the raw difference is -340, which wraps to 20, so the angle runs from
            // 350 to 370. The end therefore equals the requested angle only up to a whole turn.
            glm::vec3 d = euler - *from;
            *delta = {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
        },
        [owner, from, delta, local](float p) {
            Transform& t = owner->GetTransform();
            // Counted from the captured angles, not the current ones, so a step depends on p alone
            // and errors do not add up.
            glm::vec3 e = *from + *delta * p;
            if (local)
                t.SetLocalEulerAngles(e);
            else
                t.SetEulerAngles(e);
        });
    return Start(std::move(core), &transform.Owner());
}

/// Offset of a punch at linear progress u: `cycles` full swings under a linearly fading envelope;
/// backward half-swings are scaled by elasticity. Zero at both ends.
float PunchShape(float u, int cycles, float elasticity) {
    // With one cycle and elasticity 0.5, u = 0.25 gives 1 * 0.75 = 0.75 and u = 0.75 gives -0.5 *
    // 0.25 = -0.125.
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(cycles) * u);
    if (wave < 0.0f) wave *= elasticity;
    return wave * (1.0f - u);
}

template <typename Get, typename Set>
Tween PunchTween(Transform& transform, Get get, Set set, const glm::vec3& strength, float duration,
                 int vibrato, float elasticity) {
    Ref<GameObject> owner(&transform.Owner());
    // A vibrato of 10 over 0.25 s is 2.5 swings, rounded to 3. A whole number of cycles brings the
    // wave itself back to zero at the end.
    int cycles = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    auto start = std::make_shared<glm::vec3>();
    // PunchShape expects linear progress; another ease would crowd the swings together. The clamp
    // keeps p in range if an overshooting ease is set later.
    auto core = std::make_shared<Tweener>(
        duration, [owner, start, get] { *start = get(owner->GetTransform()); },
        [owner, start, set, strength, cycles, e](float p) {
            set(owner->GetTransform(),
                *start + strength * PunchShape(std::clamp(p, 0.0f, 1.0f), cycles, e));
        },
        Ease::Linear);
    return Start(std::move(core), &transform.Owner());
}

// These take the transform as an argument instead of capturing it, so the tween builders can
// resolve it through their handle at each step.
const auto kPosition = [](Transform& t) { return t.Position(); };
const auto kSetPosition = [](Transform& t, glm::vec3 v) { t.SetPosition(v); };
const auto kLocalPosition = [](Transform& t) { return t.LocalPosition(); };
const auto kSetLocalPosition = [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); };
const auto kLocalScale = [](Transform& t) { return t.LocalScale(); };
const auto kSetLocalScale = [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); };

template <int Axis>
Tween LocalMoveAxis(Transform& transform, float to, float duration) {
    return TransformTween<float>(
        transform, [](Transform& t) { return t.LocalPosition()[Axis]; },
        [](Transform& t, float v) {
            // Reading the position again at each step lets tweens on different axes of one
            // transform run together without undoing each other.
            glm::vec3 p = t.LocalPosition();
            p[Axis] = v;
            t.SetLocalPosition(p);
        },
        to, duration);
}

}  // namespace

Tween Move(Transform& transform, const glm::vec3& to, float duration) {
    return TransformTween<glm::vec3>(transform, kPosition, kSetPosition, to, duration);
}

Tween LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return TransformTween<glm::vec3>(transform, kLocalPosition, kSetLocalPosition, to, duration);
}

Tween LocalMoveX(Transform& transform, float to, float duration) {
    return LocalMoveAxis<0>(transform, to, duration);
}
Tween LocalMoveY(Transform& transform, float to, float duration) {
    return LocalMoveAxis<1>(transform, to, duration);
}
Tween LocalMoveZ(Transform& transform, float to, float duration) {
    return LocalMoveAxis<2>(transform, to, duration);
}

Tween Scale(Transform& transform, const glm::vec3& to, float duration) {
    return TransformTween<glm::vec3>(transform, kLocalScale, kSetLocalScale, to, duration);
}

Tween Scale(Transform& transform, float to, float duration) {
    // All three components end at `to`, even when the scale was uneven at the start.
    return Scale(transform, glm::vec3(to), duration);
}

// The angles are a destination, not an amount to turn: 720 from 0 wraps to a difference of 0 and
// nothing moves.
Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return RotateTween(transform, eulerDegrees, duration, false);
}

Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return RotateTween(transform, eulerDegrees, duration, true);
}

Tween PunchPosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato,
                    float elasticity) {
    return PunchTween(transform, kLocalPosition, kSetLocalPosition, strength, duration, vibrato,
                      elasticity);
}

// Strength is added to the scale, not multiplied: from 1 with strength 0.2, ten cycles and u =
// 0.025, the scale is 1 + 0.2 * 0.975 = 1.195.
Tween PunchScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato,
                 float elasticity) {
    return PunchTween(transform, kLocalScale, kSetLocalScale, strength, duration, vibrato,
                      elasticity);
}

// Alpha is part of the colour here, so a Fade running on the same image writes to the same
// component.
Tween Color(Image& image, const glm::vec4& to, float duration) {
    Ref<Image> ref(&image);
    return ValueTween<glm::vec4>(
        &image, [ref] { return ref->Color(); }, [ref](glm::vec4 c) { ref->SetColor(c); }, to,
        duration);
}

Tween Fade(Image& image, float to, float duration) {
    Ref<Image> ref(&image);
    return ValueTween<float>(
        &image, [ref] { return ref->Color().w; },
        [ref](float a) {
            // The colour is read again at each step, so a tint changed during the fade is kept.
            glm::vec4 c = ref->Color();
            c.w = a;
            ref->SetColor(c);
        },
        to, duration);
}

// SetOpacity clamps, so an ease that overshoots 1 is held at 1.
Tween Fade(OpacityGroup& group, float to, float duration) {
    Ref<OpacityGroup> ref(&group);
    return ValueTween<float>(
        &group, [ref] { return ref->Opacity(); }, [ref](float v) { ref->SetOpacity(v); }, to,
        duration);
}

Tween FillAmount(Image& image, float to, float duration) {
    Ref<Image> ref(&image);
    return ValueTween<float>(
        &image, [ref] { return ref->FillAmount(); }, [ref](float v) { ref->SetFillAmount(v); }, to,
        duration);
}

// The getter and setter are used as given, with no handle around them, so whatever they capture
// must stay valid while the tween can run.
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
         float duration) {
    return ValueTween<float>(target, std::move(get), std::move(set), to, duration);
}

Tween To(Object* target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
         const glm::vec2& to, float duration) {
    return ValueTween<glm::vec2>(target, std::move(get), std::move(set), to, duration);
}

Tween To(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
         const glm::vec3& to, float duration) {
    return ValueTween<glm::vec3>(target, std::move(get), std::move(set), to, duration);
}

Tween To(Object* target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
         const glm::vec4& to, float duration) {
    return ValueTween<glm::vec4>(target, std::move(get), std::move(set), to, duration);
}

// Does not go through Start, so no target is set here.
Sequence CreateSequence() {
    auto core = std::make_shared<SequenceCore>();
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

int Kill(const Object& target, bool complete) {
    return TweenManager::Current().Kill(target, complete);
}

}  // namespace Engine::Tweens
