#pragma once
// The victory and defeat panels: title, balances, the spin wheel with its rewarded claim, the
// rewards and the plain claim.

#include "engine/scene/GameObject.h"

namespace Korvane::Core {
class LevelDispatcher;
class PlayerWallet;
struct RewardConfig;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class ResultWindow;
}

namespace Korvane::Scenes::Panels {

/// What the result panels pay from and report to.
struct ResultPanelSystems {
    Core::LevelDispatcher& dispatcher;
    Core::PlayerWallet& wallet;
    const Core::RewardConfig& rewards;
};

/// The wheel's slots, in index order around the wheel.
inline constexpr float WHEEL_MULTIPLIERS[] = {2.0f, 1.5f, 3.0f, 1.5f, 5.0f, 1.5f, 2.0f, 1.5f};
/// Seconds between the end of a level and its result panel.
inline constexpr float RESULT_DELAY = 1.0f;
/// Game seconds the rewards take to count up as the panel comes in.
inline constexpr float REWARD_COUNT_SECONDS = 0.8f;

Visual::ResultWindow& BuildVictoryPanel(Engine::GameObject& canvas, const ResultPanelSystems& s);
Visual::ResultWindow& BuildDefeatPanel(Engine::GameObject& canvas, const ResultPanelSystems& s);

}  // namespace Korvane::Scenes::Panels
