#pragma once
// The sprites of balances and rewards, drawn by code: the coin and crystal icons, the spin
// wheel's slices and hub, and its pointer.

namespace Engine {
class SpriteAtlas;
}

namespace Korvane::Visual {

class RewardArt {
public:
    static constexpr const char* ICON_COIN = "icon_coin";
    static constexpr const char* ICON_CRYSTAL = "icon_crystal";
    /// A white wedge of the wheel, pointing up from the wheel's centre at the bottom; tinted per
    /// slot.
    static constexpr const char* WHEEL_SLICE = "wheel_slice";
    static constexpr const char* WHEEL_HUB = "wheel_hub";
    /// Points up; its tip is the top of the sprite.
    static constexpr const char* WHEEL_POINTER = "wheel_pointer";

    /// Adds every sprite above to `atlas` (before it is packed).
    static void AddTo(Engine::SpriteAtlas& atlas);
};

}  // namespace Korvane::Visual
