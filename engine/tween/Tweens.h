#pragma once
// Making tweens: moves, scales, rotations, punches, colours, fades, fills, any value, sequences.
//
// Each call starts a tween on the current runtime's tween manager, on game time, with an out-quad
// ease (punches: linear) unless set otherwise. Start values are read when the tween first advances
// (for a tween in a sequence: when the sequence reaches it). The tween's target is the object the
// value belongs to (the game object for transform tweens, the component for interface ones); it
// stops, without completing, once that object is destroyed.

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Image;
class Object;
class OpacityGroup;
class Transform;

namespace Tweens {

// Transform.
/// World position.
Tween Move(Transform& transform, const glm::vec3& to, float duration);
Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
/// One axis of the local position; the others are left as they are on every step.
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);
Tween Scale(Transform& transform, const glm::vec3& to, float duration);
Tween Scale(Transform& transform, float to, float duration);
/// World rotation to Euler angles (degrees), each axis the short way round.
Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
/// Shakes the local position away by up to `strength` and back, ending exactly where it began.
/// `vibrato`: oscillations per second (at least one in all); `elasticity` 0..1: how far each
/// swing goes back past the start, as a share of the forward swing.
Tween PunchPosition(Transform& transform, const glm::vec3& strength, float duration,
                    int vibrato = 10, float elasticity = 1.0f);
/// The same for the local scale.
Tween PunchScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// Interface.
Tween Color(Image& image, const glm::vec4& to, float duration);
/// The image's alpha only.
Tween Fade(Image& image, float to, float duration);
Tween Fade(OpacityGroup& group, float to, float duration);
Tween FillAmount(Image& image, float to, float duration);

// Any value through a getter and a setter; `target` (may be null) is the object it belongs to.
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
         float duration);
Tween To(Object* target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
         const glm::vec2& to, float duration);
Tween To(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
         const glm::vec3& to, float duration);
/// Colours (RGBA) of anything: a material's colour plugs in here.
Tween To(Object* target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
         const glm::vec4& to, float duration);

/// An empty sequence, started; fill it before the next frame.
Sequence CreateSequence();

/// Kills every running tween whose target is `target`; see TweenManager::Kill.
int Kill(const Object& target, bool complete = false);

}  // namespace Tweens
}  // namespace Engine
