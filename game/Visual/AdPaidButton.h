#pragma once
// A control that only a rewarded ad can pay for: live while the ads facade has an ad ready for
// its placement, otherwise greyed, refusing taps and saying why, so it never looks like a
// choice the player has.

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace Korvane::Visual {

class AdPaidButton : public Engine::Component {
public:
    /// What an ad-paid control reads while no ad can be shown.
    static constexpr const char* NO_AD_TEXT = "No ad available";
    static constexpr glm::vec4 LIVE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 UNAVAILABLE{0.6f, 0.6f, 0.65f, 0.6f};

    /// The ad placement asked for.
    std::string Placement;
    /// The button's label: its authored text is shown while an ad is ready.
    Engine::Ref<Engine::TextLabel> Label;
    /// Whether an ad is ready; defaults to the ads facade.
    std::function<bool(std::string_view placement)> HasRewarded;

    /// Whether an ad can be shown for `placement`: asks `hasRewarded`, or the facade without one.
    static bool IsReady(const std::function<bool(std::string_view)>& hasRewarded,
                        std::string_view placement);
    /// Makes `button` (its picture on the same object) look and act live or unavailable.
    static void Present(Engine::Button& button, bool ready);

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Engine::Ref<Engine::Button> _button;
    std::string _liveText;
};

}  // namespace Korvane::Visual
