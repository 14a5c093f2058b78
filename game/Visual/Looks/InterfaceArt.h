#pragma once
// The battle interface's own sprites, drawn by code: rounded panels, wide and slot buttons in
// their three states, the energy bar, coloured glows, the warning mark, the arrow and the sound
// toggle. Panels, buttons and bars are nine-sliced.

namespace Engine {
class SpriteAtlas;
}

namespace Korvane::Visual {

class InterfaceArt {
public:
    static constexpr const char* PANEL_ROUNDED = "panel_rounded";
    static constexpr const char* BUTTON_WIDE = "button_wide";
    /// Unit slot backgrounds of the selection bar.
    static constexpr const char* BUTTON_SELECTED = "button_selected";
    static constexpr const char* BUTTON_UNSELECTED = "button_unselected";
    static constexpr const char* BUTTON_UNAVAILABLE = "button_unavailable";
    static constexpr const char* BAR_BACK = "bar_back";
    /// White: tinted by the image, cut by its fill amount.
    static constexpr const char* BAR_FILL = "bar_fill";
    static constexpr const char* GLOW_WHITE = "glow_white";
    static constexpr const char* GLOW_RED = "glow_red";
    static constexpr const char* GLOW_GREEN = "glow_green";
    static constexpr const char* ICON_WARNING = "icon_warning";
    /// Points up.
    static constexpr const char* ICON_ARROW = "icon_arrow";
    static constexpr const char* ICON_ENERGY = "icon_energy";
    static constexpr const char* ICON_SOUND_ON = "icon_sound_on";
    static constexpr const char* ICON_SOUND_OFF = "icon_sound_off";

    /// Adds every sprite above to `atlas` (before it is packed).
    static void AddTo(Engine::SpriteAtlas& atlas);
};

}  // namespace Korvane::Visual
