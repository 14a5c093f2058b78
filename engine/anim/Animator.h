#pragma once
// Plays an AnimatorController on a figure: keeps its parameters, runs its transitions, and
// poses the figure's bones from the playing clips every frame, cross-fading between states.
//
// Time is the scaled frame time times Speed(), so a paused game (or Speed 0) holds the pose.
// Bones are found by name below the animator's object (the nearest of that name) the first
// time it updates, after the creation hooks, so a skin removed at creation is never bound.
// Their built pose is the rest pose that clips move from, and a bone the playing clip does
// not animate returns to it.
// Posing only writes local transforms: the renderer draws the parts as before, instanced.
// When the frames are not drawn, posing waits until something asks (PoseNow, PoseAbove), and
// then writes the same pose the last update would have written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {

class AnimationEventReceiver;
class GameObject;

class Animator final : public Component {
public:
    /// How far from its object a figure's parts may reach, world units: a figure whose object is
    /// farther than this outside the main camera's view is posed only when asked.
    static constexpr float VIEW_REACH = 4.0f;

    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);
    /// The copy runs the same controller with the same parameter values, from its default
    /// state, and binds its own bones.
    Animator(const Animator& other);

    const AnimatorControllerPtr& Controller() const { return _controller; }
    /// Starts over: default state, default parameter values, bones bound again.
    void SetController(AnimatorControllerPtr controller);

    // Parameters by name. An unknown name, or a boolean used as a trigger (or the reverse), is
    // reported once per controller and name as a warning and otherwise ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// By index (ParameterIndex), for drivers that set the same boolean every frame; an index
    /// out of range is ignored. The caller is sure the parameter is a boolean.
    void SetBool(int parameter, bool value);
    /// -1 when the controller has no such parameter.
    int ParameterIndex(std::string_view name) const;
    /// Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// Playback speed factor, 0 and up; 0 holds the pose. Throws ArgumentError when negative.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    /// The state playing; during a cross-fade, the one being left.
    const std::string& CurrentStateName() const;
    /// During a cross-fade, the state being entered; empty otherwise.
    const std::string& NextStateName() const;
    bool IsInTransition() const { return _next.state >= 0; }
    /// Share of the entered state in the pose during a cross-fade (0..1); 1 otherwise.
    float TransitionWeight() const;
    /// Seconds played of the current state (of the entered one during a cross-fade) over its
    /// clip's length, not wrapped: 2.5 is halfway through the third loop.
    float NormalizedTime() const;

    /// Jumps to `state` at once, without a fade; throws ArgumentError for an unknown state.
    void Play(std::string_view state);
    /// Finds the bones again at the next update (after a figure's parts were replaced).
    void Rebind() { _bound = false; }

    /// In frames nobody draws (Runtime::FramesDrawn false) the bones are posed only when asked:
    /// this writes the pose of the last update if it waits. A reader of a bone's world place
    /// in such a frame calls PoseAbove first.
    void PoseNow();
    /// PoseNow for every animator on `part` and its ancestors.
    static void PoseAbove(GameObject& part);

protected:
    void Update() override;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;
        bool fresh = true;  // entered and not yet advanced: events at 0 are still to come
    };
    struct BonePose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    struct Bone {
        Ref<GameObject> object;
        BonePose rest;
        bool turned = false;  // a rest rotation other than none: keys turn within it
    };
    // What the last written pose was made of.
    struct PoseKey {
        int current = -1;
        int next = -1;
        float currentTime = 0.0f;
        float nextTime = 0.0f;
        float fade = 0.0f;
        bool operator==(const PoseKey&) const = default;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void SetValue(std::size_t parameter, bool value);
    void Reset();
    void Bind();
    void Advance(float dt);
    void Advance(Playing& playing, float dt, bool sendEvents);
    void EvaluateTransitions();
    bool Holds(const AnimatorTransition& transition, const Playing& playing) const;
    void Begin(const AnimatorTransition& transition);
    float ClipTime(const Playing& playing) const;
    void Sample(const Playing& playing, float clipTime, std::vector<BonePose>& out);
    void Pose();
    void RefreshLive();
    void Blend(std::vector<BonePose>& into, float weight);
    void Write(const std::vector<BonePose>& pose);
    void SendEvent(const std::string& name);

    AnimatorControllerPtr _controller;
    std::vector<char> _values;
    float _speed = 1.0f;

    bool _transitionsDue = true;  // a parameter or the state changed since the last look
    double _exitFrom = 0.0;       // playing time of the state's first exit time

    Playing _current;
    Playing _next;  // state -1 unless cross-fading
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    bool _fromSnapshot = false;  // a fade that interrupted another starts from the pose it left

    bool _bound = false;
    std::vector<Bone> _bones;
    std::vector<Ref<AnimationEventReceiver>> _receivers;
    std::vector<GameObject*> _live;  // the bones' objects this frame
    std::vector<char> _animated;     // a bone some track of the pose moves
    std::vector<char> _atRest;       // a bone last written with its rest pose
    PoseKey _lastPose;
    bool _posed = false;
    bool _poseDue = false;  // an update's pose is still to be written
    std::vector<BonePose> _pose;
    std::vector<BonePose> _entered;
    std::vector<BonePose> _snapshot;
};

}  // namespace Engine
