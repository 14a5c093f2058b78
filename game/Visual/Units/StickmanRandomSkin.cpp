/*
 * Picks one index at random, attaches that skin to its bone and destroys the owners of the others;
 * an empty list changes nothing.
 */
#include "game/Visual/Units/StickmanRandomSkin.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Visual {

void StickmanRandomSkin::Start() {
    if (Skins.empty()) return;
    const int chosen = Engine::Random::Range(0, static_cast<int>(Skins.size()));
    for (int i = 0; i < static_cast<int>(Skins.size()); ++i) {
        StickmanSkin* skin = Skins[static_cast<std::size_t>(i)].Get();
        if (!skin) continue;
        if (i == chosen) {
            skin->AttachToBone();
        } else {
            // Deactivated first, so the piece stops showing even if the destruction takes effect
            // later.
            skin->Owner().SetActive(false);
            Engine::Destroy(&skin->Owner());
        }
    }
}

void StickmanRandomSkin::RemapReferences(const Engine::ReferenceMap& map) {
    for (Engine::Ref<StickmanSkin>& skin : Skins)
        map.Remap(skin);
}

}  // namespace Korvane::Visual
