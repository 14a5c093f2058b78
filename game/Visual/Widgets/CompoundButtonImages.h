#pragma once
// Swaps several images between two sprites as its button's own interactable flag changes.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Korvane::Visual {

class CompoundButtonImages : public Engine::Component {
public:
    struct CompoundImage {
        Engine::Ref<Engine::Image> TargetImage;
        std::string Interactable;
        std::string NotInteractable;
    };

    Engine::Ref<Engine::Button> Button;
    std::vector<CompoundImage> CompoundImages;

protected:
    void OnEnable() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Apply();

    bool _isInteractable = false;
};

}  // namespace Korvane::Visual
