#pragma once
// The single entry point for advertisements: paces interstitials between levels; no ad provider
// is attached, so rewarded ads are never available and shown ads are only logged.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Korvane::Core {
class LevelDispatcher;
}

namespace _3::Scripts::Services {

/// An ad network behind the facade. None is attached in this build; tests attach one.
class RewardedAdProvider {
public:
    virtual ~RewardedAdProvider() = default;
    virtual bool IsReady(std::string_view placement) = 0;
    /// Shows the ad; calls `onWatched` at most once, when it has been watched.
    virtual void Show(std::string_view placement, std::function<void(bool)> onWatched) = 0;
};

class Ads : public Engine::Component {
public:
    static constexpr float INTERSTITIAL_COOLDOWN = 20.0f;  // seconds, the shortest cooldown
    static constexpr int MIN_INTERSTITIAL_COMPLETIONS_AMOUNT = 2;

    static constexpr const char* PLACEMENT_INTERSTITIAL_LEVEL_END = "ad_interstitial_level_end";
    static constexpr const char* PLACEMENT_INTERSTITIAL_LEVEL_RESTART =
        "ad_interstitial_level_restart";
    static constexpr const char* PLACEMENT_REWARDED_UPGRADE_UNIT = "ad_rewarded_upgrade_unit";
    static constexpr const char* PLACEMENT_REWARDED_CLAIM_LEVEL = "ad_rewarded_claim_level";
    static constexpr const char* PLACEMENT_REWARDED_CLAIM_DAILY = "ad_rewarded_claim_daily";
    static constexpr const char* PLACEMENT_REWARDED_PLANE_OFFER = "ad_rewarded_plane_offer";
    static constexpr const char* PLACEMENT_REWARDED_BOMB = "ad_rewarded_bomb";

    /// The level lifecycle hub (a scene setting): when it is set, the facade wires itself to it
    /// when first activated, however late it was created.
    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;

    /// The live facade (the newest one created), or null.
    static Ads* Instance();

    /// Wires the facade to a finish-window event (handler kept for the scene's life) and the two
    /// level counters it reads; Start does this with LevelDispatcher unless it was done already.
    void Init(Engine::Event<>& onLevelFinishWindowClosed, std::function<bool()> isTutorialLevel,
              std::function<int()> totalLevelsCompleted);

    /// Shows (logs) an interstitial unless the cooldown is still running.
    void ShowInterstitial(std::string_view placement);
    /// Whether the attached provider has a rewarded ad ready: false without one.
    static bool HasRewarded(std::string_view placement);
    /// Returns at once; `onSuccess` is called (at most once) only by an attached provider, so
    /// without one no ad-paid reward is granted.
    void ShowRewarded(const std::function<void(bool)>& onSuccess, std::string_view placement);
    /// Attaches an ad network (null detaches it). The game attaches none.
    static void SetRewardedProvider(std::shared_ptr<RewardedAdProvider> provider);
    static void ShowBanner();
    static void HideBanner();
    /// Counts a completion (bound to scene controls).
    void OnCompletionAction();

    /// Seconds: max(180 - (10 x completed levels + 10), INTERSTITIAL_COOLDOWN); an unwired
    /// facade counts no completed levels.
    float GetInterstitialCooldown() const;
    float CurrentInterstitialCooldown() const { return _currentInterstitialCooldown; }
    int CompletionsAmount() const { return _completionsAmount; }
    bool IsAfterDefeat() const { return _isAfterDefeat; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
    void OnDestroy() override;

private:
    void HandleFinishWindowClosed();

    static inline Engine::Ref<Ads> _instance;
    static inline std::shared_ptr<RewardedAdProvider> _provider;
    std::function<bool()> _isTutorialLevel;
    std::function<int()> _totalLevelsCompleted;
    float _currentInterstitialCooldown = 0.0f;
    int _completionsAmount = 0;
    bool _isAfterDefeat = false;
    bool _isWired = false;
};

}  // namespace _3::Scripts::Services
