#pragma once
// Tutorial mode (no level ever lost): the tutorial's own energy, location and wave tuning, the
// hidden panels, and the guided first level that teaches Barricade, then Melee, then Ranged.
// Outside tutorial mode it shows the banner and removes itself.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class TextLabel;
class UiRect;
}  // namespace Engine

namespace Korvane {
struct EnemySpawnerConfig;
class TweenAnimation;
}  // namespace Korvane

namespace Korvane::Visual {
class TutorialHand;
}

namespace Korvane::Core {

class EnemySpawner;
class LevelDispatcher;
class LevelFactory;
class LevelLocation;
class LevelLocationsConfig;
class PlayerEnergy;
class UnitFactory;
class UnitGroupSelectView;
class UnitSelectButtonView;
struct EnergyConfig;

class Tutorial : public Engine::Component {
public:
    static constexpr const char* LOSINGS_COUNT = "losings_count";
    static constexpr int FINAL_STEP = 13;
    // Energy handed out before each kind is placed.
    static constexpr int BARRICADE_ENERGY = 30;
    static constexpr int MELEE_ENERGY = 80;
    static constexpr int RANGED_ENERGY = 160;
    // Seconds: before the first hand, before the battle stands still, between the kinds.
    static constexpr float FIRST_HAND_DELAY = 1.0f;
    static constexpr float EARLY_FREEZE_DELAY = 3.0f;
    static constexpr float NEXT_KIND_DELAY = 2.0f;

    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<Korvane::Core::PlayerEnergy> PlayerEnergy;
    Engine::Ref<Korvane::Core::LevelFactory> LevelFactory;
    Engine::Ref<Korvane::Core::EnemySpawner> EnemySpawner;
    /// Hidden for the whole of tutorial mode.
    std::vector<Engine::Ref<TweenAnimation>> DisabledUI;
    Engine::Ref<TweenAnimation> LevelBlackScreen;
    Engine::Ref<Visual::TutorialHand> TutorialHand;
    Engine::Ref<Korvane::Core::UnitGroupSelectView> UnitGroupSelectView;
    Engine::Ref<UnitSelectButtonView> BarricadeView, MeleeView, RangedView;
    Engine::Ref<Engine::UiRect> BarricadeZone, MeleeZone, RangedZone;
    Engine::Ref<Engine::TextLabel> SpawnHint;
    Engine::Ref<Engine::GameObject> TutorialObject;
    Engine::Ref<Engine::GameObject> TutorialFirstLevelRestrictionZone;
    Engine::Ref<TweenAnimation> Dashline;
    Engine::Ref<Engine::UiRect> BarricadeDashlineRect, MeleeDashlineRect, RangedDashlineRect;
    /// Not owned: configuration assets live for the whole run.
    const Core::EnergyConfig* EnergyConfig = nullptr;
    Core::LevelLocationsConfig* LevelLocationsConfig = nullptr;
    const Korvane::EnemySpawnerConfig* EnemySpawnerConfig = nullptr;

    /// Raised after every step change, with the new step (the autoplay reports them).
    Engine::Event<int> OnStepChanged;

    void Init(UnitFactory& factory) { _factory = &factory; }
    void NextStep();
    /// NextStep once, if a tap on a unit button is awaited.
    void NextStepConditioned();

    int Step() const { return _step; }
    float StepTime() const { return _time; }
    bool IsTrackingClickEvent() const { return _isTrackingClickEvent; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InitTutorialMode();
    void LevelStartedEventHandler(LevelLocation& location);
    void LevelWindowClosedEventHandler();
    void LevelFinishedEventHandler() {}

    void PointAtButton(UnitSelectButtonView& button);
    void ShowPlacement(Engine::UiRect& zone, Engine::UiRect& dashlineRect);
    bool PlacementDone() const;
    void EndPlacement();
    void SetButtonEnabled(UnitSelectButtonView* view, bool enabled);
    UnitFactory& Factory() const;

    UnitFactory* _factory = nullptr;
    bool _isTrackingClickEvent = false;
    int _step = 0;
    float _time = 0.0f;
    Engine::EventToken _startedToken, _closedToken, _finishedToken;
};

}  // namespace Korvane::Core
