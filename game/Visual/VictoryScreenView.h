#pragma once
// The victory screen: after a won level it pays the victory rewards and raises the streak; in
// tutorial mode it pays nothing and goes straight on to the next level. It also marks a lost
// level in "losings_count".

#include "game/Visual/ResultScreenView.h"

namespace Korvane::Visual {

class VictoryScreenView : public ResultScreenView {
public:
    static constexpr const char* LOSINGS_COUNT_KEY = "losings_count";

protected:
    void HandleLevelFinished(bool isVictory) override;
    bool IsVictoryScreen() const override { return true; }
    std::pair<float, float> Rewards() const override;
    void MoveStreak() override;
    void OnDisable() override;

private:
    void GoStraightOn();

    Engine::EventToken _registeredToken;
};

}  // namespace Korvane::Visual
