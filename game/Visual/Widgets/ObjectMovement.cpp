/*
 * Builds one endless tween sequence on Awake and kills it on destruction. The start position is
 * read once, before any move begins, so each jump back lands there.
 */
#include "game/Visual/Widgets/ObjectMovement.h"

#include "engine/tween/Tweens.h"

namespace Korvane::Visual {

void ObjectMovement::Awake() {
    _initialPosition = transform().LocalPosition();
    Engine::Ref<ObjectMovement> self = this;
    _sequence = Engine::Tweens::CreateSequence();
    _sequence.Append(Engine::Tweens::LocalMove(transform(), TargetPosition, Duration)
                         .SetEase(Engine::Ease::Linear));
    // With Duration 1 and Delay 0 a cycle lasts 2 seconds, half of it waiting.
    _sequence.AppendInterval(Duration + Delay);
    _sequence.AppendCallback([self] {
        if (self) self->transform().SetLocalPosition(self->_initialPosition);
    });
    _sequence.SetTarget(&gameObject());
    _sequence.SetLoops(-1);
}

void ObjectMovement::OnDestroy() {
    _sequence.Kill();
}

}  // namespace Korvane::Visual
