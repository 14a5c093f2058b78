/*
 * Lays out the level strip on an existing row and hands its parts to the view that updates them.
 * The track comes first, then the pips in level order, then a world picture at each end.
 */
#include "game/Scenes/Panels/LevelStripPanel.h"

#include "engine/ui/Image.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Visual/Looks/ShopArt.h"
#include "game/Visual/Popups/LevelProgressView.h"

namespace Korvane::Scenes::Panels {

LevelProgressView& BuildLevelStrip(Engine::GameObject& row, Core::LevelDispatcher& dispatcher) {
    auto& strip = row.AddComponent<LevelProgressView>();
    strip.levelDispatcher = &dispatcher;
    // The factory is read from the dispatcher's own object, so it must be attached there before
    // this call.
    strip.levelFactory = dispatcher.GetComponent<Core::LevelFactory>();
    strip.iconPassed = Visual::ShopArt::PIP_PASSED;
    strip.iconNotPassed = Visual::ShopArt::PIP_EMPTY;
    Picture(row, "Track", {0, 0}, {700, 24}, Visual::ShopArt::BAR_EMPTY);
    // Pips are 66 apart and 54 wide, leaving gaps of 12. With ten of them the centres run from
    // -297 to -297 + 66 * 9 = 297, symmetric about the row's middle.
    for (int i = 0; i < LevelProgressView::LEVELS_PER_BLOCK; ++i)
        strip.levelProgress.emplace_back(&Picture(row, "Pip" + std::to_string(i),
                                                  {-297.0f + 66.0f * static_cast<float>(i), 0},
                                                  {54, 54}, Visual::ShopArt::PIP_EMPTY));
    strip.leftLocationImage = &Picture(row, "ThisWorld", {-420, 0}, {150, 150}, "");
    strip.rightLocationImage = &Picture(row, "NextWorld", {420, 0}, {150, 150}, "");
    return strip;
}

}  // namespace Korvane::Scenes::Panels
