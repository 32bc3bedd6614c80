// One frame of the player loop on the demo's first level written with extra idle game objects
// (0 and 1,000), started through the player's own stages and run headless: no graphics device,
// so the time is the loop's own work (time, input, preload step, delayed calls, the behaviour
// passes and the end-of-frame steps) over the loaded scene. Reports the time per frame.
// Beside it the same frame's work done directly: the time update, input, the delayed calls, the
// fixed steps, the behaviour passes and every filled module step and hook the loop calls in this
// frame, in the loop's order, each called straight (looked up once before timing), without the
// loop's re-entry, device and play-mode checks, step table, hook tests and phase timing.
// Beside it the start-up of the same level with 0, 1,000 and 100,000 idle game objects under one
// parent (the engine's and graphics' start and the first level's load); what an idle object adds
// is (time of N - time of 0) / N, which stays the same per object when loading is linear.
// In turn with the start-up, its raw side reads the objects the start-up read (every object of
// mainData, the global managers and the first level's, every object of the level's shared assets
// and every other file-backed object alive after it) with the serialized file reader alone (PlainSerializedReading.h): no engine start, no
// object registered, integrated or awoken.
#include "BenchmarkInTurn.h"
#include "BenchmarkTempFolder.h"
#include "PlainSerializedReading.h"
#include "DemoData/DemoDataWriter.h"
#include "RegisterCoreEngineClasses.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Input/InputManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Scene/BehaviourManager.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/GameObject.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The module steps and hooks of the frame the loop runs headless (playing, rendering, no
// device), each list in the loop's order and holding only the filled ones; fetched once.
struct RawFrameCalls
{
    std::vector<PlayerLoopStepFunc> start, beforeInput, platform, firstFixed, fixedBefore, fixedAfter, afterFixed, animation, particles,
        afterLate, render, afterRender, afterInput, last;
    std::vector<GameManager*> networkManagers;

    static void Add(std::vector<PlayerLoopStepFunc>& list, PlayerLoopStepFunc function)
    {
        if (function != nullptr)
            list.push_back(function);
    }
    static void AddSteps(std::vector<PlayerLoopStepFunc>& list, std::initializer_list<int> steps)
    {
        for (int step : steps)
            Add(list, GetPlayerLoopStep(step));
    }
    RawFrameCalls()
    {
        const PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
        AddSteps(start, {kStepProceduralTextures, kStepWebStreams});
        AddSteps(beforeInput, {kStepRendererVisibility, kStepRenderTextureCollect, kStepTextMeshCollect, kStepCanvasLayouts});
        AddSteps(platform, {kStepPlatformEvents});
        Add(firstFixed, hooks.PhysicsBeforeFixedSteps);
        AddSteps(fixedBefore, {kStepAudioFixedUpdate});
        for (PlayerLoopHook hook : {hooks.AnimatorFixedUpdateStep, hooks.AnimationUpdate, hooks.PhysicsFixedStep, hooks.Physics2DFixedStep,
                                    hooks.AnimatorFixedUpdateWrite})
            Add(fixedAfter, hook);
        Add(afterFixed, hooks.PhysicsAfterFixedSteps);
        Add(afterFixed, hooks.Physics2DAfterFixedSteps);
        AddSteps(afterFixed, {kStepGUIInput, kStepSendMouseEvents});
        Add(afterFixed, hooks.NavigationUpdate);
        for (PlayerLoopHook hook : {hooks.AnimatorUpdateStep, hooks.AnimationUpdate, hooks.AnimatorUpdateWrite})
            Add(animation, hook);
        for (int index : {int(kNetworkManagerIndex), int(kMasterServerInterfaceIndex)})
            if (Object* manager = GetManagerPtrByContextIndex(index))
                networkManagers.push_back(static_cast<GameManager*>(manager));
        AddSteps(particles, {kStepParticlesBegin});
        AddSteps(afterLate, {kStepAudioUpdate, kStepLegacyParticles});
        Add(afterLate, hooks.PhysicsClothUpdate);
        AddSteps(afterLate, {kStepParticlesEnd, kStepSkinning, kStepScriptMessages});
        AddSteps(render, {kStepVideoTextures, kStepErrorShaderReplacements, kStepCameraCanvases, kStepRenderCameras, kStepOverlayCanvases,
                          kStepGUIRepaint});
        AddSteps(afterRender, {kStepIntermediateRenderers});
        AddSteps(afterInput, {kStepGUIEventQueueClear, kStepMaterialSheets});
        AddSteps(last, {kStepPlatformCallback, kStepScriptReleases});
    }
};

