/*
 * Turns a controller written by names into the index-based form that is played. The builder's
 * calls only record what they are given, so a transition may name a state or parameter that is
 * added later. Build then copies the record, checks it and resolves names to indices: parameters
 * first, then states with their bones, and transitions last, because these look up both. The
 * indices are positions in the controller's lists, so those lists must keep their order once
 * built.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Engine {

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The first state of that name wins, which Build relies on to find repeated names.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

using Builder = AnimatorControllerBuilder;

Builder::TransitionBuilder& Builder::TransitionBuilder::When(std::string parameter) {
    _conditions.emplace_back(std::move(parameter), true);
    return *this;
}

Builder::TransitionBuilder& Builder::TransitionBuilder::WhenNot(std::string parameter) {
    _conditions.emplace_back(std::move(parameter), false);
    return *this;
}

// Stored unchecked; a negative value is reported by Build, which can name the transition.
Builder::TransitionBuilder& Builder::TransitionBuilder::ExitTime(float normalizedTime) {
    _exitTime = normalizedTime;
    return *this;
}

Builder::TransitionBuilder& Builder::TransitionBuilder::Fade(float seconds) {
    _fade = seconds;
    return *this;
}

Builder::TransitionBuilder& Builder::TransitionBuilder::CanTransitionToSelf(bool can) {
    _toSelf = can;
    return *this;
}

Builder::AnimatorControllerBuilder(std::string name) {
    _controller._name = std::move(name);
}

Builder& Builder::Bool(std::string name, bool defaultValue) {
    _controller._parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
    return *this;
}

Builder& Builder::Trigger(std::string name) {
    _controller._parameters.push_back({std::move(name), AnimatorParameterType::Trigger, false});
    return *this;
}

Builder& Builder::State(std::string name, AnimationClipPtr clip, float speed) {
    _controller._states.push_back({std::move(name), std::move(clip), speed, {}, {}});
    return *this;
}

// The reference handed out stays valid while more transitions are added, because a deque does not
// move its elements when it grows at the end; a vector could leave it dangling.
Builder::TransitionBuilder& Builder::Transition(std::string from, std::string to) {
    auto& t = _transitions.emplace_back();
    t._from = std::move(from);
    t._to = std::move(to);
    return t;
}

Builder::TransitionBuilder& Builder::AnyState(std::string to) {
    // An empty source name is the mark for any state, which Build tests for.
    return Transition({}, std::move(to));
}

AnimatorControllerPtr Builder::Build() const {
    // Working on a copy leaves the builder unchanged, even when a check throws, and keeps later
    // builder calls from reaching a controller already shared.
    auto controller = std::make_shared<AnimatorController>(_controller);
    const std::string where = "AnimatorController '" + controller->_name + "': ";
    if (controller->_states.empty()) throw ArgumentError(where + "has no states");
    const auto& params = controller->_parameters;
    for (std::size_t i = 0; i < params.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (params[i].name == params[j].name)
                throw ArgumentError(where + "parameter '" + params[i].name + "' is declared twice");
    auto& bones = controller->_bones;
    for (std::size_t i = 0; i < controller->_states.size(); ++i) {
        AnimatorState& state = controller->_states[i];
        if (!state.clip) throw ArgumentError(where + "state '" + state.name + "' has no clip");
        // A repeated name resolves to its first holder: with Idle, Walk, Idle, the lookup for i =
        // 2 returns 0, so the second Idle is refused.
        if (static_cast<std::size_t>(controller->StateIndex(state.name)) != i)
            throw ArgumentError(where + "state '" + state.name + "' is declared twice");
        for (const AnimationTrack& track : state.clip->Tracks()) {
            // All states share one bone list. If the first clip has tracks for hip and arm and the
            // second for arm and leg, the list becomes hip, arm, leg, and trackBones are {0, 1}
            // and {1, 2}. Insert may reallocate, so its returned iterator replaces the old one.
            auto it = std::find(bones.begin(), bones.end(), track.bone);
            if (it == bones.end()) it = bones.insert(bones.end(), track.bone);
            state.trackBones.push_back(static_cast<int>(it - bones.begin()));
        }
    }
    // Going through the transitions in the order written keeps that order within each list, and
    // the order decides which one wins.
    for (const TransitionBuilder& t : _transitions) {
        const std::string name =
            where + "transition " + (t._from.empty() ? "any state" : t._from) + " -> " + t._to;
        AnimatorTransition out;
        out.destination = controller->StateIndex(t._to);
        if (out.destination < 0) throw ArgumentError(name + ": unknown state '" + t._to + "'");
        for (const auto& [parameter, value] : t._conditions) {
            int index = controller->ParameterIndex(parameter);
            if (index < 0) throw ArgumentError(name + ": unknown parameter '" + parameter + "'");
            if (params[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger &&
                !value)
                throw ArgumentError(name + ": trigger '" + parameter + "' can only be tested set");
            out.conditions.push_back({index, value});
        }
        if (out.conditions.empty() && !t._exitTime)
            throw ArgumentError(name + ": needs a condition or an exit time");
        // The negated comparison also refuses NaN, which a plain test for below zero would let
        // through; the fade check does the same.
        if (t._exitTime && !(*t._exitTime >= 0.0f))
            throw ArgumentError(name + ": exit time must not be negative");
        if (!(t._fade >= 0.0f)) throw ArgumentError(name + ": fade must not be negative");
        out.exitTime = t._exitTime;
        out.duration = t._fade;
        out.canTransitionToSelf = t._toSelf;
        // Only a named source has to exist as a state; the transition is stored with that state,
        // so playing it needs no search by source.
        if (t._from.empty()) {
            controller->_anyState.push_back(std::move(out));
        } else {
            int from = controller->StateIndex(t._from);
            if (from < 0) throw ArgumentError(name + ": unknown state '" + t._from + "'");
            controller->_states[static_cast<std::size_t>(from)].transitions.push_back(
                std::move(out));
        }
    }
    return controller;
}

}  // namespace Engine
