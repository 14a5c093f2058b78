#pragma once
// The cards of one shop column, one per unit of the column's type in catalogue order, made once
// from the card template and refreshed whenever the catalogue changes.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Korvane::Core {
class PlayerWallet;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class ShopColumnView;
class ShopUnitView;

class ShopUnitsLayout : public Engine::Component {
public:
    Engine::Ref<Visual::ShopColumnView> ShopColumnView;
    Engine::Ref<ShopUnitView> UnitViewTemplate;
    /// Card i stands at the template's position plus i times this (the column's layout).
    glm::vec2 Spacing{0.0f, -300.0f};
    Engine::Ref<Core::PlayerWallet> Wallet;

    const std::vector<Engine::Ref<ShopUnitView>>& UnitViews() const { return _unitViews; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Refresh();

    std::vector<Engine::Ref<ShopUnitView>> _unitViews;
    Engine::Ref<Core::UnitsDataProvider> _provider;  // the one subscribed to
    Engine::EventToken _updatedToken;
};

}  // namespace Korvane::Visual
