/*
 * Flies the bonus plane and chooses which offer it carries. Level events switch between menu and
 * battle and reset the cooldown; Update launches the plane when the cooldown is over and a
 * rewarded ad is ready, then moves it. Every launch goes through ResetFlight, which returns the
 * plane to its start and draws an offer that suits the current mode. A click opens that offer.
 */
#include "game/Visual/Offers/PlaneView.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/time/Time.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Offers/PlaneCollider.h"
#include "game/Services/Ads.h"
#include "game/Visual/Offers/PlaneOfferView.h"

namespace Korvane::Visual {
namespace {
using _3::Scripts::Services::Ads;
}

PlaneOfferView* PlaneView::CurrentOffer() const {
    return _currentOffer.Get();
}

void PlaneView::Awake() {
    if (!LevelDispatcher) throw Engine::SetupError("PlaneView: no LevelDispatcher");
    // Tutorial mode lasts until the scene reloads: no plane in it at all.
    if (LevelDispatcher->IsTutorialLevel()) {
        gameObject().SetActive(false);
        return;
    }
    // Two draws are joined into one 64-bit seed, the first shifted up by 30 bits.
    const auto high = static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
    _random.emplace((high << 30) | static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30)));
    _initialPosition = transform().LocalPosition();
    _targetVelocity = Velocity;
}

void PlaneView::OnEnable() {
    // _random is still empty when Awake stopped early for the tutorial, so no events are
    // subscribed to then.
    if (!LevelDispatcher || !_random) return;
    Engine::Ref<PlaneView> self = this;
    _tokens = {
        LevelDispatcher->OnLevelFinishWindowClosed.Add([self] {
            if (!self) return;
            self->_isInMenu = true;
            self->_isFlying = false;
            self->_cooldown = 0.0f;
        }),
    };
    // _isInMenu must be cleared before ResetFlight, because RandomOffer reads it to choose between
    // energy and currency.
    _tokens.push_back(LevelDispatcher->OnLevelStarted.Add([self](Core::LevelLocation&) {
        if (!self) return;
        self->_isInMenu = false;
        self->_isFlying = false;
        self->_cooldown = 0.0f;
        self->ResetFlight();
    }));
    _tokens.push_back(LevelDispatcher->OnLevelFinished.Add([self](bool) {
        if (!self) return;
        self->_isFlying = false;
        // No launch until the finish window closes.
        self->_cooldown = std::numeric_limits<float>::infinity();
        self->ResetFlight();
    }));
    _colliderToken = Core::PlaneCollider::OnEntered.Add([self] {
        if (self) self->_hasEnteredCollider = true;
    });
}

void PlaneView::OnDisable() {
    // The tokens are matched to events by position, so this order must stay that of OnEnable. The
    // size check skips removal when OnEnable returned early.
    if (LevelDispatcher && _tokens.size() == 3) {
        LevelDispatcher->OnLevelFinishWindowClosed.Remove(_tokens[0]);
        LevelDispatcher->OnLevelStarted.Remove(_tokens[1]);
        LevelDispatcher->OnLevelFinished.Remove(_tokens[2]);
    }
    _tokens.clear();
    Core::PlaneCollider::OnEntered.Remove(_colliderToken);
}

void PlaneView::Update() {
    const float dt = Engine::Time::DeltaTime();
    // Clamping gives exactly 0, which makes the equality test below reliable. An infinite cooldown
    // stays infinite after subtraction and blocks launches until an event resets it.
    _cooldown = std::max(_cooldown - dt, 0.0f);
    const bool hasAd = Ads::HasRewarded(Ads::PLACEMENT_REWARDED_PLANE_OFFER);
    // Losing the ad ends the flight, and the plane goes back to its start below.
    if (!hasAd) _isFlying = false;
    if (_cooldown == 0.0f && hasAd) {
        if (_isInMenu) {
            // In the menu the plane relaunches each time the cooldown runs out, with a newly drawn
            // offer.
            Launch(Velocity);
        } else if (PlayerEnergy && PlayerEnergy->Amount() <= LOW_ENERGY && _hasEnteredCollider &&
                   LevelDispatcher->TotalLevelsCompleted() + 1 >= FIRST_LEVEL_IN_BATTLE) {
            Launch(InGameVelocity);
        }
    }
    if (_isFlying)
        transform().SetLocalPosition(transform().LocalPosition() + _targetVelocity * dt);
    else
        transform().SetLocalPosition(_initialPosition);
}

void PlaneView::Launch(const glm::vec3& velocity) {
    _isFlying = true;
    // Uses up the collider entry, so the next launch in battle needs a new one.
    _hasEnteredCollider = false;
    _cooldown = Cooldown;
    _targetVelocity = velocity;
    if (SFX) Audio::SoundManager::Play(SFX, 0.0f, false);
    ResetFlight();
}

void PlaneView::ResetFlight() {
    transform().SetLocalPosition(_initialPosition);
    _currentOffer = &RandomOffer();
    // Leaves just the drawn offer's object active; empty slots in the list are skipped.
    for (const auto& offer : Offers)
        if (offer) offer->gameObject().SetActive(offer.Get() == _currentOffer.Get());
}

PlaneOfferView& PlaneView::RandomOffer() {
    std::vector<PlaneOfferView*> candidates;
    for (const auto& offer : Offers) {
        if (!offer) continue;
        const bool currency = offer->Type == PlaneOfferView::Types::Soft ||
                              offer->Type == PlaneOfferView::Types::Hard;
        // The menu offers soft or hard currency, a battle offers energy. If both currency offers
        // are set, either may be drawn.
        if (_isInMenu ? currency : offer->Type == PlaneOfferView::Types::Energy)
            candidates.push_back(offer.Get());
    }
    // Checked before the draw, which needs at least one candidate to index.
    if (candidates.empty())
        throw Engine::ArgumentError(std::string("PlaneView: no ") +
                                    (_isInMenu ? "money or crystal" : "energy") + " offer");
    return *candidates[static_cast<std::size_t>(
        _random->Next(static_cast<int>(candidates.size())))];
}

void PlaneView::OnPointerClick() {
    // Before the first ResetFlight there may be no current offer, and the click then does nothing.
    if (PlaneOfferView* offer = _currentOffer.Get()) offer->Show();
}

void PlaneView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(LevelDispatcher);
    for (auto& offer : Offers)
        map.Remap(offer);
    map.Remap(PlayerEnergy);
}

}  // namespace Korvane::Visual
