/*
 * Supplies the building blocks for the interface panels: text styles, placed nodes, labels,
 * buttons, cards and full-screen panels. The larger helpers rest on the smaller ones: Node creates
 * a child and Rect places it, while Picture, Label, Card and the buttons start from Node and add
 * components. FullScreenPanel stacks Fill and SafeArea and returns the pieces callers need to add
 * content and to show or hide it.
 */
#include "game/Scenes/Panels/PanelBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSafeArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Animations/TweenFadeOutAnimation.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "game/Audio/PlayOnButtonTap.h"
#include "game/Audio/PlayOnEnable.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Visual/Widgets/SimpleButtonAnimation.h"

namespace Korvane::Scenes::Panels {

// The result runs from 1 for equal luminance to 21 for black on white, (1 + 0.05) / (0 + 0.05).
// The order of the colours does not matter, and alpha is ignored.
float ContrastRatio(glm::vec4 a, glm::vec4 b) {
    auto luminance = [](glm::vec4 c) {
        auto channel = [](float v) {
            // Clamping keeps colours outside 0 to 1 from pushing the ratio out of its range.
            // Below, the channel is turned from sRGB to linear light: 0.5 becomes about 0.214.
            v = std::clamp(v, 0.0f, 1.0f);
            return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        // The weights add up to 1, so white has a luminance of 1. Green counts most and blue
        // least.
        return 0.2126f * channel(c.x) + 0.7152f * channel(c.y) + 0.0722f * channel(c.z);
    };
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TextStyle Outlined(TextStyle style) {
    // The outline is 7% of the font size but at least 3: a size of 104 gives 7.28, while 40 would
    // give 2.8 and is raised to 3.
    style.outline = std::max(3.0f, style.fontSize * 0.07f);
    return style;
}

TextStyle Title(float fontSize) {
    TextStyle style;
    style.fontSize = fontSize;
    style.gradient = true;
    return Outlined(style);
}

TextStyle Text(float fontSize, glm::vec4 color) {
    TextStyle style;
    style.fontSize = fontSize;
    style.color = color;
    return style;
}

// Equal minimum and maximum anchors reduce the anchor to a point, so the position is an offset
// from that point of the parent and the size does not stretch with it.
void Pin(Engine::UiRect& rect, glm::vec2 anchor, glm::vec2 position) {
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
}

Engine::UiRect& Rect(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    // A UiRect is added without looking for an existing one, so this suits fresh objects such as
    // the child made by Node. Pin is the one to use on a rect that already exists.
    auto& rect = object.AddComponent<Engine::UiRect>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSize(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::GameObject& Node(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size) {
    Engine::GameObject& child = parent.CreateChild(name);
    Rect(child, anchor, position, size);
    return child;
}

Engine::GameObject& Node(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size) {
    return Node(parent, name, Anchor::Centre, position, size);
}

Engine::GameObject& Fill(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& child = parent.CreateChild(name);
    auto& rect = child.AddComponent<Engine::UiRect>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    // With the anchors on opposite corners the size delta is the difference from the parent's
    // size. Zero makes the child match the parent and follow it when it is resized.
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return child;
}

Engine::GameObject& SafeArea(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& area = Fill(parent, name);
    area.AddComponent<Engine::CanvasSafeArea>().Fit();
    return area;
}

Engine::Image& Picture(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size, const std::string& sprite) {
    auto& image = Node(parent, name, position, size).AddComponent<Engine::Image>(sprite);
    // Pictures are decoration: as raycast targets they would take taps meant for the control they
    // are drawn on.
    image.SetRaycastTarget(false);
    return image;
}

Engine::TextLabel& Label(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size, const std::string& text, const TextStyle& style) {
    Engine::GameObject* holder = &Node(parent, name, position, size);
    // With a plate, the image stays on the named node and the text moves to a child called "Text".
    // The returned label's owner is then that child. ButtonLabel reads the text from the named
    // node itself, so it relies on a label without a plate.
    if (style.plate) {
        auto& plate = holder->AddComponent<Engine::Image>("panel_rounded");
        plate.SetColor(style.plateColor);
        plate.SetRaycastTarget(false);
        holder = &Fill(*holder, "Text");
    }
    auto& label = holder->AddComponent<Engine::TextLabel>(text);
    label.SetFontSize(style.fontSize);
    label.SetColor(style.color);
    label.SetGradientEnabled(style.gradient);
    label.SetAlignment(style.align, Engine::TextAlignV::Middle);
    if (style.outline > 0.0f) label.SetOutline(style.outline, style.outlineColor);
    return label;
}

Engine::Button& ButtonWithSound(Engine::GameObject& object, Engine::AudioClipPtr sound) {
    // A null sound falls back to the library's button sound. The image is not added here, so
    // callers give the object its look.
    auto& button = object.AddComponent<Engine::Button>();
    object.AddComponent<Audio::PlayOnButtonTap>().Sound =
        sound ? std::move(sound) : Audio::SoundLibrary::Button();
    // Every button gives a short squash under the finger.
    object.AddComponent<Visual::SimpleButtonAnimation>();
    return button;
}

Engine::Button& WideButton(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                           const std::string& text, glm::vec2 size) {
    Engine::GameObject& object = Node(parent, name, position, size);
    object.AddComponent<Engine::Image>("button_wide");
    auto& button = ButtonWithSound(object);
    // The font follows the button's height: 200 gives 88 and 132 gives about 58. The width of the
    // text is not considered, so a long caption needs a wider button.
    Label(object, "Label", {0, 0}, size - glm::vec2(40.0f, 20.0f), text, Title(size.y * 0.44f));
    return button;
}

Engine::TextLabel& ButtonLabel(Engine::Button& wideButton) {
    Engine::GameObject* label = wideButton.Owner().FindChild("Label");
    // A button made by IconButton has no child of this name unless the caller adds one, and it
    // ends in the error below.
    Engine::TextLabel* text = label ? label->GetComponent<Engine::TextLabel>() : nullptr;
    if (!text) throw Engine::SetupError(wideButton.Owner().Name() + " has no label");
    return *text;
}

Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                           glm::vec2 size, const std::string& sprite) {
    Engine::GameObject& object = Node(parent, name, position, size);
    object.AddComponent<Engine::Image>(sprite);
    return ButtonWithSound(object);
}

Panel FullScreenPanel(Engine::GameObject& canvas, const std::string& name,
                      const PanelOptions& options) {
    // Two levels keep the panel controllable while hidden: the content is switched on and off, and
    // the root stays active with the dispatcher and any controllers that callers add to it.
    Engine::GameObject& root = Fill(canvas, name);
    Engine::GameObject& content = Fill(root, "Content");
    // The backdrop is the panel's tap catcher: it covers the screen whatever its colour.
    auto& backdrop = content.AddComponent<Engine::Image>();
    backdrop.SetColor(options.backdrop);
    backdrop.SetRaycastTarget(true);
    content.AddComponent<Engine::OpacityGroup>();
    content.AddComponent<TweenFadeOutAnimation>().Duration = options.fade;
    if (options.playSound) {
        // The sound sits on the content, the part that is enabled and disabled, and a null option
        // falls back to the library's panel sound.
        auto& sound = content.AddComponent<Audio::PlayOnEnable>();
        sound.Sound = options.sound ? options.sound : Audio::SoundLibrary::Panel();
    }
    Engine::GameObject& area = SafeArea(content);
    // Whatever callers later add under the safe area stays hidden too, because its parent is
    // inactive.
    content.SetActive(false);
    auto& dispatcher = root.AddComponent<TweenAnimationsDispatcher>();
    return {root, content, dispatcher, area};
}

Engine::GameObject& Card(Engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size, const std::string& sprite) {
    Engine::GameObject& card = Node(parent, name, position, size);
    card.AddComponent<Engine::Image>(sprite);
    // The scale animation acts on the card alone, while the fade set up by FullScreenPanel covers
    // the whole content.
    auto& pop = card.AddComponent<TweenScaleAnimation>();
    pop.Duration = 0.35f;
    return card;
}

}  // namespace Korvane::Scenes::Panels
