// Checks that the build carries exactly the developer tools its configuration promises: a
// development build has the cheat panel and keeps debug-only objects, a release build has no
// cheat panel and removes every debug-only object before it is drawn. Exit code 1 otherwise.

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "game/Misc/DebugBuildObjectOnly.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "support/TestRuntime.h"

namespace {

bool HasObjectNamed(const Engine::GameObject& object, const std::string& name) {
    if (object.Name() == name) return true;
    for (const auto& child : object.Children())
        if (HasObjectNamed(*child, name)) return true;
    return false;
}

}  // namespace

int main() {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Load([](Engine::Scene& s) {
        Korvane::Scenes::BuildBattleScene(s, Korvane::GameAssets::Shared());
    });
    // Made at run time as well, so the marker's own behaviour is checked even where the scene
    // has no debug-only object at all.
    scene.CreateGameObject("DebugOnlyProbe").AddComponent<Korvane::DebugBuildObjectOnly>();
    rt.Step(2);

    bool cheatPanel = false;
    bool probe = false;
    for (const auto& root : scene.RootObjects()) {
        cheatPanel |= HasObjectNamed(*root, "CheatPanel") || HasObjectNamed(*root, "CheatButton");
        probe |= HasObjectNamed(*root, "DebugOnlyProbe");
    }
    const auto debugOnly = scene.FindObjectsOfType<Korvane::DebugBuildObjectOnly>(true).size();
    const bool development = KORVANE_DEV_TOOLS;
    std::printf("%s build: cheat panel %s, debug-only objects %zu, probe %s\n",
                development ? "development" : "release", cheatPanel ? "present" : "absent",
                debugOnly, probe ? "kept" : "removed");
    const bool ok = development ? cheatPanel && probe && debugOnly >= 3
                                : !cheatPanel && !probe && debugOnly == 0;
    if (!ok) std::printf("dev_tools_check: the build does not match its configuration\n");
    return ok ? 0 : 1;
}
