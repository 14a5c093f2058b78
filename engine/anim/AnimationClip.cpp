/*
 * Builds a clip's keyframed tracks and timed events, and samples a track at a given clip time.
 * Move, Rotate and Scale all end in AddTrack, which rejects bad keys and prepares what sampling
 * relies on: at least one key, times in order, a flag for tracks that never change and quaternions
 * for rotations. The two sampling methods repeat none of those checks, so a track must have come
 * through AddTrack first. ClipTime turns a running playing time into the clip time that sampling
 * expects.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

const char* PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Rotation:
            return "rotation";
        case AnimatedProperty::Scale:
            return "scale";
    }
    return "?";
}

// The segment holding `time` and how far along it is, shaped by the interpolation.
struct Segment {
    std::size_t from;
    std::size_t to;
    float t;
};

// Needs at least one key, in time order. Before the first key or from the last one on, both ends
// name the same key and t is 0. Linear keys at 0, 1 and 3 sampled at 2 give from 1, to 2, t 0.5.
Segment Locate(const std::vector<Keyframe>& keys, float time, KeyInterpolation interpolation) {
    if (time <= keys.front().time) return {0, 0, 0.0f};
    const std::size_t last = keys.size() - 1;
    if (time >= keys[last].time) return {last, last, 0.0f};
    // Clips have a handful of keys: a scan from the front beats a binary search.
    std::size_t to = 1;
    // Needs no bounds check: the last key is later than `time`, so the scan stops there at the
    // latest. Keys sharing a time are all stepped over, so at that moment the last of them
    // applies: keys at 0, 1, 1, 2 sampled at 1 give from 2, to 3.
    while (keys[to].time <= time)
        ++to;
    const std::size_t from = to - 1;
    float span = keys[to].time - keys[from].time;
    float t = span > 0.0f ? (time - keys[from].time) / span : 1.0f;
    // Flat at both keys: a quarter of the way in time is about 0.16 of the way in value.
    if (interpolation == KeyInterpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
    return {from, to, t};
}

}  // namespace

glm::vec3 AnimationTrack::SampleVector(float time) const {
    if (constant) return keys.front().value;
    Segment s = Locate(keys, time, interpolation);
    return glm::mix(keys[s.from].value, keys[s.to].value, s.t);
}

// Linear keys turn at an even speed (slerp). Smooth keys use a normalised lerp between
// neighbours kept in one hemisphere: the easing hides its slightly uneven speed, and it spares
// most bones of every figure the trigonometry.
glm::quat AnimationTrack::SampleRotation(float time) const {
    if (constant) return rotations.front();
    Segment s = Locate(keys, time, interpolation);
    // Outside the keys' range there is nothing to blend, so the stored rotation is returned as it
    // is.
    if (s.from == s.to) return rotations[s.from];
    if (interpolation == KeyInterpolation::Linear)
        return glm::slerp(rotations[s.from], rotations[s.to], s.t);
    // No sign test is needed before adding, because AddTrack has already put neighbours in one
    // hemisphere.
    return glm::normalize(rotations[s.from] * (1.0f - s.t) + rotations[s.to] * s.t);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(length), _loop(loop) {
    // Written as a negated comparison so that NaN fails too. ClipTime and the animator divide by
    // this length.
    if (!(length > 0.0f) || !std::isfinite(length))
        throw ArgumentError("AnimationClip '" + _name + "': length must be positive");
}

AnimationClip& AnimationClip::Move(std::string bone, std::vector<Keyframe> keys,
                                   KeyInterpolation interpolation) {
    return AddTrack(std::move(bone), AnimatedProperty::Position, std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Rotate(std::string bone, std::vector<Keyframe> keys,
                                     KeyInterpolation interpolation) {
    return AddTrack(std::move(bone), AnimatedProperty::Rotation, std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Scale(std::string bone, std::vector<Keyframe> keys,
                                    KeyInterpolation interpolation) {
    return AddTrack(std::move(bone), AnimatedProperty::Scale, std::move(keys), interpolation);
}

AnimationClip& AnimationClip::AddTrack(std::string bone, AnimatedProperty property,
                                       std::vector<Keyframe> keys, KeyInterpolation interpolation) {
    // Composed before `bone` is moved into the track, since the messages below still need the
    // name.
    const std::string where =
        "AnimationClip '" + _name + "', " + PropertyName(property) + " of '" + bone + "': ";
    if (keys.empty()) throw ArgumentError(where + "no keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float t = keys[i].time;
        // Both ends of the clip are allowed; NaN is refused.
        if (!(t >= 0.0f && t <= _length))
            throw ArgumentError(where + "key " + std::to_string(i) + " lies outside the clip");
        // Equal times pass: two keys at one moment make the value jump there.
        if (i > 0 && t < keys[i - 1].time)
            throw ArgumentError(where + "key " + std::to_string(i) + " comes before the previous");
    }
    // The animator applies every track on top of the rest pose, so two tracks for one property
    // would add up.
    for (const AnimationTrack& track : _tracks)
        if (track.bone == bone && track.property == property)
            throw ArgumentError(where + "animated twice");
    AnimationTrack track{std::move(bone), property, interpolation, std::move(keys), {}};
    // Compares the values as given, exactly. Rotation keys of 0 and 360 degrees therefore do not
    // count as constant.
    track.constant = std::all_of(track.keys.begin(), track.keys.end(), [&](const Keyframe& k) {
        return k.value == track.keys.front().value;
    });
    if (property == AnimatedProperty::Rotation) {
        // Converted once here, so sampling never goes back to Euler angles. The sign pass runs
        // front to back, each key being compared with a neighbour already settled.
        track.rotations.reserve(track.keys.size());
        for (const Keyframe& key : track.keys)
            track.rotations.push_back(Transform::FromEuler(key.value));
        // The short way round between neighbours, so a key at 350 after one at 10 turns 20.
        for (std::size_t i = 1; i < track.rotations.size(); ++i)
            if (glm::dot(track.rotations[i - 1], track.rotations[i]) < 0.0f)
                track.rotations[i] = -track.rotations[i];
    }
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
    if (!(time >= 0.0f && time <= _length))
        throw ArgumentError("AnimationClip '" + _name + "': event '" + name +
                            "' lies outside the clip");
    _events.push_back({time, std::move(name)});
    // Stable, so events at the same time keep the order they were added in.
    std::stable_sort(
        _events.begin(), _events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

float AnimationClip::ClipTime(double playingTime) const {
    if (playingTime <= 0.0) return 0.0f;
    if (!_loop) return static_cast<float>(std::min<double>(playingTime, _length));
    // Wrapped in double before narrowing, which keeps long playing times precise. With a length of
    // 2, 5.5 becomes 1.5 and exactly 2 becomes 0, not the end.
    return static_cast<float>(std::fmod(playingTime, static_cast<double>(_length)));
}

}  // namespace Engine
