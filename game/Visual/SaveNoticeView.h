#pragma once
// A short note on the main menu telling the player, once, that a damaged save was set aside:
// restored from its last good copy, or started afresh.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/storage/DataDirectory.h"

namespace Engine {
class TextLabel;
}

namespace Korvane::Visual {

class SaveNoticeView : public Engine::Component {
public:
    static constexpr const char* RESTORED_TEXT =
        "Your save was damaged.\nThe copy before your last change was restored.";
    static constexpr const char* LOST_TEXT =
        "Your save was damaged and could not be restored.\nThe game starts afresh.";

    /// The note (hidden until there is something to tell) and its text.
    Engine::Ref<Engine::GameObject> Note;
    Engine::Ref<Engine::TextLabel> Text;

    /// What to tell about these files; empty when they are none.
    static std::string TextFor(const std::vector<Engine::SetAsideFile>& files);

    /// Hides the note (its tap).
    void Dismiss();

protected:
    void Start() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Visual
