#pragma once
// Announces unlocks and new looks: one popup per catalogue event, queued and shown one at a time
// in the order of the events.

#include <deque>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Visual/Popups/UnitPopupView.h"

namespace Korvane::Visual {

class UnitPopupController : public Engine::Component {
public:
    /// The popup template.
    Engine::Ref<UnitPopupView> PopupView;

    /// Queues a popup for `config`, as the catalogue's events do (pictures of the popup use it).
    void Announce(UnitPopupView::Type type, Core::UnitConfig& config) { CreatePopup(type, config); }

    std::size_t QueuedCount() const { return _queue.size(); }
    /// The popup on screen (or last shown), if it still exists.
    UnitPopupView* CurrentView() const { return _currentView.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void CreatePopup(UnitPopupView::Type type, Core::UnitConfig& config);

    std::deque<Engine::Ref<UnitPopupView>> _queue;
    Engine::Ref<UnitPopupView> _currentView;
    Engine::EventToken _unlockedToken;
    Engine::EventToken _skinToken;
};

}  // namespace Korvane::Visual
