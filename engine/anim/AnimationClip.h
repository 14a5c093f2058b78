#pragma once
// A named motion of a figure's parts: keyframed position, rotation and scale curves per bone,
// playing once or looping, with named events along the way.
//
// Keys are relative to the pose the figure was built in (its rest pose), so one clip suits
// figures of different proportions: a position key is added to the bone's rest position, a
// rotation key (Euler degrees, the transform's z-x-y order) turns the bone within its rest
// frame, a scale key multiplies its rest scale. A bone is named, not pathed: the animator binds
// it to the first active object of that name below it, so every skin of a figure shares clips.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

enum class AnimatedProperty { Position, Rotation, Scale };

/// How values move between two keys: straight, or easing in and out of each key.
enum class KeyInterpolation { Linear, Smooth };

struct Keyframe {
    /// Seconds from the clip's start, 0..length.
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct AnimationTrack {
    std::string bone;
    AnimatedProperty property = AnimatedProperty::Rotation;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    std::vector<Keyframe> keys;
    /// Rotation keys as quaternions (filled for rotation tracks).
    std::vector<glm::quat> rotations;
    /// Every key holds the same value: sampling returns it without searching.
    bool constant = false;

    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    /// The message sent to the animator's receivers (see AnimationEventReceiver).
    std::string name;
};

class AnimationClip {
public:
    /// Throws ArgumentError unless `length` is positive and finite.
    AnimationClip(std::string name, float length, bool loop);

    /// Adds a track; throws ArgumentError (naming the clip and bone) for no keys, keys out of
    /// 0..length or out of order, or a bone already animated in that property.
    AnimationClip& Move(std::string bone, std::vector<Keyframe> keys,
                        KeyInterpolation interpolation = KeyInterpolation::Smooth);
    AnimationClip& Rotate(std::string bone, std::vector<Keyframe> keys,
                          KeyInterpolation interpolation = KeyInterpolation::Smooth);
    AnimationClip& Scale(std::string bone, std::vector<Keyframe> keys,
                         KeyInterpolation interpolation = KeyInterpolation::Smooth);
    /// An event at `time` (0..length), sent once each time playback passes it.
    AnimationClip& Event(float time, std::string name);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

    /// Clip time for a playing time: wrapped when looping, held at the end otherwise.
    float ClipTime(double playingTime) const;

private:
    AnimationClip& AddTrack(std::string bone, AnimatedProperty property, std::vector<Keyframe> keys,
                            KeyInterpolation interpolation);

    std::string _name;
    float _length;
    bool _loop;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace Engine
