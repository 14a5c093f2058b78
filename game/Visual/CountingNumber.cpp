#include "game/Visual/CountingNumber.h"

#include <cmath>

#include "engine/tween/Tweens.h"

namespace Korvane::Visual {

void CountingNumber::Set(float value, const Writer& write) {
    _tween.Kill();
    _shown = _target = value;
    write(value);
}

void CountingNumber::CountTo(Engine::Object* owner, float value, float seconds, Writer write) {
    if (!(seconds > 0.0f) || value == _shown) {
        Set(value, write);
        return;
    }
    _tween.Kill();
    _target = value;
    // Whole steps on the way (a count reads 12, 13, ..., not 12.37), the exact amount at the end.
    _tween = Engine::Tweens::To(
                 owner, [this] { return _shown; },
                 [this, write](float shown) {
                     _shown = shown;
                     write(shown == _target ? shown : std::floor(shown));
                 },
                 value, seconds)
                 .SetEase(Engine::Ease::OutCubic);
}

}  // namespace Korvane::Visual
