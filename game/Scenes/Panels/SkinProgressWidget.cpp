/*
 * Builds one centred row with a numbered emblem at each end and a mark for the finished state in
 * the middle, then gives all of them to a view component on that row. The pips are not placed
 * here: the view receives one pip picture as a template, with its spacing and two icons. The
 * caller gets the view back and drives the widget through it.
 */
#include "game/Scenes/Panels/SkinProgressWidget.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/Visual/Looks/ShopArt.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"

namespace Korvane::Scenes::Panels {

Visual::UnitLevelProgressView& SkinProgress(Engine::GameObject& parent, glm::vec2 position,
                                            float width) {
    constexpr float HEIGHT = 56.0f;
    Engine::GameObject& row = Node(parent, "SkinProgress", position, {width, HEIGHT});
    // Each call creates its own template, and `parent` must already belong to a scene because the
    // result of GetScene is used unchecked.
    Engine::GameObject& pip = parent.GetScene()->CreateTemplate("ProgressPip");
    Rect(pip, Anchor::Centre, {0, 0}, {36, 36});
    auto& pipImage = pip.AddComponent<Engine::Image>(Visual::ShopArt::PIP_EMPTY);
    pipImage.SetRaycastTarget(false);

    auto& view = row.AddComponent<Visual::UnitLevelProgressView>();
    view.ImageTemplate = &pipImage;
    view.PipSpacing = {44.0f, 0.0f};
    view.PassedIcon = Visual::ShopArt::PIP_PASSED;
    view.NotPassedIcon = Visual::ShopArt::PIP_EMPTY;
    auto emblem = [&](const char* name, float x, const char* sprite) -> Engine::TextLabel& {
        Engine::Image& back = Picture(row, name, {x, 0}, {HEIGHT, HEIGHT}, sprite);
        return Label(back.Owner(), "Number", {0, 0}, {HEIGHT, HEIGHT}, "{0}",
                     Text(36, {0.16f, 0.14f, 0.2f, 1.0f}));
    };
    // Puts the emblems' outer edges flush with the row's ends: a width of 280 gives 140 - 28 =
    // 112, and the mark between them gets 280 - 112 = 168.
    const float edge = width / 2 - HEIGHT / 2;
    view.LeftEmbleme = &emblem("Current", -edge, Visual::ShopArt::EMBLEM_REACHED);
    view.RightEmbleme = &emblem("Next", edge, Visual::ShopArt::EMBLEM_LOCKED);
    view.MaxBox = &Label(row, "Max", {0, 0}, {width - 2 * HEIGHT, HEIGHT}, "MAX",
                         Text(40, {1.0f, 0.85f, 0.3f, 1.0f}));
    return view;
}

}  // namespace Korvane::Scenes::Panels
