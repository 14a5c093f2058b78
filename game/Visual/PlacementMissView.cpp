/*
 * Marks the spot of a failed placement with an X that pops up and fades out. Awake builds one
 * hidden mark, and each miss reported by the raycaster while a level runs moves and replays that
 * same mark, so there is never more than one. The subscription lives from OnEnable to OnDisable.
 */
#include "game/Visual/PlacementMissView.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/ScreenRaycaster.h"

namespace Korvane::Visual {
namespace {

const glm::vec4 MARK_COLOUR{1.0f, 0.32f, 0.28f, 1.0f};
const glm::vec4 MARK_OUTLINE{0.12f, 0.02f, 0.02f, 1.0f};

}  // namespace

void PlacementMissView::Awake() {
    if (!Raycaster || !LevelDispatcher)
        throw Engine::SetupError("PlacementMissView: Raycaster and LevelDispatcher are needed");
    Engine::GameObject& mark = gameObject().CreateChild("PlacementMiss");
    mark.AddComponent<Engine::UiRect>().SetSize({110.0f, 110.0f});
    auto& label = mark.AddComponent<Engine::TextLabel>("X");
    label.SetFontSize(96.0f);
    label.SetColor(MARK_COLOUR);
    label.SetOutline(8.0f, MARK_OUTLINE);
    mark.SetActive(false);
    _mark = &mark;
    _label = &label;
}

void PlacementMissView::OnEnable() {
    // Raycaster is used without a test because Awake has already thrown if it was missing.
    _missToken = Raycaster->OnNothingPlaced.Add([this](const glm::vec2& at) {
        if (LevelDispatcher && LevelDispatcher->IsLevelRunning()) ShowAt(at);
    });
}

void PlacementMissView::OnDisable() {
    if (auto* raycaster = Raycaster.Get()) raycaster->OnNothingPlaced.Remove(_missToken);
    _missToken = {};
}

void PlacementMissView::ShowAt(glm::vec2 screenPoint) {
    Engine::GameObject* mark = _mark.Get();
    Engine::TextLabel* label = _label.Get();
    if (!mark || !label) return;
    // A second miss may come during the first one's fade; left running, the old fade would keep
    // lowering the alpha and then hide the new mark.
    Engine::Tweens::Kill(*mark);
    Engine::Tweens::Kill(*label);
    mark->GetComponent<Engine::UiRect>()->SetWorldPosition({screenPoint.x, screenPoint.y, 0.0f});
    mark->transform().SetLocalScale(glm::vec3(0.0f));
    // The previous fade ends at alpha 0, so without this the mark would come back invisible.
    label->SetColor(MARK_COLOUR);
    mark->SetActive(true);
    Engine::Tweens::Scale(mark->transform(), 1.0f, POP_SECONDS).SetEase(Engine::Ease::OutBack);
    Engine::Ref<Engine::GameObject> shown = mark;
    Engine::Tweens::To(
        label, [label] { return label->Color().w; },
        [label](float alpha) {
            glm::vec4 c = label->Color();
            label->SetColor({c.x, c.y, c.z, alpha});
        },
        0.0f, SHOWN_SECONDS - POP_SECONDS)
        .SetDelay(POP_SECONDS)
        .SetEase(Engine::Ease::InQuad)
        .OnComplete([shown] {
            if (auto* m = shown.Get()) m->SetActive(false);
        });
}

void PlacementMissView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(_mark);
    map.Remap(_label);
}

}  // namespace Korvane::Visual
