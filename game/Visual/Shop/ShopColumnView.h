#pragma once
// One column of the shop: a unit type and its type level (the levels of its unlocked units).

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Core/Units/UnitType.h"

namespace Engine {
class TextLabel;
}

namespace Korvane::Core {
class UnitsDataProvider;
}

namespace Korvane::Visual {

class ShopColumnView : public Engine::Component {
public:
    Engine::Ref<Core::UnitsDataProvider> DataProvider;
    Core::UnitType Type = Core::UnitType::Barricade;
    /// Its authored text is the format; "{0}" receives the type level.
    Engine::Ref<Engine::TextLabel> TypeLevelBox;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Refresh();

    std::string _typeLevelFormat;
    Engine::EventToken _updatedToken;
};

}  // namespace Korvane::Visual
