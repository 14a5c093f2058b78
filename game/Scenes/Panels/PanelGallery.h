#pragma once
// Opens a named screen of the battle scene as it would look in play, for pictures
// (`--screenshot FILE --panel NAME`). It shows the screen without paying, spending or saving.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace Korvane::Scenes::Panels {

class PanelGallery {
public:
    /// The names `Open` knows, in the order the usage lists them.
    static std::vector<std::string> Names();
    /// Throws std::invalid_argument naming the known screens when `name` is not one of them.
    static void Check(std::string_view name);
    /// Shows the screen `name` over the battle scene (after its first frame); an unknown name
    /// fails as in Check.
    static void Open(Engine::Scene& battle, std::string_view name);
};

}  // namespace Korvane::Scenes::Panels
