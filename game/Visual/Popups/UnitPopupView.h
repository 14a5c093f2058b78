#pragma once
// The popup that announces a unit's unlock or its new look: its name, its row of skin emblems,
// the lock of the skin just reached breaking open and the progress bar filling up to it.

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
class TextLabel;
}  // namespace Engine

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class UnitConfig;
}

namespace Korvane::Visual {

class UnitPopupView : public Engine::Component {
public:
    enum class Type { SkinUpgrade = 0, UnitUnlock = 1 };

    static constexpr float DESTROY_DELAY = 0.6f;
    static constexpr int LOCK_COUNT = 3;
    static constexpr const char* UNLOCK_HEADING = "New unit!";
    static constexpr const char* SKIN_HEADING = "New look!";

    /// Number label of each emblem, left to right; the last always shows the final skin.
    std::vector<Engine::Ref<Engine::TextLabel>> EmblemesTextBox;
    /// Emblem backgrounds: index 0 shows the reached look, copied onto 1 and 2 as they are reached.
    std::vector<Engine::Ref<Engine::Image>> Emblemes;
    std::vector<Engine::Ref<Engine::Image>> UnitSkinIcons;
    std::array<Engine::Ref<Engine::Image>, LOCK_COUNT> Locks;
    std::vector<Engine::Ref<Engine::Image>> LeftProgressBars;
    std::vector<Engine::Ref<Engine::Image>> RightProgressBars;
    std::string ProgressBarPassedIcon;
    Engine::Ref<Engine::TextLabel> UnitName;
    /// Optional: says what happened ("New unit!" or "New look!").
    Engine::Ref<Engine::TextLabel> Heading;
    Engine::Ref<TweenAnimationsDispatcher> TweenDispatcher;

    /// Stores what to announce, with the skin reached at this moment (popups queued behind one
    /// another each show their own step), and deactivates the popup until it is shown.
    void Init(Type type, Core::UnitConfig& config);
    void Show();
    /// The close control: hides the panel and destroys the popup DESTROY_DELAY seconds later.
    void Hide();

    Type PopupType() const { return _type; }
    Core::UnitConfig* Config() const { return _config; }
    int Skin() const { return _skin; }

protected:
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void ShowEmblemes(int skin);
    void BreakLock(Engine::Image& lock, float delay);
    void FillBars(const std::vector<Engine::Ref<Engine::Image>>& bars, Engine::Image& target);
    void FillFirstBar();

    Type _type = Type::SkinUpgrade;
    Core::UnitConfig* _config = nullptr;
    int _skin = 1;
};

}  // namespace Korvane::Visual
