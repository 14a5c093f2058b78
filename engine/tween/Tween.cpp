/*
 * Forwards handle calls to the shared TweenCore, giving neutral answers or doing nothing when the
 * handle is empty. Queries and settings reach the core directly, while Pause, Play, Complete and
 * Kill first pass through Controlled, which refuses a tween owned by a sequence.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>

#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweener.h"

namespace Engine {

bool Tween::IsActive() const {
    return _core && _core->IsActive();
}
bool Tween::IsPlaying() const {
    return _core && _core->IsPlaying();
}
bool Tween::IsComplete() const {
    return _core && _core->IsComplete();
}
float Tween::Duration() const {
    return _core ? static_cast<float>(_core->Duration()) : 0.0f;
}
float Tween::Elapsed() const {
    return _core ? static_cast<float>(_core->Position()) : 0.0f;
}
int Tween::CompletedLoops() const {
    return _core ? _core->CompletedLoops() : 0;
}

// Returns null for an empty handle, which the callers test before acting; a nested tween throws
// instead of being ignored.
TweenCore* Tween::Controlled() const {
    if (_core && _core->IsNested())
        throw std::logic_error("Tween: a tween inside a sequence is controlled by its sequence");
    return _core.get();
}

Tween& Tween::SetEase(Ease ease) {
    // Resets the parameter to the default of the new curve, so an overshoot or run count set
    // earlier does not carry over.
    return SetEase(ease, DefaultEaseParameter(ease));
}

Tween& Tween::SetEase(Ease ease, float parameter) {
    // The cast gives null both for an empty handle and for a core that is no Tweener; the second
    // test separates them, so only the latter throws.
    if (auto* tweener = dynamic_cast<Tweener*>(_core.get()))
        tweener->SetEase(ease, parameter);
    else if (_core)
        throw std::logic_error("Tween: a sequence plays each tween with its own ease");
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (_core) _core->SetLoops(loops);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (_core) _core->SetUnscaledTime(unscaled);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (_core) _core->SetTarget(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) _core->SetOnComplete(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (_core) _core->SetOnUpdate(std::move(callback));
    return *this;
}

void Tween::Pause() {
    if (TweenCore* core = Controlled()) core->Pause();
}

void Tween::Play() {
    if (TweenCore* core = Controlled()) core->Play();
}

void Tween::Complete() {
    if (TweenCore* core = Controlled()) core->Complete();
}

void Tween::Kill(bool complete) {
    if (TweenCore* core = Controlled()) core->Kill(complete);
}

}  // namespace Engine
