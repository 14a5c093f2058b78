/*
 * Turns each wave warning from the spawner into a popping mark on the interface, with an arrow
 * turned towards the spawn point. A warning stores its world point, then projects it to the
 * screen, clamps the mark and starts the animation. The stored point and the hint limit used for
 * that placement let the per-frame update place the mark again when a hint pushes the limit lower.
 * Placement works in the root's local units, so screen and hint positions are converted into them
 * first.
 */
#include "game/Visual/WaveWarningView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Enemies/EnemySpawner.h"

namespace Korvane::Visual {

void WaveWarningView::Awake() {
    // The pop scales up to 1 from the current scale, so the first one needs zero here; later ones
    // start from the zero the closing tween leaves.
    if (auto* mark = ExclamationMark.Get()) mark->transform().SetLocalScale(glm::vec3(0.0f));
}

void WaveWarningView::OnEnable() {
    if (!EnemySpawner) throw Engine::SetupError("WaveWarningView: no EnemySpawner");
    _warningToken =
        EnemySpawner->OnWaveWarning.Add([this](const glm::vec3& p) { HandleWarning(p); });
}

void WaveWarningView::OnDisable() {
    if (auto* spawner = EnemySpawner.Get()) spawner->OnWaveWarning.Remove(_warningToken);
}

void WaveWarningView::HandleWarning(const glm::vec3& worldPosition) {
    Engine::Image* mark = ExclamationMark.Get();
    Engine::Camera* camera = BattleCamera.Get();
    if (!mark || !camera) throw Engine::SetupError("WaveWarningView: no mark or camera");
    // The closing callback of the previous warning deactivated the object, so it is switched on
    // again before it is placed and animated.
    mark->gameObject().SetActive(true);
    _warnedAt = worldPosition;
    if (auto* markRect = mark->GetComponent<Engine::UiRect>()) Place(*markRect);
    PlayAnimation();
}

void WaveWarningView::Place(Engine::UiRect& markRect) {
    Engine::Camera& camera = *BattleCamera;
    glm::vec3 screen = camera.WorldToScreenPoint(_warnedAt);
    SetIndicatorPosition(markRect, screen);
    // Turned on the screen, where the player looks for the wave: a world direction would lean
    // with the camera's tilt.
    glm::vec3 placed = markRect.WorldPosition();
    // Runs after the clamp: the arrow spans from where the mark ended up to the unclamped screen
    // point.
    RotateArrow({screen.x - placed.x, screen.y - placed.y, 0.0f});
}

void WaveWarningView::Update() {
    Engine::Image* mark = ExclamationMark.Get();
    Engine::UiRect* root = InterfaceRoot.Get();
    if (!mark || !root || !BattleCamera || !mark->gameObject().ActiveInHierarchy()) return;
    // A hint that went leaves the mark where it is: only a new one moves it.
    if (BelowTopHints(*root) < _placedBelow)
        if (auto* markRect = mark->GetComponent<Engine::UiRect>()) Place(*markRect);
}

// Infinity means no hint limits the mark, and it drops out of the minimum taken by the caller.
float WaveWarningView::BelowTopHints(const Engine::UiRect& root) const {
    float limit = std::numeric_limits<float>::infinity();
    auto rootCorners = root.WorldCorners();
    Engine::UiBox box = root.LocalBox();
    float height = rootCorners[1].y - rootCorners[0].y;
    if (height <= 0.0f) return limit;
    for (const auto& hint : TopHints) {
        const Engine::UiGraphic* graphic = hint.Get();
        const Engine::UiRect* rect = graphic ? graphic->Rect() : nullptr;
        if (!rect || !graphic->IsVisible()) continue;
        float bottom = rect->WorldCorners()[0].y;
        // Maps the hint's bottom edge linearly from world to root units. With root corners at y
        // 100 and 1100 and a local box from -1000 to 1000, a bottom at 900 gives -1000 + 0.8 *
        // 2000 = 600; a margin of 20 and a reach of 80 leave 500.
        float inRoot = box.min.y + (bottom - rootCorners[0].y) / height * box.Size().y;
        limit = std::min(limit, inRoot - HintMargin - MarkReach);
    }
    return limit;
}

Engine::UiBox WaveWarningView::ScreenInRoot(const Engine::UiRect& root) {
    Engine::UiBox box = root.LocalBox();
    auto corners = root.WorldCorners();
    glm::vec2 origin(corners[0]);
    glm::vec2 span = glm::vec2(corners[2]) - origin;
    // A root without extent would divide by zero below, so its own box stands in for the screen.
    if (span.x <= 0.0f || span.y <= 0.0f) return box;
    glm::vec2 unitsPerPixel = box.Size() / span;
    return {box.min - origin * unitsPerPixel,
            box.min + (Engine::Camera::ScreenSize() - origin) * unitsPerPixel};
}

void WaveWarningView::SetIndicatorPosition(Engine::UiRect& indicator, const glm::vec3& screen,
                                           float m) {
    Engine::UiRect* root = InterfaceRoot.Get();
    if (!root) throw Engine::SetupError("WaveWarningView: no interface root");
    Engine::UiBox box = root->LocalBox();
    glm::vec2 size = Engine::Camera::ScreenSize();
    float aspect = size.x / size.y;
    // Set unclamped first, so that the rect itself converts the screen point into the anchored
    // position read next.
    indicator.SetWorldPosition({screen.x, screen.y, 0.0f});
    glm::vec2 p = indicator.AnchoredPosition();
    // The aspect factor reaches past a root that fills a wide screen: the screen's sides are
    // the last bound (they lie beyond a portrait root's own on a landscape screen).
    Engine::UiBox screenBox = ScreenInRoot(*root);
    // On a 1080x1920 screen the aspect is 0.5625, so with m 0.8 a box edge at -540 gives -243.
    float xMin = std::max(aspect * m * box.min.x, screenBox.min.x + MarkReach);
    float xMax = std::min(aspect * m * box.max.x, screenBox.max.x - MarkReach);
    float yMin = std::max(m * box.min.y, box.min.y + BottomInset + MarkReach);
    _placedBelow = BelowTopHints(*root);
    float yMax = std::min({m * box.max.y, box.max.y - TopInset - MarkReach, _placedBelow});
    // std::clamp requires ordered bounds; when insets or hints leave no room, the midpoint is used
    // instead.
    p.x = xMin <= xMax ? std::clamp(p.x, xMin, xMax) : (xMin + xMax) * 0.5f;
    p.y = yMin <= yMax ? std::clamp(p.y, yMin, yMax) : (yMin + yMax) * 0.5f;
    indicator.SetAnchoredPosition(p);
}

void WaveWarningView::RotateArrow(const glm::vec3& direction) {
    // Degrees, with zero rotation meaning down: direction (0, -1) gives -90 + 90 = 0, and (1, 0)
    // gives 90.
    float angle = std::atan2(direction.y, direction.x) * 57.29578f + 90.0f;
    if (auto* arrow = ArrowAnchor.Get())
        arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void WaveWarningView::PlayAnimation() {
    Engine::Image* mark = ExclamationMark.Get();
    // The whole animation lasts one wave interval: at 5 seconds it grows for 0.5, holds for 4 and
    // shrinks for 0.5. Without a configuration the hold is zero.
    float interval = EnemySpawner->Config ? EnemySpawner->Config->WaveInterval : 1.0f;
    std::uint64_t announcement = ++_announcement;
    Engine::Ref<WaveWarningView> self = this;
    Engine::Ref<Engine::GameObject> markObject = &mark->gameObject();
    Engine::Transform& t = mark->transform();
    Engine::Tweens::CreateSequence()
        .Append(Engine::Tweens::Scale(t, 1.0f, POP).SetEase(Engine::Ease::OutBack))
        .AppendInterval(interval - 2.0f * POP)
        .Append(Engine::Tweens::Scale(t, 0.0f, POP).SetEase(Engine::Ease::InBack))
        .AppendCallback([self, markObject, announcement] {
            // An older warning ending in the frame of a newer one must not hide the newer.
            if (self && markObject && self->_announcement == announcement)
                markObject->SetActive(false);
        });
}

void WaveWarningView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(ExclamationMark);
    map.Remap(ArrowAnchor);
    map.Remap(InterfaceRoot);
    for (auto& hint : TopHints)
        map.Remap(hint);
}

}  // namespace Korvane::Visual
