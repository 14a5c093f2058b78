// The korvane page's program: the game on the browser back end.

#include "app/web/WebProbe.h"
#include "engine/platform/WebPlatform.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameArt.h"
#include "game/Scenes/GameAssets.h"

int main() {
    Engine::WebOptions options;
    Korvane::Scenes::UseGameArt(options.renderer);
    options.onStart = [](Engine::Runtime& runtime) {
        Korvane::Scenes::LoadBattleScene(runtime, Korvane::GameAssets::Shared());
    };
    options.status = Korvane::Web::ProbeGame;
    Engine::WebPlatform::Start(std::move(options));
    return 0;
}
