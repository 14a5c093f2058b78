#include "game/Misc/DebugBuildObjectOnly.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace Korvane {

void DebugBuildObjectOnly::Awake() {
    if (Engine::Log::IsDebugBuild()) return;
    // Destruction waits for the end of the frame: switched off now, so nothing sees it meanwhile.
    gameObject().SetActive(false);
    Engine::Destroy(&gameObject());
}

}  // namespace Korvane
