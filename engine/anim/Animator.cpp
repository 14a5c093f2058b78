/*
 * Plays a controller's states as clips on the parts below the owner, fading from one state to the
 * next. Setters store parameter values and mark the transitions as due. Each update then binds the
 * bones if needed, advances the clip times and sends events, looks for a transition, and either
 * writes the pose or leaves it owed. An owed pose is worked out from the playing state as it
 * stands when asked for, so whatever replaces that state has to settle the debt first. Bone slots
 * keep the order of the controller's bone list, because the states' tracks refer to bones by that
 * index.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Errors.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/render/MainViewFrustum.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

// Lives as long as the program, so the name getters can return a reference even when there is no
// state.
const std::string NO_STATE;

// Nearest first (breadth-first, children in order), so a figure's "Head" wins over an axe's
// head deeper down; inactive subtrees and parts on their way out are skipped.
GameObject* FindBone(GameObject& root, const std::string& name) {
    // The root only seeds the search: names are compared on children, so the owner itself is not
    // found as its own bone.
    std::vector<GameObject*> level{&root};
    std::vector<GameObject*> next;
    while (!level.empty()) {
        next.clear();
        for (GameObject* object : level)
            for (const auto& child : object->Children()) {
                if (!child->ActiveInHierarchy() || child->IsDestroyRequested()) continue;
                if (child->Name() == name) return child.get();
                next.push_back(child.get());
            }
        level.swap(next);
    }
    return nullptr;
}

// The set is shared by every animator and keyed by controller name and parameter name, not by the
// problem. A name first reported as missing is therefore not reported again for having the wrong
// type.
void WarnOnce(const AnimatorController& controller, std::string_view name, const char* problem) {
    static std::set<std::pair<std::string, std::string>> warned;
    if (warned.emplace(controller.Name(), std::string(name)).second)
        Log::Warning("[Animator] " + controller.Name() + ": " + problem + " '" + std::string(name) +
                     "'");
}

}  // namespace

Animator::Animator(AnimatorControllerPtr controller) {
    SetController(std::move(controller));
}

// The copy starts in the controller's default state, not where the other was playing, and binds
// its own bones later. The values are copied after Reset, which would otherwise put them back to
// their defaults.
Animator::Animator(const Animator& other)
    : Component(other), _controller(other._controller), _speed(other._speed) {
    Reset();
    _values = other._values;
}

void Animator::SetController(AnimatorControllerPtr controller) {
    // An owed pose is sampled from the old controller's states, so it has to be written before the
    // controller is swapped and Reset drops the debt.
    PoseNow();
    _controller = std::move(controller);
    Reset();
}

void Animator::Reset() {
    _poseDue = false;
    _values.clear();
    _current = {};
    _next = {};
    _fromSnapshot = false;
    _bound = false;
    if (!_controller) return;
    // One value per parameter, at the same index as in the controller. A trigger starts unset
    // whatever its default says.
    for (const AnimatorParameter& p : _controller->Parameters())
        _values.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    _current.state = _controller->DefaultState();
    _transitionsDue = true;
}

// Gives -1 when there is no controller (silently), the name is unknown or the type differs;
// setters then do nothing and getters answer false.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!_controller) return -1;
    int index = _controller->ParameterIndex(name);
    if (index < 0) {
        WarnOnce(*_controller, name, "no parameter");
        return -1;
    }
    if (_controller->Parameters()[static_cast<std::size_t>(index)].type != type) {
        WarnOnce(*_controller, name,
                 type == AnimatorParameterType::Bool ? "not a boolean:" : "not a trigger:");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool);
    if (i >= 0) SetValue(static_cast<std::size_t>(i), value);
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _values[static_cast<std::size_t>(i)];
}

// Takes an index, as from ParameterIndex, and checks its range but not the parameter's type. An
// index of -1 is ignored.
void Animator::SetBool(int parameter, bool value) {
    if (parameter >= 0 && static_cast<std::size_t>(parameter) < _values.size())
        SetValue(static_cast<std::size_t>(parameter), value);
}

void Animator::SetValue(std::size_t parameter, bool value) {
    // Setting the same value again does not make the transitions due, so callers may set a
    // parameter every frame at little cost.
    if (static_cast<bool>(_values[parameter]) == value) return;
    _values[parameter] = value;
    _transitionsDue = true;
}

int Animator::ParameterIndex(std::string_view name) const {
    return _controller ? _controller->ParameterIndex(name) : -1;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) SetValue(static_cast<std::size_t>(i), true);
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) SetValue(static_cast<std::size_t>(i), false);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && _values[static_cast<std::size_t>(i)];
}

void Animator::SetSpeed(float speed) {
    // Written as a negated test so that NaN is refused too. Zero is allowed and freezes both the
    // clips and a running fade.
    if (!(speed >= 0.0f)) throw ArgumentError("Animator::SetSpeed: speed must not be negative");
    _speed = speed;
}

const std::string& Animator::CurrentStateName() const {
    if (!_controller || _current.state < 0) return NO_STATE;
    return _controller->States()[static_cast<std::size_t>(_current.state)].name;
}

const std::string& Animator::NextStateName() const {
    if (!_controller || _next.state < 0) return NO_STATE;
    return _controller->States()[static_cast<std::size_t>(_next.state)].name;
}

// The share of the entered state in the shown pose: 0.05 s into a 0.2 s fade gives 0.25. Without a
// fade the current state has it all.
float Animator::TransitionWeight() const {
    if (_next.state < 0 || _fadeDuration <= 0.0f) return 1.0f;
    return std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
}

// During a fade this speaks of the state being entered. The time is not wrapped, so a looping 2 s
// clip played for 5 s gives 2.5.
float Animator::NormalizedTime() const {
    const Playing& p = _next.state >= 0 ? _next : _current;
    if (!_controller || p.state < 0) return 0.0f;
    const AnimationClip& clip = *_controller->States()[static_cast<std::size_t>(p.state)].clip;
    return static_cast<float>(p.time / clip.Length());
}

void Animator::Play(std::string_view state) {
    int index = _controller ? _controller->StateIndex(state) : -1;
    if (index < 0) throw ArgumentError("Animator::Play: no state '" + std::string(state) + "'");
    PoseNow();  // what the last update showed is kept, as if it had been written then
    // A hard cut that drops any fade. The entry is marked fresh so that an event at time 0 is
    // still sent on the first advance.
    _current = {index, 0.0, true};
    _next = {};
    _transitionsDue = true;
    _fromSnapshot = false;
    // Forces the next pose to be written even if its key equals the last one, as when the same
    // state is restarted.
    _posed = false;
}

void Animator::Update() {
    if (!_controller) return;
    FrameProfile::Scope profile(FramePart::Animation);
    if (!_bound) {
        PoseNow();  // bones about to be let go keep the last pose, as when written at once
        Bind();
    }
    Advance(Time::DeltaTime() * _speed);
    // Comes after the advance, so an exit time reached in this frame is acted on in this frame.
    EvaluateTransitions();
    // Only a drawn figure in the camera's view needs its pose now; the rest is written on demand.
    Runtime& runtime = Runtime::Current();
    if (runtime.FramesDrawn() &&
        runtime.Service<MainViewFrustum>().MaySee(Owner().GetTransform().Position(), VIEW_REACH)) {
        _poseDue = false;
        Pose();
    } else {
        // Clip times, events and transitions have already moved on; only the bone writes are put
        // off. Several skipped frames cost one pose, the latest.
        _poseDue = true;
    }
}

void Animator::PoseNow() {
    if (!_poseDue) return;
    _poseDue = false;
    Pose();
}

// Walks from the part up to the root and settles the owed pose of each animator met, since any of
// them may move the part.
void Animator::PoseAbove(GameObject& part) {
    for (GameObject* object = &part; object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* animator = dynamic_cast<Animator*>(component.get())) animator->PoseNow();
}

void Animator::Bind() {
    _bound = true;
    _posed = false;
    const std::vector<std::string>& names = _controller->Bones();
    // One slot per name, found or not, so the indices stay in step with the tracks. A missing bone
    // leaves its slot empty, and sampling and writing pass over it.
    std::vector<Bone> bones(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A bone met before keeps its rest pose: the figure may already be posed.
        GameObject* found = FindBone(Owner(), names[i]);
        if (i < _bones.size() && _bones[i].object.Get() == found) {
            bones[i] = _bones[i];
            continue;
        }
        if (!found) continue;
        const Transform& t = found->GetTransform();
        // Whether the rest rotation differs from identity; if it does not, sampling can skip a
        // quaternion product.
        bones[i] = {found,
                    {t.LocalPosition(), t.LocalRotation(), t.LocalScale()},
                    t.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    }
    _bones = std::move(bones);
    // No bone counts as being at rest yet, so the first write after binding sets every bone found.
    _atRest.assign(_bones.size(), 0);
    _animated.assign(_bones.size(), 0);
    _receivers.clear();
    for (AnimationEventReceiver* r : Owner().GetComponentsInChildren<AnimationEventReceiver>())
        _receivers.emplace_back(r);
}

void Animator::Advance(float dt) {
    if (dt <= 0.0f) return;
    // Both states keep playing during a fade. Fade time runs on the animator's speed but not on
    // the states' own speeds.
    const bool fading = _next.state >= 0;
    // Only the state being entered speaks; the one fading out is silent.
    Advance(_current, dt, !fading);
    if (!fading) return;
    Advance(_next, dt, true);
    _fadeElapsed += dt;
    if (_fadeElapsed >= _fadeDuration) {
        // The entered state keeps the time it has already played, so the end of the fade causes no
        // jump.
        _current = _next;
        _next = {};
        _fromSnapshot = false;
    }
}

void Animator::Advance(Playing& playing, float dt, bool sendEvents) {
    const AnimatorState& state = _controller->States()[static_cast<std::size_t>(playing.state)];
    // A fresh state starts from before zero, because the interval tested below leaves out its
    // start: from 0 an event at time 0 would be missed.
    const double from = playing.fresh ? -1.0 : playing.time;
    playing.time += static_cast<double>(dt) * state.speed;
    playing.fresh = false;
    if (!sendEvents || state.clip->Events().empty()) return;
    const AnimationClip& clip = *state.clip;
    const double length = clip.Length();
    // Every pass over an event between the old time and the new one sends it once.
    for (const AnimationEvent& e : clip.Events()) {
        if (!clip.Loop()) {
            if (from < e.time && e.time <= playing.time) SendEvent(e.name);
            continue;
        }
        // The first pass whose event lies after the old time. With length 2 and an event at 0.5,
        // going from 0.4 to 2.6 starts at k = 0 and sends at 0.5 and 2.5. Going on from exactly
        // 0.5 starts at k = 1, so nothing is sent twice. The lower bound of 0 shuts out passes
        // before the start.
        const double first = std::max(0.0, std::floor((from - e.time) / length) + 1.0);
        for (double k = first; e.time + k * length <= playing.time; k += 1.0)
            SendEvent(e.name);
    }
}

void Animator::SendEvent(const std::string& name) {
    // Receivers are gathered when binding, so each is checked again here: one destroyed or
    // disabled since then is passed over.
    for (const Ref<AnimationEventReceiver>& ref : _receivers)
        if (AnimationEventReceiver* r = ref.Get(); r && r->IsActiveAndEnabled())
            r->OnAnimationEvent(name);
}

bool Animator::Holds(const AnimatorTransition& t, const Playing& playing) const {
    if (t.exitTime) {
        const AnimatorState& state = _controller->States()[static_cast<std::size_t>(playing.state)];
        // Exit times are in clip lengths: 0.9 of a 2 s clip is 1.8 s. The playing time is not
        // wrapped, so a looping state stays past its exit time once it gets there.
        if (playing.time < static_cast<double>(*t.exitTime) * state.clip->Length()) return false;
    }
    for (const AnimatorCondition& c : t.conditions)
        if (static_cast<bool>(_values[static_cast<std::size_t>(c.parameter)]) != c.value)
            return false;
    return true;
}

// Nothing a transition tests can have changed since the last look (no parameter, not the
// state) unless the state has played up to an exit time: then the look is spared.
void Animator::EvaluateTransitions() {
    const Playing& playing = _next.state >= 0 ? _next : _current;
    if (!_transitionsDue && playing.time < _exitFrom) return;
    _transitionsDue = false;
    const AnimatorState& state = _controller->States()[static_cast<std::size_t>(playing.state)];
    // The earliest exit time among the transitions that could apply, or infinity if none has one;
    // then only a changed parameter or state brings another look.
    _exitFrom = std::numeric_limits<double>::infinity();
    auto firstExit = [&](const std::vector<AnimatorTransition>& transitions) {
        for (const AnimatorTransition& t : transitions)
            if (t.exitTime)
                _exitFrom =
                    std::min(_exitFrom, static_cast<double>(*t.exitTime) * state.clip->Length());
    };
    firstExit(_controller->AnyStateTransitions());
    firstExit(state.transitions);
    // Transitions from any state go before the state's own, and within a list the first that holds
    // wins. At most one begins per update.
    for (const AnimatorTransition& t : _controller->AnyStateTransitions()) {
        if (t.destination == playing.state && !t.canTransitionToSelf) continue;
        if (Holds(t, playing)) return Begin(t);
    }
    for (const AnimatorTransition& t : state.transitions)
        if (Holds(t, playing)) return Begin(t);
}

void Animator::Begin(const AnimatorTransition& t) {
    _transitionsDue = true;  // the state entered has its own transitions
    // Uses up only the triggers this transition tested; other triggers stay set and booleans keep
    // their values.
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->Parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            _values[static_cast<std::size_t>(c.parameter)] = false;
    const Playing entered{t.destination, 0.0, true};
    if (t.duration <= 0.0f) {
        _current = entered;
        _next = {};
        _fromSnapshot = false;
        return;
    }
    if (_next.state >= 0) {
        // Interrupted: the new fade starts from the pose shown right now.
        RefreshLive();
        // Freezing the mix means that repeated interruptions still blend just two poses.
        // Interrupted at weight 0.25, the snapshot holds three quarters of the old pose and a
        // quarter of the entered one. If that fade itself began from a snapshot, the snapshot
        // stands in for the old state.
        if (_fromSnapshot)
            _pose = _snapshot;
        else
            Sample(_current, ClipTime(_current), _pose);
        Sample(_next, ClipTime(_next), _entered);
        Blend(_pose, TransitionWeight());
        _snapshot = _pose;
        _fromSnapshot = true;
        _current = _next;
    }
    _next = entered;
    _fadeElapsed = 0.0f;
    _fadeDuration = t.duration;
}

float Animator::ClipTime(const Playing& playing) const {
    if (playing.state < 0) return 0.0f;
    return _controller->States()[static_cast<std::size_t>(playing.state)].clip->ClipTime(
        playing.time);
}

// Starts each bone from its rest pose, so bones without a track come out at rest. Needs
// RefreshLive to have run first, and marks the bones it moves for Write.
void Animator::Sample(const Playing& playing, float clipTime, std::vector<BonePose>& out) {
    out.resize(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i)
        out[i] = _bones[i].rest;
    const AnimatorState& state = _controller->States()[static_cast<std::size_t>(playing.state)];
    const std::vector<AnimationTrack>& tracks = state.clip->Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::size_t bone = static_cast<std::size_t>(state.trackBones[i]);
        if (!_live[bone]) continue;
        _animated[bone] = 1;
        const AnimationTrack& track = tracks[i];
        BonePose& pose = out[bone];
        switch (track.property) {
            case AnimatedProperty::Position:
                pose.position += track.SampleVector(clipTime);
                break;
            case AnimatedProperty::Rotation:
                // Most parts are built unturned: their key is the whole rotation.
                pose.rotation = _bones[bone].turned ? pose.rotation * track.SampleRotation(clipTime)
                                                    : track.SampleRotation(clipTime);
                break;
            case AnimatedProperty::Scale:
                pose.scale *= track.SampleVector(clipTime);
                break;
        }
    }
}

// `_entered` blended into `into` with the entered state's weight.
void Animator::Blend(std::vector<BonePose>& into, float weight) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        into[i].position = glm::mix(into[i].position, _entered[i].position, weight);
        // Normalised lerp: over a short fade it looks the same as slerp at a fraction of the cost.
        glm::quat to = _entered[i].rotation;
        // A quaternion and its negative are the same rotation; flipping the sign makes the blend
        // turn the short way round.
        if (glm::dot(into[i].rotation, to) < 0.0f) to = -to;
        into[i].rotation = glm::normalize(into[i].rotation * (1.0f - weight) + to * weight);
        into[i].scale = glm::mix(into[i].scale, _entered[i].scale, weight);
    }
}

void Animator::Pose() {
    // A pose that cannot have changed (a held end, a paused game) is not written again.
    const float currentTime = ClipTime(_current);
    const float nextTime = ClipTime(_next);
    // Clip times are compared, not playing times, so a clip held at its end gives an equal key.
    // The fade time counts only while fading.
    const PoseKey key{_current.state, _next.state, currentTime, nextTime,
                      _next.state >= 0 ? _fadeElapsed : 0.0f};
    if (_posed && key == _lastPose) return;
    _lastPose = key;
    _posed = true;
    RefreshLive();
    const std::size_t count = _bones.size();
    _animated.assign(count, 0);
    if (_next.state < 0) {
        Sample(_current, currentTime, _pose);
    } else {
        if (_fromSnapshot) {
            _pose = _snapshot;
            _animated.assign(count, 1);  // the pose left off may hold any bone anywhere
        } else {
            Sample(_current, currentTime, _pose);
        }
        Sample(_next, nextTime, _entered);
        Blend(_pose, TransitionWeight());
    }
    Write(_pose);
}

// Looks each bone up once per pose. The plain pointers are meant for the pose at hand, since a
// part may be gone by the next; a null entry is skipped.
void Animator::RefreshLive() {
    _live.resize(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i)
        _live[i] = _bones[i].object.Get();
}

// A bone no track moves is set back to rest once, not again every frame.
void Animator::Write(const std::vector<BonePose>& pose) {
    for (std::size_t i = 0; i < _live.size(); ++i) {
        GameObject* object = _live[i];
        if (!object || (_atRest[i] && !_animated[i])) continue;
        Transform& t = object->GetTransform();
        t.SetLocalPosition(pose[i].position);
        t.SetLocalRotation(pose[i].rotation);
        t.SetLocalScale(pose[i].scale);
        // An unanimated bone has just received its rest pose, so later writes leave it alone until
        // a track moves it again. After a change from a clip that moves an arm to one that does
        // not, the arm is put back once.
        _atRest[i] = !_animated[i];
    }
}

}  // namespace Engine