void CallAll(const std::vector<PlayerLoopStepFunc>& functions)
{
    for (PlayerLoopStepFunc function : functions)
        function();
}

// One headless frame's work without the loop around it.
void RawFrame(const RawFrameCalls& calls, ITimeManagerLoop& time, IDelayedCallLoop& delayed, InputManager& input, PreloadManager* preload)
{
    time.Update();
    CallAll(calls.start);
    if (preload != nullptr)
        preload->UpdateFromPlayerLoop();
    CallAll(calls.beforeInput);
    input.ProcessInput(time.GetDeltaTime());
    delayed.Update(kRunStartupFrame);
    CallAll(calls.platform);
    for (int steps = 0; time.StepFixedTime(); ++steps)
    {
        if (steps == 0)
            CallAll(calls.firstFixed);
        CallAll(calls.fixedBefore);
        GetFixedBehaviourManager().Update();
        CallAll(calls.fixedAfter);
        delayed.Update(kRunFixedFrameRate);
    }
    time.EndFixedSteps();
    CallAll(calls.afterFixed);
    GetBehaviourManager().Update();
    delayed.Update(kRunDynamicFrameRate);
    CallAll(calls.animation);
    for (GameManager* manager : calls.networkManagers)
        manager->NetworkUpdate();
    CallAll(calls.particles);
    GetLateBehaviourManager().Update();
    delayed.Update(kRunDynamicFrameRate);
    CallAll(calls.afterLate);
    GetUpdateManager().Update();
    CallAll(calls.render);
    delayed.Update(kEndOfFrame);
    CallAll(calls.afterRender);
    input.EndFrame();
    CallAll(calls.afterInput);
    GetEngineMemoryManager().FrameMaintenance(false);
    CallAll(calls.last);
}

void BM_RawPlayerFrame(benchmark::State& state)
{
    HeadlessPlayer player(int(state.range(0)));
    if (!player.Start())
    {
        state.SkipWithError(("the player did not start on the demo data: " + player.Error()).c_str());
        return;
    }
    ITimeManagerLoop* time = GetTimeManagerLoop();
    IDelayedCallLoop* delayed = GetDelayedCallLoop();
    InputManager* input = GetInputManagerPtr();
    if (time == nullptr || delayed == nullptr || input == nullptr || GetPlayerLoopDevice() != nullptr || !IsPlayModeActive() ||
        !ShouldRunTimeManagerUpdate() || std::fabs(time->GetTimeScale()) < 1e-6f)
    {
        state.SkipWithError("the raw frame covers the headless playing frame only");
        return;
    }
    const RawFrameCalls calls;
    PreloadManager* preload = GetPreloadManagerPtr();
    for (auto _ : state)
        RawFrame(calls, *time, *delayed, *input, preload);
    state.SetLabel("per frame");
}
BENCHMARK(BM_RawPlayerFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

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

// The start-up and the plain read of its objects in turn, on the wall clock (the loading thread
// reads the first level).
void BM_PlayerStartupAndPlainReadInTurn(benchmark::State& state)
{
    HeadlessPlayer player(int(state.range(0)));
    InTurnTimes times(&SteadyMilliseconds);
    size_t objects = 0;
    for (auto _ : state)
    {
        bool started = false;
        int read = 0;
        PlainSerializedReading reading;
        times.Run([&] { started = player.Start(); },
                  [&] {
                      if (!started)
                          return;
                      // The global managers and the first level from mainData, the level's shared
                      // assets whole.
                      for (const char* file : {"mainData", "sharedassets0.assets"})
                          reading.AddFileObjects(file, [](const SerializedObjectEntry& entry) {
                              return Object::FindClassRecord(entry.classID) != nullptr;
                          });
                      reading.AddLiveFileBackedObjects();
                      started = reading.Prepare();
                  },
                  [&] { read = started ? reading.Read() : -1; });
        state.PauseTiming();
        reading.Release();
        player.Stop();
        state.ResumeTiming();
        if (!started)
            return state.SkipWithError(("the player did not start on the demo data: " + player.Error()).c_str());
        if (read != int(reading.ObjectCount()))
            return state.SkipWithError("the plain read did not read the start-up's objects");
        objects = reading.ObjectCount();
    }
    times.Report(state);
    state.counters["objects"] = double(objects);
    state.counters["idleGameObjects"] = double(state.range(0));
}
BENCHMARK(BM_PlayerStartupAndPlainReadInTurn)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
