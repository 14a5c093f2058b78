/*
 * Runs the loading screen from one routine started in Awake: a short wait, the additive load with
 * progress shown each frame, then a fade and the removal of the listed objects. The bar, the label
 * and the opacity group are each optional.
 */
#include "game/Core/Loading/SceneLoaderScreen.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"

namespace Korvane::Core {

std::string SceneLoaderScreen::FormatProgress(float progress) {
    // nearbyint rounds in the default mode: to nearest, ties to even (12.5 -> 12, 37.5 -> 38).
    return Engine::Format("{0}%", static_cast<int>(std::nearbyint(progress * 100.0f)));
}

void SceneLoaderScreen::Awake() {
    // Sets 0% at once, so the start delay doesn't show whatever the widgets held before.
    ShowProgress(0.0f);
    StartRoutine(Load());
}

Engine::Routine SceneLoaderScreen::Load() {
    co_await Engine::WaitForSeconds{START_DELAY};
    auto operation = Engine::SceneLoader::Current().LoadSceneAdditiveAsync(SceneName);
    while (!operation->IsDone()) {
        ShowProgress(operation->Progress());
        co_await Engine::NextFrame{};
    }
    // The label keeps the last progress shown while the screen fades.
    std::vector<Engine::Ref<Engine::GameObject>> objects = ObjectsToDelete;
    Engine::Sequence fade = Engine::Tweens::CreateSequence();
    // Both branches last FADE_DURATION, so with or without a group the objects go 2 s after the
    // fade begins: 1 s of fade and 1 s of waiting.
    if (OpacityGroup)
        fade.Append(Engine::Tweens::Fade(*OpacityGroup, 0.0f, FADE_DURATION));
    else
        fade.AppendInterval(FADE_DURATION);
    fade.AppendInterval(FADED_WAIT);
    // The list is captured by value, because the callback runs after this routine has ended and
    // its locals are gone.
    fade.AppendCallback([objects] {
        for (const auto& object : objects)
            if (object) Engine::Destroy(object.Get());
    });
}

void SceneLoaderScreen::ShowProgress(float progress) {
    if (ProgressBar) ProgressBar->SetFillAmount(progress);
    if (ProgressTextBox) ProgressTextBox->SetText(FormatProgress(progress));
}

void SceneLoaderScreen::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(ProgressBar);
    map.Remap(ProgressTextBox);
    map.Remap(OpacityGroup);
    for (auto& object : ObjectsToDelete)
        map.Remap(object);
}

}  // namespace Korvane::Core
