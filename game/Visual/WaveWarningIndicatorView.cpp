/*
 * Builds one repeating colour sequence the first time it is enabled, then pauses and resumes it
 * with the component. The image's own colour is read in Awake, before any pulse has changed it.
 */
#include "game/Visual/WaveWarningIndicatorView.h"

#include "engine/core/Errors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Korvane::Visual {

void WaveWarningIndicatorView::Awake() {
    _image = GetComponent<Engine::Image>();
    if (!_image) throw Engine::SetupError("WaveWarningIndicatorView: no Image on its object");
    _defaultColor = _image->Color();
}

void WaveWarningIndicatorView::OnEnable() {
    // The same cycle resumes where it stopped.
    if (_blink && _blink->Valid()) {
        _blink->Play();
        return;
    }
    Engine::Image& image = *_image;
    _blink = Engine::Tweens::CreateSequence();
    // With a Duration of 0.25 a cycle takes 0.75 seconds, and it ends on the starting colour, so
    // the next loop begins without a jump.
    _blink->Append(Engine::Tweens::Color(image, TargetColor, Duration))
        .AppendInterval(Duration)
        .Append(Engine::Tweens::Color(image, _defaultColor, Duration));
    _blink->SetLoops(-1);
}

void WaveWarningIndicatorView::OnDisable() {
    if (_blink && _blink->Valid()) _blink->Pause();
}

}  // namespace Korvane::Visual
