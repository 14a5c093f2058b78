#pragma once
// What the page (its browser tests and the benchmark page) can read about the game: the menu and
// level state, energy, units on each side, saved counters, and where on the screen the start
// control and the first location's placeable ground are (engine pixels, origin bottom-left), and
// the rectangles of the labels drawn (the battle's counters and costs by name).

#include <string>

namespace Engine {
class Runtime;
}

namespace Korvane::Web {

/// A JSON object's text; fields the scene does not have yet are left out.
std::string ProbeGame(Engine::Runtime& runtime);

}  // namespace Korvane::Web
