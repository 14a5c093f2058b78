#pragma once
// Signals each announced wave with a mark at the spawn point's place on the screen, kept inside
// the screen, and an arrow turned towards it.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class Image;
class UiGraphic;
class UiRect;
struct UiBox;
}  // namespace Engine

namespace Korvane::Core {
class EnemySpawner;
}

namespace Korvane::Visual {

class WaveWarningView : public Engine::Component {
public:
    static constexpr float BOUNDS_MULTIPLIER = 0.8f;
    static constexpr float POP = 0.5f;

    Engine::Ref<Engine::Camera> BattleCamera;
    Engine::Ref<Core::EnemySpawner> EnemySpawner;
    Engine::Ref<Engine::Image> ExclamationMark;
    Engine::Ref<Engine::UiRect> ArrowAnchor;
    Engine::Ref<Engine::UiRect> InterfaceRoot;
    /// Canvas units kept clear at the top (the energy panel and its hint) and at the bottom (the
    /// selection bar): the mark never covers what the player reads and taps.
    float TopInset = 0.0f;
    float BottomInset = 0.0f;
    /// Canvas units from the mark's centre to the farthest point of the mark and its arrow.
    float MarkReach = 0.0f;
    /// Texts across the top of the field that come and go (the guided level's hint): while one
    /// is shown the mark stays below it, `HintMargin` canvas units clear of its box.
    std::vector<Engine::Ref<Engine::UiGraphic>> TopHints;
    float HintMargin = 0.0f;

    /// Places `indicator` at screen point `screen`, its anchored position clamped to the bounds:
    /// `multiplier` of the root's box (its width scaled by the screen's aspect), and always
    /// on the screen, inside the root's height and clear of the insets and of the shown top
    /// hints by the mark's reach.
    void SetIndicatorPosition(Engine::UiRect& indicator, const glm::vec3& screen,
                              float multiplier = BOUNDS_MULTIPLIER);
    /// Turns the arrow towards `direction` in the screen plane.
    void RotateArrow(const glm::vec3& direction);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A hint shown while the mark is up pushes the mark down below it.
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void HandleWarning(const glm::vec3& worldPosition);
    void Place(Engine::UiRect& markRect);
    /// The highest anchored y the mark's centre may take below the shown top hints.
    float BelowTopHints(const Engine::UiRect& root) const;
    /// The screen's rectangle in the root's coordinates (wider than the root when a portrait
    /// root sits on a landscape screen).
    static Engine::UiBox ScreenInRoot(const Engine::UiRect& root);
    void PlayAnimation();

    Engine::EventToken _warningToken;
    glm::vec3 _warnedAt{0.0f};        // the latest warning's world point
    float _placedBelow = 0.0f;        // BelowTopHints when the mark was last placed
    std::uint64_t _announcement = 0;  // the latest one wins when two animations overlap
};

}  // namespace Korvane::Visual
