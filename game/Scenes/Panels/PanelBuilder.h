#pragma once
// The vocabulary every screen is assembled from: rectangles, pictures, labels, buttons with their
// tap sound, and full-screen panels that show and hide through the panel animations.
//
// A screen is one function that reads like its layout:
//     Panel panel = FullScreenPanel(canvas, "VictoryPanel");
//     Engine::GameObject& card = Card(panel.content, "Card", {0, 80}, {940, 1200});
//     Label(card, "Title", {0, 480}, {860, 160}, "Victory!", Title());
//     WideButton(card, "ClaimButton", {0, -420}, "Claim").OnClick.AddPersistentListener(...);
// Positions are canvas units (a portrait 1080 x 1920 reference) from the anchor point of the
// parent's rectangle to the centre of the new one; y grows upwards. The canvas fits the whole
// reference inside the screen's safe area, which is therefore the reference or larger: centred
// content stays whole, and what belongs at an edge is anchored to that edge of the safe area.

#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class Button;
class Image;
class UiRect;
}  // namespace Engine

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Scenes::Panels {

/// Canvas units: a portrait phone of 1080 x 1920.
inline constexpr float REFERENCE_WIDTH = 1080.0f;
inline constexpr float REFERENCE_HEIGHT = 1920.0f;

/// Anchor points of the parent's rectangle, 0..1 on each axis.
namespace Anchor {
inline constexpr glm::vec2 Centre{0.5f, 0.5f};
inline constexpr glm::vec2 Top{0.5f, 1.0f};
inline constexpr glm::vec2 Bottom{0.5f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f};
inline constexpr glm::vec2 Right{1.0f, 0.5f};
inline constexpr glm::vec2 TopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 TopRight{1.0f, 1.0f};
inline constexpr glm::vec2 BottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 BottomRight{1.0f, 0.0f};
}  // namespace Anchor

/// How a label looks. Where the background varies (the battlefield, snow, a busy picture) give
/// the text an outline or a plate, a dark rounded backing, so it keeps a contrast of at least
/// MIN_TEXT_CONTRAST whatever lies behind.
struct TextStyle {
    float fontSize = 56.0f;
    glm::vec4 color{1.0f};
    bool gradient = false;
    Engine::TextAlignH align = Engine::TextAlignH::Center;
    bool plate = false;
    glm::vec4 plateColor{0.05f, 0.07f, 0.12f, 0.6f};
    /// Canvas units of the dark rim round every glyph; 0 for none.
    float outline = 0.0f;
    glm::vec4 outlineColor{0.04f, 0.05f, 0.1f, 1.0f};
};

/// The least contrast of text against what is drawn right behind it (the WCAG ratio for text).
inline constexpr float MIN_TEXT_CONTRAST = 4.5f;
/// The contrast ratio of two colours, 1 to 21, from their relative luminance (alpha ignored).
float ContrastRatio(glm::vec4 a, glm::vec4 b);

/// Dark text that reads on a light card.
inline constexpr glm::vec4 CARD_INK{0.2f, 0.22f, 0.3f, 1.0f};
/// Big gradient text for titles and the labels of wide buttons, outlined.
TextStyle Title(float fontSize = 120.0f);
/// Plain text of the given size and colour.
TextStyle Text(float fontSize, glm::vec4 color = glm::vec4(1.0f));
/// `style` with a dark outline in proportion to its size: text that sits on the battlefield.
TextStyle Outlined(TextStyle style);

/// The top of the battle's unit bar above the bottom edge of the safe area: controls that come
/// up at the end of a battle stay clear of it.
inline constexpr float UNIT_BAR_TOP = 340.0f;

/// Moves `rect` to `anchor` of its parent's rectangle, `position` from it.
void Pin(Engine::UiRect& rect, glm::vec2 anchor, glm::vec2 position);
/// Gives `object` a rectangle pinned at `anchor` of its parent's.
Engine::UiRect& Rect(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size);
/// A new child with a rectangle pinned at `anchor`.
Engine::GameObject& Node(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size);
/// A new child centred on its parent's centre plus `position`.
Engine::GameObject& Node(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size);
/// A new child stretched over the whole of its parent's rectangle.
Engine::GameObject& Fill(Engine::GameObject& parent, const std::string& name);
/// A new child over the part of the screen that notches and system bars leave free; `parent`
/// spans the whole canvas. Lay out against its edges: it is at least the reference size.
Engine::GameObject& SafeArea(Engine::GameObject& parent, const std::string& name = "SafeArea");

/// A sprite that does not catch taps (the field or the button behind it gets them).
Engine::Image& Picture(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size, const std::string& sprite);
/// A text label; with a plate, the label sits on a child "Text" of the plate's node.
Engine::TextLabel& Label(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size, const std::string& text, const TextStyle& style = {});

/// Makes the object a button that plays `sound` on every tap (the button sound by default). The
/// object needs a raycast-target graphic to be tappable.
Engine::Button& ButtonWithSound(Engine::GameObject& object, Engine::AudioClipPtr sound = nullptr);
/// The game's wide button: its picture and a gradient label.
Engine::Button& WideButton(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                           const std::string& text, glm::vec2 size = {560.0f, 180.0f});
/// The label of a WideButton.
Engine::TextLabel& ButtonLabel(Engine::Button& wideButton);
/// A round or square button showing one sprite.
Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                           glm::vec2 size, const std::string& sprite);

/// The dimming behind a popup, and the lighter one of the main menu, which lets the next
/// battlefield show through.
inline constexpr glm::vec4 POPUP_BACKDROP{0.02f, 0.03f, 0.08f, 0.55f};
inline constexpr glm::vec4 MENU_BACKDROP{0.02f, 0.03f, 0.08f, 0.25f};
/// A popup over the running battle has no menu under it adding its dimming to the popup's: its
/// own backdrop dims the field as the two together do over the menu.
inline constexpr glm::vec4 BATTLE_POPUP_BACKDROP{
    0.02f, 0.03f, 0.08f, 1.0f - (1.0f - MENU_BACKDROP.w) * (1.0f - POPUP_BACKDROP.w)};

/// How a full-screen panel appears.
struct PanelOptions {
    /// Colour over the screen behind the panel's content; alpha 0 still catches every tap.
    glm::vec4 backdrop = POPUP_BACKDROP;
    /// Played each time the panel appears; null for none.
    Engine::AudioClipPtr sound;
    bool playSound = true;
    /// Seconds of the backdrop's fade in and out.
    float fade = 0.25f;
};

/// A full-screen panel. `root` stays active for the scene's life, so the components that drive
/// the panel (they listen to events while enabled) go there; `content` is the part that shows and
/// hides, and while it is up its backdrop catches every tap on the screen, so a touch on an open
/// panel never reaches the field behind it. Build the panel's layout under `area`, the safe area
/// inside `content`.
struct Panel {
    Engine::GameObject& root;
    Engine::GameObject& content;
    TweenAnimationsDispatcher& dispatcher;
    Engine::GameObject& area;
};

/// Builds a hidden panel over the whole canvas. Show and hide it through `dispatcher`: the
/// backdrop fades, every Card under it pops, and the panel's sound plays as it appears.
Panel FullScreenPanel(Engine::GameObject& canvas, const std::string& name,
                      const PanelOptions& options = {});
/// A framed card that pops in (scales from nothing) when its panel shows.
Engine::GameObject& Card(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size, const std::string& sprite = "panel_rounded");

}  // namespace Korvane::Scenes::Panels
