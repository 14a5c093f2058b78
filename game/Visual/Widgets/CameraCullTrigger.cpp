/*
 * Swaps the camera's culling mask between the one read in Awake and NewMask, and restores the
 * first when disabled.
 */
#include "game/Visual/Widgets/CameraCullTrigger.h"

#include "engine/render/Camera.h"
#include "engine/ui/OpacityGroup.h"

namespace Korvane {

void CameraCullTrigger::Awake() {
    if (Camera) _defaultMask = Camera->CullingMask();
}

void CameraCullTrigger::OnEnable() {
    // With a group present, the choice is left to Update, which follows the group's opacity every
    // frame.
    if (!OpacityGroup && Camera) Camera->SetCullingMask(NewMask);
}

void CameraCullTrigger::OnDisable() {
    if (Camera) Camera->SetCullingMask(_defaultMask);
}

void CameraCullTrigger::Update() {
    if (!OpacityGroup || !Camera) return;
    Camera->SetCullingMask(OpacityGroup->Opacity() < 1.0f ? _defaultMask : NewMask);
}

void CameraCullTrigger::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Camera);
    map.Remap(OpacityGroup);
}

}  // namespace Korvane
