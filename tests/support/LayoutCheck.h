#pragma once
// Walks the interface trees of the live canvases and lists every layout fault a player would see
// or feel: a label or button cut by the screen's edge or under a notch, two controls on top of
// each other, labels printed over one another, text wider than its box, text or touch targets too
// small to read or hit.
//
// Only what is on the screen counts: active, drawn (not faded out, not scaled to nothing), and not
// under a panel that covers the whole screen.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Format.h"
#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/ScreenShapes.h"

namespace Testing {

/// The least sizes on a phone, CSS pixels.
inline constexpr float MIN_TEXT_CSS = 12.0f;
inline constexpr float MIN_TOUCH_CSS = 44.0f;
/// Overlaps and overhangs below this many pixels are rounding, not faults.
inline constexpr float LAYOUT_SLACK = 1.0f;

/// The renderer's font, baked as the renderer bakes it.
inline const Engine::Font& LayoutFont() {
    static const Engine::Font font =
        Engine::Font::Load(std::string(KORVANE_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf");
    return font;
}

/// "Canvas/MainMenu/Content/StartButton".
inline std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::GameObject* up = object.Parent(); up; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

/// A drawn element: its screen rectangle (pixels) and where it stands in the drawing order.
struct LaidOutElement {
    const Engine::GameObject* object = nullptr;
    const Engine::TextLabel* label = nullptr;
    const Engine::Button* button = nullptr;
    Engine::UiBox box;
    std::size_t order = 0;  // index in the draw list
};

class LayoutCheck {
public:
    explicit LayoutCheck(const GameScreen& screen) : _screen(screen) { Collect(); }

    /// Every fault, one line each, naming the element by its path.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        CheckPlacement(faults);
        CheckOverlaps(faults);
        CheckText(faults);
        return faults;
    }

    const std::vector<LaidOutElement>& Elements() const { return _elements; }
    /// The smallest text on the screen, CSS pixels (0 with no text).
    float SmallestTextCss() const {
        float smallest = 0.0f;
        for (const LaidOutElement& e : _elements)
            if (e.label) {
                float css = TextCss(*e.label);
                if (smallest == 0.0f || css < smallest) smallest = css;
            }
        return smallest;
    }

private:
    std::size_t DrawOrder(const Engine::UiGraphic& graphic) const {
        auto found = _order.find(&graphic);
        return found == _order.end() ? 0 : found->second;
    }

    static Engine::UiBox ScreenBox(const Engine::UiRect& rect) {
        auto corners = rect.WorldCorners();
        Engine::UiBox box{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
        for (const auto& c : corners) {
            box.min = glm::min(box.min, glm::vec2(c.x, c.y));
            box.max = glm::max(box.max, glm::vec2(c.x, c.y));
        }
        return box;
    }

    static float OverlapArea(const Engine::UiBox& a, const Engine::UiBox& b) {
        glm::vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
        return size.x > LAYOUT_SLACK && size.y > LAYOUT_SLACK ? size.x * size.y : 0.0f;
    }

    static bool IsAncestor(const Engine::GameObject* up, const Engine::GameObject* object) {
        for (const Engine::GameObject* o = object->Parent(); o; o = o->Parent())
            if (o == up) return true;
        return false;
    }

    /// Screen pixels per canvas unit at the label (its canvas's scale and its own).
    static float PixelsPerUnit(const Engine::UiRect& rect) {
        auto corners = rect.WorldCorners();
        glm::vec2 size = rect.Size();
        float height = glm::length(glm::vec2(corners[1] - corners[0]));
        return size.y > 0.0f ? height / size.y : 0.0f;
    }

    float TextCss(const Engine::TextLabel& label) const {
        return label.FontSize() * PixelsPerUnit(*label.Rect()) / _screen.pixelsPerCss;
    }

    void Collect() {
        std::vector<Engine::UiGraphic*> drawn = Engine::UiSystem::Current().DrawList();
        // Everything drawn before the last panel that covers the whole screen lies under it.
        std::size_t first = 0;
        const Engine::UiBox whole{{0.0f, 0.0f}, _screen.pixels};
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            auto* image = dynamic_cast<Engine::Image*>(drawn[i]);
            if (!image || !image->RaycastTarget() || image->EffectiveAlpha() <= 0.0f) continue;
            if (!image->Rect() || image->Rect()->LocalBox().Size().x <= 0.0f) continue;
            Engine::UiBox box = ScreenBox(*image->Rect());
            if (box.min.x <= whole.min.x + LAYOUT_SLACK &&
                box.min.y <= whole.min.y + LAYOUT_SLACK &&
                box.max.x >= whole.max.x - LAYOUT_SLACK && box.max.y >= whole.max.y - LAYOUT_SLACK)
                first = i;
        }
        for (std::size_t i = 0; i < drawn.size(); ++i)
            _order[drawn[i]] = i;
        for (std::size_t i = first; i < drawn.size(); ++i) {
            Engine::UiGraphic* g = drawn[i];
            const Engine::UiRect* rect = g->Rect();
            if (!rect || g->EffectiveAlpha() <= 0.01f) continue;
            Engine::UiBox box = ScreenBox(*rect);
            if (box.Size().x < LAYOUT_SLACK || box.Size().y < LAYOUT_SLACK) continue;
            LaidOutElement e{&g->Owner(), nullptr, nullptr, box, i};
            if (auto* label = dynamic_cast<const Engine::TextLabel*>(g)) {
                if (label->Text().empty()) continue;
                e.label = label;
            } else if (g->RaycastTarget()) {
                // A tappable graphic hands its taps to the nearest button on it or above.
                for (const Engine::GameObject* o = &g->Owner(); o; o = o->Parent())
                    if (auto* b = o->GetComponent<Engine::Button>(); b && b->Enabled()) {
                        e.button = b;
                        break;
                    }
                if (!e.button || &e.button->Owner() != &g->Owner()) continue;
            } else {
                continue;
            }
            _elements.push_back(e);
        }
    }

    std::string Describe(const LaidOutElement& e) const {
        std::string what = e.label ? "label \"" + e.label->Text() + "\"" : "button";
        return Engine::Format("{0} {1} at ({2}, {3})-({4}, {5}) px", PathOf(*e.object), what,
                              static_cast<int>(e.box.min.x), static_cast<int>(e.box.min.y),
                              static_cast<int>(e.box.max.x), static_cast<int>(e.box.max.y));
    }

    void CheckPlacement(std::vector<std::string>& faults) const {
        const Engine::UiBox safe = _screen.SafeBox();
        for (const LaidOutElement& e : _elements) {
            if (e.box.min.x < -LAYOUT_SLACK || e.box.min.y < -LAYOUT_SLACK ||
                e.box.max.x > _screen.pixels.x + LAYOUT_SLACK ||
                e.box.max.y > _screen.pixels.y + LAYOUT_SLACK)
                faults.push_back(Describe(e) + " is cut by the screen's edge");
            else if (e.box.min.x < safe.min.x - LAYOUT_SLACK ||
                     e.box.min.y < safe.min.y - LAYOUT_SLACK ||
                     e.box.max.x > safe.max.x + LAYOUT_SLACK ||
                     e.box.max.y > safe.max.y + LAYOUT_SLACK)
                faults.push_back(Describe(e) + " reaches outside the safe area");
            if (e.button) {
                float shortSide = std::min(e.box.Size().x, e.box.Size().y) / _screen.pixelsPerCss;
                if (CheckSizes() && shortSide < MIN_TOUCH_CSS - 0.5f)
                    faults.push_back(Describe(e) +
                                     Engine::Format(" is a touch target of {0} CSS px (least {1})",
                                                    shortSide, MIN_TOUCH_CSS));
            }
        }
    }

    /// A label over another is fine when it sits on a picture drawn over the other one: a card
    /// or plate that covers what lies behind. A control over another is fine when that picture
    /// takes taps (a card floating over a menu): a tap there can only mean the card.
    bool OnPictureOver(const LaidOutElement& top, const LaidOutElement& under,
                       bool takesTaps = false) const {
        for (const Engine::GameObject* o = top.object->Parent(); o; o = o->Parent()) {
            if (o == under.object || IsAncestor(o, under.object)) return false;
            auto* image = o->GetComponent<Engine::Image>();
            if (!image || !image->Enabled() || image->EffectiveAlpha() < 0.5f || !image->Rect() ||
                (takesTaps && !image->RaycastTarget()) || DrawOrder(*image) < under.order)
                continue;
            if (OverlapArea(ScreenBox(*image->Rect()), under.box) > 0.0f) return true;
        }
        return false;
    }

    void CheckOverlaps(std::vector<std::string>& faults) const {
        for (std::size_t i = 0; i < _elements.size(); ++i)
            for (std::size_t j = i + 1; j < _elements.size(); ++j) {
                const LaidOutElement& a = _elements[i];
                const LaidOutElement& b = _elements[j];
                if (OverlapArea(a.box, b.box) <= 0.0f) continue;
                if (a.button && b.button && !IsAncestor(a.object, b.object) &&
                    !IsAncestor(b.object, a.object) && !OnPictureOver(a, b, true) &&
                    !OnPictureOver(b, a, true))
                    faults.push_back(Describe(a) + " and " + Describe(b) + " overlap");
                const LaidOutElement* control = a.button ? &a : b.button ? &b : nullptr;
                const LaidOutElement* text = a.label ? &a : b.label ? &b : nullptr;
                if (control && text && !IsAncestor(control->object, text->object) &&
                    !OnPictureOver(*text, *control) && !OnPictureOver(*control, *text))
                    faults.push_back(Describe(*control) + " lies over " + Describe(*text));
                if (a.label && b.label) {
                    if (!OnPictureOver(a, b) && !OnPictureOver(b, a))
                        faults.push_back(Describe(a) + " is printed over " + Describe(b));
                }
            }
    }

    /// Sizes in CSS pixels mean something where the picture is a phone's width or more; a
    /// landscape phone shows the portrait game smaller between bars.
    bool CheckSizes() const { return _screen.pixels.x / _screen.pixelsPerCss >= 359.5f; }

    void CheckText(std::vector<std::string>& faults) const {
        const Engine::Font& font = LayoutFont();
        for (const LaidOutElement& e : _elements) {
            if (!e.label) continue;
            const Engine::TextLabel& label = *e.label;
            const glm::vec2 box = label.Rect()->Size();
            const float scale = label.FontSize() / font.PixelHeight();
            const std::string text =
                label.Wrapping() ? font.Wrap(label.Text(), box.x / scale) : label.Text();
            std::vector<float> widths = font.LineWidths(text);
            const float width = *std::max_element(widths.begin(), widths.end()) * scale;
            const float height = static_cast<float>(widths.size()) * label.FontSize() +
                                 static_cast<float>(widths.size() - 1) * font.LineGap() * scale;
            if (width > box.x + LAYOUT_SLACK || height > box.y + LAYOUT_SLACK)
                faults.push_back(Describe(e) +
                                 Engine::Format(" needs {0} x {1} units in a box of {2} x {3}",
                                                static_cast<int>(width), static_cast<int>(height),
                                                static_cast<int>(box.x), static_cast<int>(box.y)));
            if (CheckSizes() && TextCss(label) < MIN_TEXT_CSS - 0.05f)
                faults.push_back(Describe(e) + Engine::Format(" is {0} CSS px (least {1})",
                                                              TextCss(label), MIN_TEXT_CSS));
        }
    }

    GameScreen _screen;
    std::vector<LaidOutElement> _elements;
    std::unordered_map<const Engine::UiGraphic*, std::size_t> _order;
};

}  // namespace Testing
