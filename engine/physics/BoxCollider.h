#pragma once
// A box-shaped collision volume that follows its object's transform, rotation and scale included.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/OrientedBox.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A trigger reports every collider that enters it (OnTriggerEnter on the trigger's
/// components); two solid colliders that start touching both hear OnCollisionEnter. Nothing
/// is pushed apart: this layer reports contacts, it does not simulate bodies.
class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other)
        : Component(other),
          _center(other._center),
          _size(other._size),
          _isTrigger(other._isTrigger) {}

    /// Centre in the object's local frame.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center) {
        _center = center;
        _shapeChanged = true;
    }
    /// Full size along the local axes, before the object's scale.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        _shapeChanged = true;
    }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    /// The box as it stands now in the world.
    OrientedBox WorldBox() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
    bool _isTrigger = false;
    std::size_t _slot = 0;             // place in the world's list while enabled
    OrientedBox _box;                  // as of the last collision step
    glm::vec3 _min{0.0f}, _max{0.0f};  // its bounds
    std::uint64_t _boxStep = 0;        // the step that box is from
    std::uint64_t _boxClock = 0;       // the transforms' change clock when it was taken
    bool _shapeChanged = true;         // centre or size set since
    bool _boxMoved = true;             // it differs from the one of the step before
    bool _hears = false;               // its object may hear the contacts it takes part in
    bool _wasTrigger = false;          // IsTrigger as of the last step
    bool _hearsKnown = false;          // _hears holds for this version of the object's components
    std::uint32_t _hearsVersion = 0;
};

}  // namespace Engine
