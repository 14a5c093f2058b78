/*
 * Shows the current level number in a text label, using the label's initial text as the format.
 * Awake must read that format before the first redraw overwrites it. Enabling subscribes to level
 * starts and redraws at once; disabling unsubscribes.
 */
#include "game/Visual/LevelCounterView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Visual {

void LevelCounterView::Awake() {
    _label = GetComponent<Engine::TextLabel>();
    if (!_label) throw Engine::SetupError("LevelCounterView: no TextLabel on its object");
    _textFormat = _label->Text();
}

void LevelCounterView::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("LevelCounterView: no LevelDispatcher");
    _startedToken = LevelDispatcher->OnLevelStarted.Add([this](Core::LevelLocation&) { Redraw(); });
    Redraw();
}

void LevelCounterView::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
}

void LevelCounterView::Redraw() {
    // The dispatcher counts completed levels, so with 0 completed the label shows 1.
    if (auto* label = _label.Get())
        label->SetText(Engine::Format(_textFormat, LevelDispatcher->TotalLevelsCompleted() + 1));
}

}  // namespace Korvane::Visual
