#pragma once
// Position, rotation and scale of a game object, local to its parent and in the world.
// Conventions: y up, z forward, x right; Euler angles in degrees, applied z, then x, then y.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& Owner() const { return *_owner; }
    Transform* Parent() const;
    /// Reparents the owning object; null makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { Assign(_localPosition, p); }
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) { Assign(_localRotation, glm::normalize(q)); }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) { Assign(_localScale, s); }
    glm::vec3 LocalEulerAngles() const { return ToEuler(_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        Assign(_localRotation, FromEuler(degrees));
    }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    /// World scale, ignoring any skew from rotated parents.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// The place in the parent: translation * rotation * scale.
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    /// Turns so that forward points at `target`, keeping `worldUp` up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    /// A count that moves on whenever any transform changes, for telling later whether one did.
    static std::uint64_t ChangeClock() { return s_changeClock; }
    /// Whether this transform or one of its parents has changed (or been reparented) since
    /// `ChangeClock()` read `clock`: if not, its world matrix is what it was then, to the bit.
    bool ChangedSince(std::uint64_t clock) const;

    /// Degrees, each in [0, 360), for the z-x-y order above.
    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat FromEuler(const glm::vec3& degrees);

private:
    friend class GameObject;
    friend class SceneManager;
    void Touch() { _changed = ++s_changeClock; }
    /// Setting what is there already (units standing still are placed every frame) is no change.
    /// The value is stored all the same: it may differ in the sign of a zero.
    template <typename T>
    void Assign(T& field, const T& value) {
        if (field != value) Touch();
        field = value;
    }

    // One clock for every transform: scenes are built and changed on the main thread only.
    static inline std::uint64_t s_changeClock = 0;
    GameObject* _owner;
    std::uint64_t _changed = ++s_changeClock;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);  // w first
    glm::vec3 _localScale{1.0f};
};

}  // namespace Engine
