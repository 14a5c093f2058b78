#pragma once
// An obstacle on the battlefield: carved out of the navigation mesh, and the one of two touching
// obstacles that hears of the contact first removes itself.

#include "engine/scene/Component.h"

namespace Korvane {

class Obstacle : public Engine::Component {
public:
    bool IsDestroyed() const { return _isDestroyed; }

protected:
    void Awake() override;
    void OnCollisionEnter(Engine::BoxCollider& other) override;

private:
    bool _isDestroyed = false;
};

}  // namespace Korvane
