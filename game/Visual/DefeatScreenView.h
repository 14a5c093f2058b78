#pragma once
// The defeat screen: after a lost level (in tutorial mode too) it pays the defeat rewards and
// sets the streak back to 1.

#include "game/Visual/ResultScreenView.h"

namespace Korvane::Visual {

class DefeatScreenView : public ResultScreenView {
protected:
    void HandleLevelFinished(bool isVictory) override;
    bool IsVictoryScreen() const override { return false; }
    std::pair<float, float> Rewards() const override;
    void MoveStreak() override;
};

}  // namespace Korvane::Visual
