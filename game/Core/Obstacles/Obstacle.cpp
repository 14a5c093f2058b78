/*
 * Halves the navigation shape at start and settles contacts between two obstacles so that one
 * remains.
 */
#include "game/Core/Obstacles/Obstacle.h"

#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"

namespace Korvane {

void Obstacle::Awake() {
    // Units may pass closer than the obstacle's full size.
    if (auto* shape = GetComponent<Engine::NavObstacle>()) shape->SetSize(shape->Size() * 0.5f);
}

void Obstacle::OnCollisionEnter(Engine::BoxCollider& other) {
    if (_isDestroyed) return;
    auto* partner = other.GetComponent<Obstacle>();
    if (!partner || partner->IsDestroyed()) return;
    // Set before Destroy, so the partner, hearing of the same contact later, sees it and stays.
    _isDestroyed = true;
    Engine::Destroy(&gameObject());
}

}  // namespace Korvane
