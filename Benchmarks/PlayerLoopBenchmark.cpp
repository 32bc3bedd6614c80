// One frame of the player loop on the demo's first level written with extra idle game objects
// (0 and 1,000), started through the player's own stages and run headless: no graphics device,
// so the time is the loop's own work (time, input, preload step, delayed calls, the behaviour
// passes and the end-of-frame steps) over the loaded scene. The preload step's 1 ms poll sleep
// is taken out once the level is loaded: it is waiting, not work. Reports the time per frame.
#include "DemoData/DemoDataWriter.h"
#include "RegisterCoreEngineClasses.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Scene/GameObject.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The engine's classes without the script host: no script runtime runs here.
void RegisterAllClasses()
{
    RegisterCoreEngineClasses();
}

namespace
{
// A data folder written for the run and the player started on it; shut down at the end.
class HeadlessPlayer
{
public:
    explicit HeadlessPlayer(int idleGameObjects)
    {
        char name[] = "/tmp/playerloopbenchXXXXXX";
        m_Folder = mkdtemp(name);
        InitObjectRuntime();
        RegisterAllClasses();
        RunClassRegistrations();
        InitManagerContext();
        DemoDataOptions options;
        options.extraIdleGameObjects = idleGameObjects;
        std::string error;
        m_Ready = WriteDemoDataFolder(m_Folder, options, &error);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        InitObjectRuntime();
        m_Ready = m_Ready && PlayerInitEngineNoGraphics(m_Folder, m_Folder) && PlayerInitEngineGraphics();
        if (m_Ready)
        {
            LoadFirstLevelAtStartup();
            GetPreloadManager().SetSleepFunction([](double) {});
        }
        m_Error = error;
    }
    ~HeadlessPlayer()
    {
        if (GetPersistentManagerPtr() != nullptr)
            PlayerShutdown(true, true);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        GetPlayerState() = PlayerState();
        std::filesystem::remove_all(m_Folder);
    }
    bool IsReady() const { return m_Ready; }
    const std::string& Error() const { return m_Error; }

private:
    std::string m_Folder;
    std::string m_Error;
    bool m_Ready = false;
};

void BM_PlayerLoopFrame(benchmark::State& state)
{
    HeadlessPlayer player(int(state.range(0)));
    if (!player.IsReady())
    {
        state.SkipWithError(("the player did not start on the demo data: " + player.Error()).c_str());
        return;
    }
    const int gameObjects = Object::FindAllDerivedObjects(GameObject::kClassID, nullptr, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerLoop(false, true, nullptr));
    state.counters["gameObjects"] = gameObjects;
    state.SetLabel("per frame");
}
BENCHMARK(BM_PlayerLoopFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
