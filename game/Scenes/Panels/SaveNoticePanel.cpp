/*
 * Builds a tappable note whose view sits on the holder around it, so hiding the note leaves the
 * view's own object active and able to show it again.
 */
#include "game/Scenes/Panels/SaveNoticePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/SaveNoticeView.h"

namespace Korvane::Scenes::Panels {

void BuildSaveNotice(Engine::GameObject& parent, glm::vec2 position) {
    Engine::GameObject& holder = Node(parent, "SaveNotice", position, {980, 170});
    auto& view = holder.AddComponent<Visual::SaveNoticeView>();
    // The note's plate takes the tap that dismisses it.
    Engine::GameObject& note = Node(holder, "Note", {0, 0}, {980, 170});
    note.AddComponent<Engine::Image>("panel_rounded").SetColor({0.55f, 0.12f, 0.1f, 0.92f});
    Engine::Ref<Visual::SaveNoticeView> viewRef = &view;
    ButtonWithSound(note).OnClick.AddPersistentListener([viewRef] {
        if (viewRef) viewRef->Dismiss();
    });
    // The label starts empty, so the note needs its text set before it is shown.
    view.Text = &Label(note, "Text", {0, 0}, {940, 150}, "", Text(42.0f));
    view.Note = &note;
    note.SetActive(false);
}

}  // namespace Korvane::Scenes::Panels
