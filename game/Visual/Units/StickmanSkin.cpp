#include "game/Visual/Units/StickmanSkin.h"

#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"

namespace Korvane::Visual {

void StickmanSkin::Awake() {
    if (Attach) AttachToBone();
}

void StickmanSkin::AttachToBone() {
    Engine::GameObject* bone = Bone.Get();
    if (!bone) throw Engine::SetupError("[StickmanSkin] " + Owner().Name() + ": Bone is not set");
    Engine::Animator::PoseAbove(*bone);  // its place is kept against the bone as drawn
    Owner().SetParent(bone, true);
}

}  // namespace Korvane::Visual
