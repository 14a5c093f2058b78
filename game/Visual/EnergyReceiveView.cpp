/*
 * Shows a reward amount over a world position, animates it and destroys its own object. Awake must
 * have saved the label's format before Init fills it in, and Init is meant for one use per object.
 */
#include "game/Visual/EnergyReceiveView.h"

#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace Korvane::Visual {

void EnergyReceiveView::Awake() {
    if (RewardBox) _textFormat = RewardBox->Text();
}

void EnergyReceiveView::Init(const glm::vec3& worldPosition, int reward) {
    if (auto* box = RewardBox.Get()) box->SetText(Engine::Format(_textFormat, reward));
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        // Projects the point to the screen and drops the depth. Without a main camera the label
        // stays where it was created.
        glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
        if (auto* rect = GetComponent<Engine::UiRect>())
            rect->SetWorldPosition({screen.x, screen.y, 0.0f});
    }
    Engine::Transform& t = transform();
    t.SetLocalScale(glm::vec3(0.0f));
    // The target is taken from the position set above, so the placement must come first. The label
    // is destroyed before this 2 s move ends.
    Engine::Tweens::Move(t, t.Position() + glm::vec3(0, RISE, 0), RISE_DURATION);
    Engine::Ref<Engine::GameObject> self = &gameObject();
    // Grow 0.4 s, hold 0.3 s and shrink 0.25 s add up to 0.95 s.
    Engine::Tweens::CreateSequence()
        .Append(Engine::Tweens::Scale(t, 1.0f, GROW).SetEase(Engine::Ease::OutBounce))
        .AppendInterval(HOLD)
        .Append(Engine::Tweens::Scale(t, 0.0f, SHRINK).SetEase(Engine::Ease::OutExpo))
        .AppendCallback([self] {
            // The object may have been destroyed earlier by other means, hence the Ref.
            if (self) Engine::Destroy(self.Get());
        });
}

}  // namespace Korvane::Visual
