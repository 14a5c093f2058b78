/*
 * Fills the pips up to the level being played and sets the two world pictures. Enabling subscribes
 * to the level start and draws everything once; later starts go through UpdateProgress, which
 * touches the pictures only at the end of a block. Both take the level as completed levels plus
 * one, and the sprites come from the catalogue cached in Awake, so without Awake the pictures stay
 * unset.
 */
#include "game/Visual/Popups/LevelProgressView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Level/LevelLocationsConfig.h"

namespace Korvane {

void LevelProgressView::Awake() {
    if (!levelFactory || !levelFactory->Config)
        throw Engine::SetupError("LevelProgressView: levelFactory or its Config is not set");
    levelLocationsConfig = levelFactory->Config;
}

void LevelProgressView::OnEnable() {
    if (!levelDispatcher) throw Engine::SetupError("LevelProgressView: levelDispatcher is not set");
    // Kept apart from the public levelDispatcher field, so that OnDisable removes the token from
    // the dispatcher that issued it even if the field has changed since.
    _subscribedDispatcher = levelDispatcher;
    _startedToken = levelDispatcher->OnLevelStarted.Add(
        [this](Core::LevelLocation& location) { UpdateProgress(&location); });
    UpdateProgress();
    // A strip enabled in the middle of a block gets its pictures only from here.
    SetWorldPictures(levelDispatcher->TotalLevelsCompleted() + 1);
}

void LevelProgressView::OnDisable() {
    if (auto* dispatcher = _subscribedDispatcher.Get())
        dispatcher->OnLevelStarted.Remove(_startedToken);
    _startedToken = {};
}

void LevelProgressView::RemapReferences(const Engine::ReferenceMap& map) {
    for (auto& pip : levelProgress)
        map.Remap(pip);
    map.Remap(leftLocationImage);
    map.Remap(rightLocationImage);
    map.Remap(levelFactory);
    map.Remap(levelDispatcher);
}

void LevelProgressView::UpdateProgress(Core::LevelLocation*) {
    Core::LevelDispatcher* dispatcher = levelDispatcher.Get();
    if (!dispatcher) return;
    int level = dispatcher->TotalLevelsCompleted() + 1;
    Engine::Log::Info(Engine::Format("[LevelProgressView] update progress: {0}", level));
    // The current level's pip counts as filled: 13 completed gives level 14 and four pips, while
    // 19 completed gives level 20, whose remainder 0 stands for a full strip.
    int filled = level % LEVELS_PER_BLOCK;
    // The pictures move on at a block's last level; between, they stay as the strip was shown.
    if (filled == 0) {
        SetWorldPictures(level);
        filled = LEVELS_PER_BLOCK;
    }
    for (std::size_t i = 0; i < levelProgress.size(); ++i)
        if (Engine::Image* pip = levelProgress[i].Get())
            pip->SetSprite(static_cast<int>(i) < filled ? iconPassed : iconNotPassed);
}

void LevelProgressView::SetWorldPictures(int level) {
    if (!levelLocationsConfig) return;
    // The bands the location catalogue picks worlds by: level 30, 60, ... count with the City.
    int r = level % Core::LevelLocationsConfig::LEVELS_PER_CYCLE;
    Core::LocationType left = Core::LocationType::City;
    Core::LocationType right = Core::LocationType::Winter;
    // Band edges belong to the lower band: r = 20 still shows Winter and Japan, r = 21 Japan and
    // City.
    if (r > 20) {
        left = Core::LocationType::Japan;
        right = Core::LocationType::City;
    } else if (r > 10) {
        left = Core::LocationType::Winter;
        right = Core::LocationType::Japan;
    }
    if (auto* image = leftLocationImage.Get())
        image->SetSprite(levelLocationsConfig->GetSprite(left));
    if (auto* image = rightLocationImage.Get())
        image->SetSprite(levelLocationsConfig->GetSprite(right));
}

}  // namespace Korvane
