/*
 * Condenses a scene's units, energy and wallet into one 64-bit hash, so two runs can be compared
 * by a single number. Each value is chained onto the hash so far, which makes the order of the
 * steps part of the result.
 */
#include "game/Replay/EndState.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Replay/BuildIdentity.h"

namespace Korvane::Replay {
namespace {

// Hashes the raw bytes, so T must be trivially copyable and free of padding; floats must match bit
// for bit, not just nearly.
template <typename T>
std::uint64_t Add(std::uint64_t hash, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return Fnv1a(std::string_view(bytes, sizeof(T)), hash);
}

}  // namespace

std::uint64_t EndStateHash(const Engine::Scene& scene) {
    // Objects come in the scene's order, which a replay's fresh scene need not share.
    using Record = std::array<float, 6>;
    std::vector<Record> units;
    for (const Core::UnitBehaviour* unit : scene.FindObjectsOfType<Core::UnitBehaviour>()) {
        const glm::vec3 p = unit->gameObject().GetTransform().Position();
        units.push_back({static_cast<float>(unit->Team()), static_cast<float>(unit->Level()),
                         unit->Health(), p.x, p.y, p.z});
    }
    // Arrays compare element by element: team first, then level, health and position. Units found
    // as B, A or A, B therefore give the same hash.
    std::sort(units.begin(), units.end());
    std::uint64_t hash = Fnv1a("units");
    for (const Record& record : units)
        hash = Add(hash, record);
    // A scene without this component adds nothing to the hash.
    if (const auto* energy = scene.FindObjectOfType<Core::PlayerEnergy>())
        hash = Add(hash, energy->Amount());
    if (const auto* wallet = scene.FindObjectOfType<Core::PlayerWallet>()) {
        hash = Add(hash, wallet->Balance(Core::Currencies::Soft));
        hash = Add(hash, wallet->Balance(Core::Currencies::Hard));
    }
    return hash;
}

}  // namespace Korvane::Replay
