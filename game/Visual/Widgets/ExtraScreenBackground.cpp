#include "game/Visual/Widgets/ExtraScreenBackground.h"

#include "engine/time/Time.h"
#include "engine/ui/UiRect.h"

namespace Korvane::Visual {

void ExtraScreenBackground::Awake() {
    _rect = GetComponent<Engine::UiRect>();
    if (!_rect) return;
    _position = _rect->AnchoredPosition();
    _rect->SetAnchoredPosition(_position + Offset);
}

void ExtraScreenBackground::Update() {
    if (!_rect) return;
    _time += Engine::Time::DeltaTime();
    if (_time > Interval) {
        _time -= Interval;
        _rect->SetAnchoredPosition(_position + Offset);
    }
    // Per frame, not per second: the pattern is authored for the game's 60 frames a second.
    _rect->SetAnchoredPosition(_rect->AnchoredPosition() - Speed * Offset);
}

}  // namespace Korvane::Visual
