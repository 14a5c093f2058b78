/*
 * Builds two sources of bonuses: a plane that carries three offer panels, and a daily gift popup.
 * The plane object is made first because the offers need its address, then PlaneView is added and
 * given the finished list of offers. In both parts the claim button's click goes through a checked
 * reference to the view that pays out. The wallet, energy, rewards and level dispatcher all come
 * from HudSystems.
 */
#include "game/Scenes/Panels/BonusOffersPanel.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/BattleHud.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Offers/PlaneOfferView.h"
#include "game/Visual/Offers/PlaneView.h"
#include "game/Visual/Widgets/ButtonWithCooldown.h"

namespace Korvane::Scenes::Panels {
namespace {

using Kind = Engine::PrimitiveKind;
using Visual::LookKit;
using Visual::Rgb;

// A small propeller plane towing a banner, along +x (the way it flies).
void PlaneLook(Engine::GameObject& plane) {
    Engine::GameObject& look = plane.CreateChild("Look");
    auto body = LookKit::Paint(Rgb(236, 92, 64));
    auto wing = LookKit::Paint(Rgb(250, 246, 236));
    // The turn of 90 degrees about z lays the capsule along x, so the 1.6 in its y scale becomes
    // the length of the fuselage.
    LookKit::Part(look, "Fuselage", Kind::Capsule, {0, 0, 0}, {0.7f, 1.6f, 0.7f}, body, {0, 0, 90});
    LookKit::Part(look, "Wing", Kind::Box, {0.1f, 0.05f, 0}, {0.7f, 0.08f, 3.2f}, wing);
    LookKit::Part(look, "Tail", Kind::Box, {-1.3f, 0.35f, 0}, {0.4f, 0.6f, 0.08f}, body);
    LookKit::Part(look, "Stabiliser", Kind::Box, {-1.3f, 0.1f, 0}, {0.35f, 0.06f, 1.2f}, wing);
    LookKit::Part(look, "Propeller", Kind::Box, {1.65f, 0, 0}, {0.05f, 0.9f, 0.12f},
                  LookKit::Paint(Rgb(60, 60, 66)));
    // The banner covers x from -4.6 to -2.2 and the rope from -2.2 to -1.7, so the two meet
    // exactly. Moving or resizing one means adjusting the other.
    LookKit::Part(look, "Banner", Kind::Box, {-3.4f, 0, 0}, {2.4f, 0.8f, 0.04f},
                  LookKit::Paint(Rgb(255, 214, 64)));
    LookKit::Part(look, "Rope", Kind::Box, {-1.95f, 0, 0}, {0.5f, 0.03f, 0.03f},
                  LookKit::Paint(Rgb(90, 80, 70)));
}

// Makes one offer panel for the plane. The three offers differ in type, name and icon; the layout,
// the plane and the game systems are the same for all of them.
Visual::PlaneOfferView& Offer(Engine::GameObject& canvas, const HudSystems& s,
                              Engine::GameObject& plane, Visual::PlaneOfferView::Types type,
                              const char* name, const char* icon) {
    Engine::GameObject& root = Node(canvas, name, Anchor::BottomLeft, {0, 0}, {360, 300});
    auto& dispatcher = root.AddComponent<TweenAnimationsDispatcher>();
    Engine::GameObject& card = Card(root, "Card", {0, 0}, {360, 300});
    Picture(card, "Icon", {-90, 50}, {110, 110}, icon);
    auto& view = root.AddComponent<Visual::PlaneOfferView>();
    view.LevelDispatcher = &s.dispatcher;
    view.Plane = &plane;
    view.Offset = {0, -260, 0};
    view.Type = type;
    view.TweenDispatcher = &dispatcher;
    view.TextBox = &Label(card, "Amount", {50, 50}, {200, 100}, "+{0}", Text(64, CARD_INK));
    view.Wallet = &s.wallet;
    view.RewardConfig = &s.rewards;
    view.Energy = &s.energy;
    Engine::Button& claim = WideButton(card, "ClaimButton", {0, -80}, "Watch", {300, 132});
    claim.gameObject().AddComponent<ButtonWithCooldown>().Duration = 1.0f;
    // The listener outlives this function, so it captures a Ref by value and tests it. With an
    // empty reference the click does nothing.
    Engine::Ref<Visual::PlaneOfferView> ref = &view;
    claim.OnClick.AddPersistentListener([ref] {
        if (ref) ref->Claim();
    });
    // Card and root are both switched off, so an offer becomes visible once both are active again;
    // activating the root alone leaves the card hidden.
    card.SetActive(false);
    root.SetActive(false);
    return view;
}

void Plane(Engine::GameObject& canvas, const HudSystems& s) {
    // Under the camera, so it parks out of view wherever the camera glides.
    Engine::GameObject& plane = s.camera.gameObject().CreateChild("BonusPlane");
    // The position is local to the camera: 16 to the side along -x, which is behind the plane's
    // direction of flight.
    plane.GetTransform().SetLocalPosition({-16.0f, 3.0f, 24.0f});
    PlaneLook(plane);
    plane.AddComponent<Engine::BoxCollider>().SetSize({7.0f, 1.6f, 3.4f});  // for taps
    using Types = Visual::PlaneOfferView::Types;
    // These have to exist before PlaneView receives its list. They are built on the canvas, not
    // under the plane, because they are interface panels while the plane is an object in the
    // world.
    std::vector<Engine::Ref<Visual::PlaneOfferView>> offers{
        &Offer(canvas, s, plane, Types::Soft, "PlaneOfferMoney", "money"),
        &Offer(canvas, s, plane, Types::Hard, "PlaneOfferCrystals", "crystal"),
        &Offer(canvas, s, plane, Types::Energy, "PlaneOfferEnergy", "energy")};
    auto& view = plane.AddComponent<Visual::PlaneView>();
    view.LevelDispatcher = &s.dispatcher;
    // Both velocities point along +x, where PlaneLook puts the propeller. A negative x would make
    // the plane fly tail first, with the banner in front.
    view.Velocity = {4.0f, 0.0f, 0.0f};
    view.InGameVelocity = {5.0f, 0.0f, 0.0f};
    view.Cooldown = 40.0f;
    view.Offers = offers;
    view.PlayerEnergy = &s.energy;
    view.SFX = Audio::SoundLibrary::Plane();
}

void DailyGift(Engine::GameObject& canvas, const HudSystems& s) {
    Panel panel = FullScreenPanel(canvas, "DailyGiftPanel");
    Engine::GameObject& card = Card(panel.area, "Card", {0, 60}, {860, 900});
    Label(card, "Title", {0, 300}, {800, 160}, "Daily gift", Title(110));
    Picture(card, "Crystal", {0, 80}, {220, 220}, "crystal");
    // The popup component goes on the root, which stays active while the panel's content is
    // hidden.
    auto& popup = panel.root.AddComponent<Visual::ExtraCrystalsPopup>();
    // The gift is a fixed amount set here, whereas the plane offers are given the reward
    // configuration.
    popup.Reward = 10;
    popup.Tween = &panel.dispatcher;
    popup.Wallet = &s.wallet;
    popup.CurrencyField = &Label(card, "Amount", {0, -110}, {600, 120}, "+{0}", Text(80, CARD_INK));
    Engine::Button& claim = WideButton(card, "ClaimButton", {0, -300}, "Claim");
    claim.gameObject().AddComponent<ButtonWithCooldown>().Duration = 1.0f;
    // The popup receives the button as well, but the click that claims the reward is bound below,
    // through the Ref.
    popup.ClaimButton = &claim;
    Engine::Ref<Visual::ExtraCrystalsPopup> ref = &popup;
    claim.OnClick.AddPersistentListener([ref] {
        if (ref) ref->ClaimReward();
    });
}

}  // namespace

void BuildBonusOffers(Engine::GameObject& canvas, const HudSystems& systems) {
    // The order sets the sibling order on the canvas: the gift panel comes after the plane's
    // offers and is drawn over them.
    Plane(canvas, systems);
    DailyGift(canvas, systems);
}

}  // namespace Korvane::Scenes::Panels
