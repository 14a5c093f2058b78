#pragma once
// The game's interface icons, drawn by code into the sprite atlas: one per unit and skin level,
// the currencies and energy, the lock, the bomb, the enemy and ninja portraits and the three
// world pictures.
//
// Unit icons are named "icon_<unit>_skin<level>" after the unit catalogue (sandbags,
// concrete_wall, steel_bastion, brawler, swordsman, knight, berserker, rifleman, sniper, tank):
// the unit's emblem on a badge whose colour and pips show the skin level.

#include <string>
#include <vector>

namespace Engine {
class SpriteAtlas;
}

namespace Korvane::Visual {

class IconArt {
public:
    static constexpr const char* ENERGY = "energy";
    static constexpr const char* MONEY = "money";
    static constexpr const char* CRYSTAL = "crystal";
    static constexpr const char* LOCK = "lock";
    static constexpr const char* BOMB = "bomb";
    static constexpr const char* ENEMY_AXE = "enemy_axe";
    static constexpr const char* ENEMY_CHAINSAW = "enemy_chainsaw";
    static constexpr const char* NINJA = "ninja";
    static constexpr const char* WORLD_CITY = "world_city";
    static constexpr const char* WORLD_WINTER = "world_winter";
    static constexpr const char* WORLD_JAPAN = "world_japan";

    /// The units that have icons, as they appear in the icon names.
    static const std::vector<std::string>& Units();
    /// "icon_<unit>_skin<level>"; throws ArgumentError for an unknown unit or a level outside
    /// 1..4.
    static std::string UnitIcon(const std::string& unit, int skinLevel);

    /// Adds every icon to `atlas` (before it is packed), and the interface's own sprites
    /// (InterfaceArt): every sprite the game names.
    static void AddTo(Engine::SpriteAtlas& atlas);
};

}  // namespace Korvane::Visual
