#pragma once
// The sound on/off control: flips the setting and shows the matching picture.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Korvane::Audio {

class AudioSwitchView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> TargetImage;
    /// Sprite names.
    std::string SoundOn;
    std::string SoundOff;

    /// Stores the opposite of the current setting, then redraws. Bound to the control's click.
    void Switch();

protected:
    void OnEnable() override { Redraw(); }
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(TargetImage); }

private:
    /// Throws SetupError when TargetImage is not set.
    void Redraw();
};

}  // namespace Korvane::Audio
