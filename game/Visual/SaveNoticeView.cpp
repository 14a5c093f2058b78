#include "game/Visual/SaveNoticeView.h"

#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/TextLabel.h"

namespace Korvane::Visual {

std::string SaveNoticeView::TextFor(const std::vector<Engine::SetAsideFile>& files) {
    if (files.empty()) return {};
    for (const Engine::SetAsideFile& file : files)
        if (!file.restored) return LOST_TEXT;
    return RESTORED_TEXT;
}

// Saved files are loaded as the scene starts, so by now every damaged one has been set aside.
void SaveNoticeView::Start() {
    // Handed out once per run: a scene loaded again does not tell it again.
    std::string text = TextFor(Engine::Runtime::Current().Data().TakeSetAsideFiles());
    if (text.empty()) return;
    if (auto* label = Text.Get()) label->SetText(text);
    if (auto* note = Note.Get()) note->SetActive(true);
}

void SaveNoticeView::Dismiss() {
    if (auto* note = Note.Get()) note->SetActive(false);
}

void SaveNoticeView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Note);
    map.Remap(Text);
}

}  // namespace Korvane::Visual
