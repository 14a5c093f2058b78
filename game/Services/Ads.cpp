/*
 * Paces interstitials and passes rewarded requests to a provider shared by all facades. Start
 * wires the facade to the level dispatcher unless Init was called before. From then on, each
 * closed finish window outside the tutorial asks for an interstitial, which is shown only when the
 * cooldown that Update counts down has run out. Showing one starts a new cooldown, whose length
 * depends on the levels completed so far.
 */
#include "game/Services/Ads.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace _3::Scripts::Services {

Ads* Ads::Instance() {
    return _instance.Get();
}

void Ads::Awake() {
    // The newest facade wins: an older one goes with its object.
    if (Ads* older = _instance.Get(); older && older != this) Engine::Destroy(&older->gameObject());
    _instance = this;
}

void Ads::OnDestroy() {
    // A facade replaced by a newer one must not clear the handle, which by then points to its
    // successor.
    if (_instance.Get() == this) _instance.Reset();
}

void Ads::Init(Engine::Event<>& onLevelFinishWindowClosed, std::function<bool()> isTutorialLevel,
               std::function<int()> totalLevelsCompleted) {
    // Both counters are checked before anything is stored, so a failed call leaves the facade
    // unwired.
    if (!isTutorialLevel || !totalLevelsCompleted)
        throw Engine::SetupError("Ads.Init: the level counters are not set");
    _isWired = true;
    _isTutorialLevel = std::move(isTutorialLevel);
    _totalLevelsCompleted = std::move(totalLevelsCompleted);
    // Never removed; the handle makes the handler a no-op once this facade is gone.
    onLevelFinishWindowClosed.Add([self = Engine::Ref<Ads>(this)] {
        if (Ads* ads = self.Get()) ads->HandleFinishWindowClosed();
    });
}

void Ads::Start() {
    if (_isWired) return;
    // The counters capture this copied handle and test it on each call, so they still answer, with
    // false and 0, after the dispatcher is gone.
    Engine::Ref<Korvane::Core::LevelDispatcher> dispatcher = LevelDispatcher;
    if (!dispatcher) {
        Engine::Log::Warning("[Ads] no LevelDispatcher: interstitials are not paced by levels");
        return;
    }
    Init(
        dispatcher->OnLevelFinishWindowClosed,
        [dispatcher] { return dispatcher && dispatcher->IsTutorialLevel(); },
        [dispatcher] { return dispatcher ? dispatcher->TotalLevelsCompleted() : 0; });
}

void Ads::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(LevelDispatcher);
}

void Ads::Update() {
    if (_currentInterstitialCooldown > 0.0f)
        _currentInterstitialCooldown -= Engine::Time::DeltaTime();
}

void Ads::HandleFinishWindowClosed() {
    if (_isTutorialLevel && _isTutorialLevel()) return;
    ShowInterstitial(PLACEMENT_INTERSTITIAL_LEVEL_END);
}

// With no completed levels the wait is 170 seconds, with 5 it is 120, and from 15 on it stays at
// 20.
float Ads::GetInterstitialCooldown() const {
    int completed = _totalLevelsCompleted ? _totalLevelsCompleted() : 0;
    return std::max(180.0f - static_cast<float>(10 * completed + 10), INTERSTITIAL_COOLDOWN);
}

void Ads::ShowInterstitial(std::string_view /*placement*/) {
    // The cooldown starts at zero, so the first request is not held back; a request during the
    // wait is dropped, not queued.
    if (_currentInterstitialCooldown > 0.0f) return;
    _isAfterDefeat = false;
    _currentInterstitialCooldown = GetInterstitialCooldown();
    Engine::Log::Info("[Interstitial] Ad has been shown!");
}

bool Ads::HasRewarded(std::string_view placement) {
    return _provider && _provider->IsReady(placement);
}

void Ads::ShowRewarded(const std::function<void(bool)>& onSuccess, std::string_view placement) {
    if (!_provider || !onSuccess) return;
    // A provider that called back twice would pay twice.
    auto called = std::make_shared<bool>(false);
    // The flag lives on the heap because the callback may be copied, and all copies must see the
    // same value.
    _provider->Show(placement, [called, onSuccess](bool watched) {
        if (*called) return;
        *called = true;
        onSuccess(watched);
    });
}

void Ads::SetRewardedProvider(std::shared_ptr<RewardedAdProvider> provider) {
    _provider = std::move(provider);
}

void Ads::ShowBanner() {
    Engine::Log::Info("[Banner] Ad has been shown!");
}

void Ads::HideBanner() {}

void Ads::OnCompletionAction() {
    // From the second completion on, each one sets the flag again; the next interstitial shown
    // clears it.
    ++_completionsAmount;
    if (_completionsAmount >= MIN_INTERSTITIAL_COMPLETIONS_AMOUNT) _isAfterDefeat = true;
}

}  // namespace _3::Scripts::Services
