#include <iostream>

#include <gtest/gtest.h>

#include "game/Core/Placement/UnitGroupSelectView.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/ScreenShapes.h"

namespace {

// The screen rectangles of the unit bar's buttons, shown or not.
std::vector<Engine::UiBox> UnitBarButtons(Engine::Scene& scene) {
    std::vector<Engine::UiBox> boxes;
    if (auto* bar = scene.FindObjectOfType<Korvane::Core::UnitGroupSelectView>(true))
        for (auto* button : bar->Owner().GetComponentsInChildren<Engine::Button>(true)) {
            auto corners = button->GetComponent<Engine::UiRect>()->WorldCorners();
            boxes.push_back({{corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}});
        }
    return boxes;
}

// A result screen's controls come up where the finger that placed the last units may still be:
// none of them may lie where a unit card was.
std::vector<std::string> ControlsOverTheUnitBar(Testing::ScreenAtShape& screen,
                                                const Testing::LayoutCheck& check) {
    std::vector<std::string> faults;
    if (!screen.Battle()) return faults;
    const std::vector<Engine::UiBox> bar = UnitBarButtons(screen.Battle()->scene);
    for (const Testing::LaidOutElement& e : check.Elements())
        for (const Engine::UiBox& card : bar)
            if (e.button && glm::all(glm::lessThan(glm::max(e.box.min, card.min),
                                                   glm::min(e.box.max, card.max))))
                faults.push_back(Testing::PathOf(*e.object) + " lies where a unit card was");
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n    " + line;
    return out;
}

}  // namespace

// Every screen at every phone, tablet and desktop shape: nothing cut by the edges or the notch, no
// control on another, no text over text or wider than its box, and text and touch targets big
// enough for a phone.
TEST(Layout, EveryScreenHoldsAtEveryShape) {
    float smallestText = 0.0f;
    for (const Testing::ScreenShape& shape : Testing::ScreenShapes())
        for (const std::string& name : Testing::ScreenNames()) {
            Testing::ScreenAtShape screen(name, shape);
            Testing::LayoutCheck check(screen.Screen());
            EXPECT_FALSE(check.Elements().empty()) << name << " at " << shape.name;
            std::vector<std::string> faults = check.Faults();
            if (name == "victory" || name == "defeat")
                for (std::string& fault : ControlsOverTheUnitBar(screen, check))
                    faults.push_back(std::move(fault));
            EXPECT_TRUE(faults.empty())
                << "screen " << name << " at " << shape.name << ":" << Joined(faults);
            if (shape.name == "360x640") {
                float smallest = check.SmallestTextCss();
                if (smallestText == 0.0f || (smallest > 0.0f && smallest < smallestText))
                    smallestText = smallest;
            }
        }
    std::cout << "smallest text at 360 px wide: " << smallestText << " CSS px\n";
}
