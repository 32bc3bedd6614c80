// One frame of the player loop on the demo's first level written with extra idle game objects
// (0 and 1,000), started through the player's own stages and run headless: no graphics device,
// so the time is the loop's own work (time, input, preload step, delayed calls, the behaviour
// passes and the end-of-frame steps) over the loaded scene. Reports the time per frame.
// Beside it the start-up of the same level with 0, 1,000 and 100,000 idle game objects under one
// parent (the engine's and graphics' start and the first level's load); what an idle object adds
// is (time of N - time of 0) / N, which stays the same per object when loading is linear.
#include "BenchmarkTempFolder.h"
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
        m_Folder = MakeBenchmarkFolder("playerloopbench");
        InitObjectRuntime();
        RegisterAllClasses();
        RunClassRegistrations();
        InitManagerContext();
        DemoDataOptions options;
        options.extraIdleGameObjects = idleGameObjects;
        m_Written = WriteDemoDataFolder(m_Folder, options, &m_Error);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }
    ~HeadlessPlayer()
    {
        Stop();
        std::filesystem::remove_all(m_Folder);
    }
    // Starts the engine on the folder and loads its first level.
    bool Start()
    {
        InitObjectRuntime();
        m_Started = true;
        m_Ready = m_Written && PlayerInitEngineNoGraphics(m_Folder, m_Folder) && PlayerInitEngineGraphics();
        if (m_Ready)
            LoadFirstLevelAtStartup();
        return m_Ready;
    }
    void Stop()
    {
        if (!m_Started)
            return;
        if (GetPersistentManagerPtr() != nullptr)
            PlayerShutdown(true, true);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        GetPlayerState() = PlayerState();
        m_Started = m_Ready = false;
    }
    const std::string& Error() const { return m_Error; }

private:
    std::string m_Folder;
    std::string m_Error;
    bool m_Written = false;
    bool m_Started = false;
    bool m_Ready = false;
};

void BM_PlayerLoopFrame(benchmark::State& state)
{
    HeadlessPlayer player(int(state.range(0)));
    if (!player.Start())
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

void BM_PlayerStartup(benchmark::State& state)
{
    HeadlessPlayer player(int(state.range(0)));
    for (auto _ : state)
    {
        if (!player.Start())
        {
            state.SkipWithError(("the player did not start on the demo data: " + player.Error()).c_str());
            break;
        }
        state.PauseTiming();
        player.Stop();
        state.ResumeTiming();
    }
    state.counters["idleGameObjects"] = double(state.range(0));
}
BENCHMARK(BM_PlayerStartup)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
