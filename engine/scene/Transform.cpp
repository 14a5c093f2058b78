/*
 * Derives world placement on demand from the local position, rotation and scale, the only
 * placement values stored. World reads recurse through the owner's parents up to the root, so
 * their cost grows with depth. World position and rotation setters convert through the parent and
 * store with Assign, which stamps the shared change clock when a value differs; ChangedSince
 * compares those stamps.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to 360.0f, which lies outside [0, 360),
    // so values this close to a full turn become 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

Transform* Transform::Parent() const {
    GameObject* parent = _owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _owner->SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

bool Transform::ChangedSince(std::uint64_t clock) const {
    // A parent's change moves its children without stamping them, hence the walk to the root. The
    // comparison is strict: a change stamped 7 is already covered by a clock read as 7.
    for (const GameObject* o = _owner; o; o = o->Parent())
        if (o->_transform._changed > clock) return true;
    return false;
}

glm::mat4 Transform::LocalMatrix() const {
    // Written out: the products with the unit parts of translate * rotate * scale add nothing
    // but zeros.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    return glm::mat4(glm::vec4(r[0] * _localScale.x, 0.0f), glm::vec4(r[1] * _localScale.y, 0.0f),
                     glm::vec4(r[2] * _localScale.z, 0.0f), glm::vec4(_localPosition, 1.0f));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = Parent();
    Assign(_localPosition, parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    // World is parent * local, so the parent's inverse goes on the left; quaternion products do
    // not commute.
    Assign(_localRotation,
           glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world));
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = _localRotation * (_localScale * local) + _localPosition;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the outside in: the parents first, then translation, rotation and
// scale. An axis scaled to 0 has no inverse and yields 0 instead of a division by zero.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* parent = Parent();
    glm::vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    p = glm::inverse(_localRotation) * (p - _localPosition);
    return {_localScale.x != 0 ? p.x / _localScale.x : 0.0f,
            _localScale.y != 0 ? p.y / _localScale.y : 0.0f,
            _localScale.z != 0 ? p.z / _localScale.z : 0.0f};
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 forward = target - Position();
    if (glm::length(forward) < 1e-6f) return;
    forward = glm::normalize(forward);
    glm::vec3 right = glm::cross(worldUp, forward);
    // Looking straight along worldUp leaves no cross product to normalize, so the x axis stands
    // in.
    if (glm::length(right) < 1e-6f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    glm::vec3 up = glm::cross(forward, right);
    glm::mat3 basis(right, up, forward);  // columns: where x, y and z point
    SetRotation(glm::quat_cast(basis));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Decompose R = Ry * Rx * Rz: element (1,2) of R (row 1, column 2) is -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Both atan2 pairs carry a factor cos(x), which cancels until it nears 0; the limit is about
    // 89.2 degrees.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only a combination of y and z is defined here: (90, 50, 20) comes back as (90, 30, 0).
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace Engine
