#pragma once
// Reports every level as a progression (start, then complete or fail) to the analytics back end
// and to the log.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Services/AnalyticsSink.h"

namespace Korvane::Core {
class LevelDispatcher;
}

namespace _3::Scripts::Services {

class Analytics : public Engine::Component {
public:
    static constexpr const char* LEVEL_NAME_FORMAT = "Level_{0}_{1}";
    static constexpr int VICTORY_LEVEL_RESULT = 1;
    static constexpr int DEFEAT_LEVEL_RESULT = 0;

    /// The level lifecycle hub (a scene setting): when it is set, the component wires itself to it
    /// when first activated, however late it was created.
    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;

    /// The live component (the first one created), or null.
    static Analytics* Instance();

    /// Wires the component to level events; the handlers stay for the scene's life. Start does
    /// this with LevelDispatcher unless it was done already.
    /// `locationIdOf` reads the started location's Id from the start event's arguments;
    /// `totalLevelsCompleted` reads the dispatcher's counter.
    template <typename... Args>
    void Init(Engine::Event<Args...>& onLevelStarted,
              std::type_identity_t<std::function<int(Args...)>> locationIdOf,
              Engine::Event<bool>& onLevelFinished, std::function<int()> totalLevelsCompleted);

    /// Position = completed levels + 1 (1 while unwired); the name is
    /// "Level_<location>_<position>".
    void HandleLevelStart(int locationId);
    void HandleLevelFinish(bool isVictory);

    void LevelStartEventAction(const std::string& levelName, std::uint32_t levelPosition,
                               std::uint32_t levelScore, std::uint32_t totalScore);
    void LevelEndEventAction(bool isVictory, std::uint32_t levelPosition, std::uint32_t levelScore,
                             std::uint32_t totalScore);

    /// Play time inside levels since the component was created, seconds; never reset.
    float LevelDuration() const { return _levelDuration; }
    bool HasLevelStarted() const { return _hasLevelStarted; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
    void OnDestroy() override;

private:
    void Wire(std::function<int()> totalLevelsCompleted);
    std::uint32_t Position() const;

    static inline Engine::Ref<Analytics> _instance;
    std::optional<AnalyticsSink> _sink;
    std::function<int()> _totalLevelsCompleted;
    bool _isDuplicate = false;
    bool _hasLevelStarted = false;
    float _levelDuration = 0.0f;
    std::string _levelName;
};

template <typename... Args>
void Analytics::Init(Engine::Event<Args...>& onLevelStarted,
                     std::type_identity_t<std::function<int(Args...)>> locationIdOf,
                     Engine::Event<bool>& onLevelFinished,
                     std::function<int()> totalLevelsCompleted) {
    if (_isDuplicate) return;
    Wire(std::move(totalLevelsCompleted));
    // Never removed; the handle makes a handler a no-op once this component is gone.
    Engine::Ref<Analytics> self(this);
    onLevelStarted.Add([self, locationIdOf = std::move(locationIdOf)](Args... args) {
        if (Analytics* analytics = self.Get()) analytics->HandleLevelStart(locationIdOf(args...));
    });
    onLevelFinished.Add([self](bool isVictory) {
        if (Analytics* analytics = self.Get()) analytics->HandleLevelFinish(isVictory);
    });
}

}  // namespace _3::Scripts::Services
