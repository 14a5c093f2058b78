#pragma once
// The state machine an Animator runs: parameters (named booleans and triggers), states that
// play clips, and transitions between them.
//
// A transition fires when all its conditions hold and, if it has an exit time, once its
// state has played that far (in lengths of its clip: 1 is the end of the first play). Firing
// consumes the triggers it tested. Transitions from "any state" are checked before the current
// state's own, each list in the order written; the first that holds wins, one per frame.
// Controllers are immutable and shared by every animator that runs them: build one with
// AnimatorControllerBuilder.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = -1;
    /// For a boolean, the value it must have; a trigger must be set.
    bool value = true;
};

struct AnimatorTransition {
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    /// Seconds of cross-fade from the old state's pose to the new one's.
    float duration = 0.1f;
    /// Whether an any-state transition may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    /// For each track of the clip, its bone's index in the controller's Bones().
    std::vector<int> trackBones;
};

class AnimatorController {
public:
    const std::string& Name() const { return _name; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyState; }
    int DefaultState() const { return _defaultState; }
    /// -1 when absent.
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    /// Every bone any clip animates, each once, in order of first use.
    const std::vector<std::string>& Bones() const { return _bones; }

private:
    friend class AnimatorControllerBuilder;
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyState;
    std::vector<std::string> _bones;
    int _defaultState = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// Writes a controller by names; Build checks that every name is known.
class AnimatorControllerBuilder {
public:
    /// One transition being written; its calls chain.
    class TransitionBuilder {
    public:
        /// Holds while the boolean `parameter` is true, or while the trigger is set.
        TransitionBuilder& When(std::string parameter);
        /// Holds while the boolean `parameter` is false.
        TransitionBuilder& WhenNot(std::string parameter);
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& Fade(float seconds);
        TransitionBuilder& CanTransitionToSelf(bool can = true);

    private:
        friend class AnimatorControllerBuilder;
        std::string _from;  // empty: any state
        std::string _to;
        std::vector<std::pair<std::string, bool>> _conditions;
        std::optional<float> _exitTime;
        float _fade = 0.1f;
        bool _toSelf = false;
    };

    explicit AnimatorControllerBuilder(std::string name);

    AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& Trigger(std::string name);
    /// The first state added is where playing starts.
    AnimatorControllerBuilder& State(std::string name, AnimationClipPtr clip, float speed = 1.0f);
    TransitionBuilder& Transition(std::string from, std::string to);
    TransitionBuilder& AnyState(std::string to);

    /// Throws ArgumentError naming the controller and the fault: no states, a repeated name, a
    /// clip missing, an unknown state or parameter, a condition on a trigger that tests false,
    /// a transition with neither a condition nor an exit time (it would fire every frame), a
    /// negative fade or exit time.
    AnimatorControllerPtr Build() const;

private:
    AnimatorController _controller;
    std::deque<TransitionBuilder> _transitions;
};

}  // namespace Engine
