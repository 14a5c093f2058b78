#pragma once
// The interface's generic sprites, drawn by code: rounded panels, buttons, glows, pips, discs.
//
// All are white (tinted by each Image's colour) and premultiplied. Panels and buttons are
// nine-sliced, so one sprite serves every size.

namespace Engine {

class SpriteAtlas;

class UiArt {
public:
    static constexpr const char* PANEL = "panel";
    /// A rounded button with a darker lip at the bottom.
    static constexpr const char* BUTTON = "button";
    /// A soft round halo, brightest in the middle.
    static constexpr const char* GLOW = "glow";
    /// A small shaded dot (progress pips, page dots).
    static constexpr const char* PIP = "pip";
    /// A plain disc, for round fills and badges.
    static constexpr const char* CIRCLE = "circle";
    /// A rounded frame without a fill (outlines, selection rings).
    static constexpr const char* FRAME = "frame";

    /// Adds every sprite above to `atlas`.
    static void AddTo(SpriteAtlas& atlas);
};

}  // namespace Engine
