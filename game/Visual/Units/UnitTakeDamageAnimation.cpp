/*
 * Awake takes the renderer's material and remembers its starting colour; while enabled, each
 * OnTookDamage event runs Flash, which writes to that same material. One sequence at a time owns
 * the colour, so it is killed before anything else sets it.
 */
#include "game/Visual/Units/UnitTakeDamageAnimation.h"

#include "engine/core/Errors.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Visual {

void UnitTakeDamageAnimation::Awake() {
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer)
        throw Engine::SetupError("[UnitTakeDamageAnimation] " + Owner().Name() +
                                 ": no MeshRenderer on this object");
    renderer->GetMaterial();  // this unit's own instance
    // Fetched after GetMaterial, so that the pointer kept is this unit's instance.
    _material = renderer->SharedMaterial();
    _defaultColor = _material->Color();
}

void UnitTakeDamageAnimation::OnEnable() {
    Core::UnitBehaviour* unit = Unit.Get();
    if (!unit)
        throw Engine::SetupError("[UnitTakeDamageAnimation] " + Owner().Name() +
                                 ": Unit is not set");
    _subscribed = unit;
    _token = unit->OnTookDamage.Add([this] { Flash(); });
}

void UnitTakeDamageAnimation::OnDisable() {
    if (Core::UnitBehaviour* unit = _subscribed.Get()) unit->OnTookDamage.Remove(_token);
    _subscribed.Reset();
    // The sequence is stopped first, or a later step of it could overwrite the restored colour.
    _animation.Kill(false);
    if (_material) _material->SetColor(_defaultColor);
}

void UnitTakeDamageAnimation::Flash() {
    if (!_material) return;
    _animation.Kill(false);
    _material->SetColor(OnHitColor);
    std::shared_ptr<Engine::Material> material = _material;
    // The fade ends at the colour saved in Awake, not the current one, so a hit during a flash
    // cannot make a half-faded colour permanent. The lambdas share ownership of the material,
    // which keeps it alive as long as the tween holds them.
    Engine::Tween fade = Engine::Tweens::To(
        this, [material] { return material->Color(); },
        [material](glm::vec4 c) { material->SetColor(c); }, _defaultColor, Duration * 0.5f);
    _animation = Engine::Tweens::CreateSequence();
    _animation.SetTarget(this);
    _animation.AppendInterval(Duration * 0.5f).Append(fade);
}

}  // namespace Korvane::Visual
