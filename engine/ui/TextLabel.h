#pragma once
// A text element of the interface: its string, colour, size, alignment and an optional gradient.

#include <string>

#include "engine/ui/UiGraphic.h"

namespace Engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

class TextLabel final : public UiGraphic {
public:
    /// Labels do not catch taps unless asked to: a floating number must not block the field.
    TextLabel() : UiGraphic(false) {}
    explicit TextLabel(std::string text) : UiGraphic(false), _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    /// Height of a line in canvas units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    /// Font asset name; empty means the default font.
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }

    TextAlignH AlignH() const { return _alignH; }
    TextAlignV AlignV() const { return _alignV; }
    void SetAlignment(TextAlignH h, TextAlignV v) {
        _alignH = h;
        _alignV = v;
    }

    /// When on, lines wider than the label's rectangle break at spaces.
    bool Wrapping() const { return _wrapping; }
    void SetWrapping(bool wrapping) { _wrapping = wrapping; }

    /// When on, the glyphs are shaded from the top colour to the bottom colour (times Color()).
    bool GradientEnabled() const { return _gradientEnabled; }
    void SetGradientEnabled(bool enabled) { _gradientEnabled = enabled; }
    const glm::vec4& GradientTop() const { return _gradientTop; }
    const glm::vec4& GradientBottom() const { return _gradientBottom; }
    void SetGradient(const glm::vec4& top, const glm::vec4& bottom) {
        _gradientTop = top;
        _gradientBottom = bottom;
    }

    /// A rim of `width` canvas units in `color` round every glyph, so the text reads on any
    /// background; width 0 draws none.
    float OutlineWidth() const { return _outlineWidth; }
    const glm::vec4& OutlineColor() const { return _outlineColor; }
    void SetOutline(float width, const glm::vec4& color = {0.0f, 0.0f, 0.0f, 1.0f}) {
        _outlineWidth = width;
        _outlineColor = color;
    }

private:
    std::string _text;
    std::string _font;
    float _fontSize = 48.0f;
    TextAlignH _alignH = TextAlignH::Center;
    TextAlignV _alignV = TextAlignV::Middle;
    bool _gradientEnabled = false;
    bool _wrapping = false;
    glm::vec4 _gradientTop{1.0f, 0.95f, 0.4f, 1.0f};
    glm::vec4 _gradientBottom{1.0f, 0.55f, 0.1f, 1.0f};
    float _outlineWidth = 0.0f;
    glm::vec4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
