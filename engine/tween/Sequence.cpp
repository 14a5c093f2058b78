/*
 * Builds a timeline by passing each call to the SequenceCore behind the handle and returning the
 * handle for chaining. The handle holds no timeline state, so copies of it add to the same
 * sequence.
 */
#include "engine/tween/Sequence.h"

#include <stdexcept>

#include "engine/tween/SequenceCore.h"

namespace Engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

SequenceCore& Sequence::Timeline() const {
    if (!_core) throw std::logic_error("Sequence: empty handle");
    // The cast is unchecked and relies on the constructor accepting only a SequenceCore. Unlike
    // the settings in Tween, building on an empty handle throws.
    return static_cast<SequenceCore&>(*_core);
}

Sequence& Sequence::Append(const Tween& tween) {
    Timeline().Append(tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Timeline().Join(tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    Timeline().Insert(time, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Timeline().AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Timeline().AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    Timeline().InsertCallback(time, std::move(callback));
    return *this;
}

}  // namespace Engine
