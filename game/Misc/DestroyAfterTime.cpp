/*
 * Awake copies Delay into a one-shot timer that Update ticks, so Delay must be set before Awake.
 */
#include "game/Misc/DestroyAfterTime.h"

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace Korvane::Misc {

void DestroyAfterTime::Awake() {
    _timer = Timer(Delay, false, [this] { Engine::Destroy(&gameObject()); });
}

void DestroyAfterTime::Update() {
    _timer.Tick(Engine::Time::DeltaTime());
}

}  // namespace Korvane::Misc
