#pragma once
// What the renderer needs of the game: its font folder and the sprites it draws by code.

#include <filesystem>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/gl/Renderer.h"
#include "game/Visual/Looks/IconArt.h"
#include "game/Visual/Looks/RewardArt.h"
#include "game/Visual/Looks/ShopArt.h"
#include "game/Visual/Looks/TutorialArt.h"

namespace Korvane::Scenes {

inline void UseGameArt(Engine::RendererOptions& renderer) {
    renderer.fontsDirectory = std::filesystem::path(KORVANE_ASSETS_DIR) / "fonts";
    renderer.addSprites = [](Engine::SpriteAtlas& atlas) {
        Visual::IconArt::AddTo(atlas);
        Visual::RewardArt::AddTo(atlas);
        Visual::ShopArt::AddTo(atlas);
        Visual::TutorialArt::AddTo(atlas);
    };
}

}  // namespace Korvane::Scenes
