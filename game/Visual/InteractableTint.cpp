/*
 * Polls the button on every Update and writes the matching colour to the picture, so a colour set
 * elsewhere is overwritten; an empty reference leaves the picture alone.
 */
#include "game/Visual/InteractableTint.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Korvane::Visual {

void InteractableTint::Update() {
    Engine::Button* button = Button.Get();
    Engine::Image* picture = Picture.Get();
    if (button && picture) picture->SetColor(button->Interactable() ? Enabled : Disabled);
}

void InteractableTint::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Button);
    map.Remap(Picture);
}

}  // namespace Korvane::Visual
