#pragma once
// One alternative piece of a randomly dressed figure (a hat, a mask), built where it sits on
// the figure; with Attach it goes onto its Bone when created, so it follows the bone's motion.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Korvane::Visual {

class StickmanSkin : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Bone;
    bool Attach = false;

    /// Moves this object under Bone, keeping its place in the world; throws SetupError when
    /// Bone is not set.
    void AttachToBone();

protected:
    void Awake() override;
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(Bone); }
};

}  // namespace Korvane::Visual
