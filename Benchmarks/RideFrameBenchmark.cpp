// One frame of a ride on the game's Level01, started through the player's own stages on the game's
// data folder with its script assemblies and run headless on a stepped clock of 1/60 s a frame:
// the rider's behaviours, the level's other scripts, one physics step and the loop's own work,
// with the pedal held. In turn with it, the raw side does the frame's work as plain calls: the
// stepped clock and the time manager advanced (the scripts read the frame's time), for each fixed
// step of the frame every enabled script's FixedUpdate invoked straight through the runtime and
// one step of the physics library's world (the engine's own world, stepped by the library call
// alone: no transforms synchronised, no contacts reported), then every Update and LateUpdate the
// same way. The run is headless: the frame's render step has no device and draws nothing, so the
// raw side has no draws. The loop benchmark's idle frame (PlayerLoopBenchmark, the demo's level
// without scripts) stays the ratio of a ride frame to the loop's own cost (engine vs engine).
// And the load of a level of the fifth world (Level45: the longest rows, the most obstacles, its
// ground built from its outlines at load) beside the load of Level01, the game's demo level, each
// a single load through the loading thread that replaces the scene, with its scripts' Awake and
// Start in the frame it opens. In turn with each load, its raw side reads the level file's objects
// that the load reads with the serialized file reader alone (PlainSerializedReading.h): no scene
// replaced, no object registered, integrated or awoken, no frame; and those of the level's shared
// assets that the engine reads again on every load of the level (the ones its unused-asset
// collection takes).
#include "BenchmarkInTurn.h"
#include "PlainSerializedReading.h"
#include "RegisterNativeEngineClasses.h"

#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/MonoScript.h"
#include "Mono/NativeEntries.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingMethod.h"
#include "Physics/Kit/BulletKit.h"
#include "Physics/PhysicsModule.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Preferences/PlayerPrefs.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

extern const NativeEntry kRideBenchmarkNativeEntries[];
extern const size_t kRideBenchmarkNativeEntriesCount;

// The player's classes: the native engine's and the script host's.
void RegisterAllClasses()
{
    RegisterNativeEngineClasses();
    RegisterScriptHostClasses();
    RegisterEngineModuleClasses();
}

namespace
{
const double kFrameSeconds = 1.0 / 60.0;
double gSteppedNow = 10.0;

double SteppedClock()
{
    return gSteppedNow;
}

// The engine started on the game folder, Level01 loaded; once per process.
bool StartGame()
{
    static const bool started = [] {
        const std::string data = ORBEL_GAME_DATA_DIR;
        const std::string managed = data + "/Managed";
        InitObjectRuntime();
        if (!InitializeMonoRuntime({managed}, managed))
            return false;
        RegisterNativeEntries(kRideBenchmarkNativeEntries, kRideBenchmarkNativeEntriesCount);
        SetScriptingBaseFolder(data);
        // The game keeps its crash count in the preferences.
        SetPlayerPrefsInterface(&GetPlayerPrefsStore());
        // As in the player, the loading thread joins the script runtime: the level's behaviours
        // keep the references they store.
        SetPreloadThreadScriptingHooks(&AttachThreadToScriptRuntime, &DetachThreadFromScriptRuntime);
        SetTimeSinceStartupSource(&SteppedClock);
        if (!PlayerInitEngineNoGraphics(data, data + "/..") || !PlayerInitEngineGraphics())
            return false;
        // The game starts at its menu; the ride's level is opened by name.
        LoadFirstLevelAtStartup();
        if (!LoadLevelAndWait("Level01", -1, false))
            return false;
        return true;
    }();
    return started;
}

void Frame()
{
    gSteppedNow += kFrameSeconds;
    benchmark::DoNotOptimize(PlayerLoop(false, true, nullptr));
}

// The ride frame alone; beside the loop benchmark's idle frame, engine against engine.
void BM_RideFrame_EngineVsEngine(benchmark::State& state)
{
    if (!StartGame())
    {
        state.SkipWithError("the player did not start on the game data");
        return;
    }
    // The pedal (space) held: the rider launches within a few frames and rides.
    InputManager& input = GetInputManager();
    input.SetKeyState(KeyCodeFromName("space"), true);
    for (int i = 0; i < 30; ++i)
        Frame();
    for (auto _ : state)
        Frame();
    state.SetLabel("per frame");
}
// Level01's rider, slow off the start, stalls about 2.5 s after its launch: the 100 measured frames
// (0.5 s to 2.2 s) stay within the ride.
BENCHMARK(BM_RideFrame_EngineVsEngine)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The ride frame's physics and scripts as plain calls on the loaded level.
class RawRideFrame
{
public:
    RawRideFrame()
    {
        std::vector<Object*> behaviours;
        Object::CollectDerivedObjects(MonoBehaviour::kClassID, behaviours, false);
        for (Object* object : behaviours)
        {
            MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
            // The behaviours the managers call: added to them and started.
            if (!behaviour.IsAddedToManager() || !behaviour.GetDidStart() || behaviour.GetInstance() == nullptr)
                continue;
            Add(m_Fixed, behaviour, kSlotFixedUpdate);
            Add(m_Update, behaviour, kSlotUpdate);
            Add(m_Late, behaviour, kSlotLateUpdate);
        }
        if (BulletScene* scene = static_cast<BulletScene*>(GetMainScene()))
            m_World = &scene->GetWorld();
        m_FixedStep = GetTimeManager().GetFixedDeltaTime();
    }

    bool Valid() const { return m_World != nullptr && m_FixedStep > 0.0f && !m_Update.empty(); }
    int Exceptions() const { return m_Exceptions; }
    size_t ScriptCalls() const { return m_Fixed.size() + m_Update.size() + m_Late.size(); }

    void operator()()
    {
        gSteppedNow += kFrameSeconds;
        GetTimeManager().Update();
        for (m_FixedTime += kFrameSeconds; m_FixedTime >= m_FixedStep; m_FixedTime -= m_FixedStep)
        {
            InvokeAll(m_Fixed);
            m_World->stepSimulation(m_FixedStep, 0, m_FixedStep);
        }
        InvokeAll(m_Update);
        InvokeAll(m_Late);
    }

private:
    using Calls = std::vector<std::pair<MonoObject*, MonoMethod*>>;

    static void Add(Calls& calls, MonoBehaviour& behaviour, int slot)
    {
        if (ScriptingMethodPtr method = behaviour.GetMethod(slot))
            calls.emplace_back(behaviour.GetInstance(), method->monoMethod);
    }

    // A call that throws did other work than the engine's: counted, and the run refused.
    void InvokeAll(const Calls& calls)
    {
        for (const auto& [instance, method] : calls)
        {
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(method, instance, nullptr, &exception));
            m_Exceptions += exception != nullptr ? 1 : 0;
        }
    }

    Calls m_Fixed, m_Update, m_Late;
    btDynamicsWorld* m_World = nullptr;
    float m_FixedStep = 0.0f;
    double m_FixedTime = 0.0;
    int m_Exceptions = 0;
};

// The ride frame and its raw side in turn, each on the main thread's CPU clock; both advance the
// ride, so 50 of each stay within the 100 frames the ride frame alone measures.
void BM_RideFrameAndRawInTurn(benchmark::State& state)
{
    if (!StartGame())
        return state.SkipWithError("the player did not start on the game data");
    if (!LoadLevelAndWait("Level01", -1, false))
        return state.SkipWithError("the level did not load");
    InputManager& input = GetInputManager();
    input.SetKeyState(KeyCodeFromName("space"), true);
    for (int i = 0; i < 30; ++i)
        Frame();
    RawRideFrame raw;
    if (!raw.Valid())
        return state.SkipWithError("no physics world or no script behaviours on the level");
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run(&Frame, raw);
    if (raw.Exceptions() > 0)
        return state.SkipWithError("a script call of the raw side threw");
    times.Report(state);
    state.counters["script calls"] = double(raw.ScriptCalls());
}
BENCHMARK(BM_RideFrameAndRawInTurn)->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel_EngineVsEngine(benchmark::State& state, const char* level)
{
    if (!StartGame())
    {
        state.SkipWithError("the player did not start on the game data");
        return;
    }
    GetInputManager().SetKeyState(KeyCodeFromName("space"), false);
    for (auto _ : state)
    {
        if (!LoadLevelAndWait(level, -1, false))
        {
            state.SkipWithError("the level did not load");
            return;
        }
        // The frame the level opens in: its behaviours' Awake and Start.
        Frame();
    }
    state.SetLabel(level);
}
BENCHMARK_CAPTURE(BM_LoadLevel_EngineVsEngine, Level45, "Level45")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel_EngineVsEngine, Level01, "Level01")->Iterations(20)->Unit(benchmark::kMillisecond);

// A load of the level and the plain read of its objects in turn, on the wall clock (the loading
// thread reads the level).
void BM_LoadLevelAndPlainReadInTurn(benchmark::State& state, const char* level)
{
    if (!StartGame())
        return state.SkipWithError("the player did not start on the game data");
    GetInputManager().SetKeyState(KeyCodeFromName("space"), false);
    std::string levelPath, sharedAssetsPath;
    int index = -1;
    if (!ResolveLevelToLoad(level, -1, levelPath, sharedAssetsPath, index) || !LoadLevelAndWait(level, -1, false))
        return state.SkipWithError("the level did not load");
    Frame();
    // Once the level is loaded, a load of it again reads the level file's objects and those of its
    // shared assets that the load's unused-asset collection took (the ones no object refers to).
    PlainSerializedReading reading;
    PersistentManager& persistent = GetPersistentManager();
    if (!reading.AddFileObjects(levelPath, [](const SerializedObjectEntry& entry) { return IsReadFromLevel(entry.classID, kLoadLevelSingle); }))
        return state.SkipWithError("the level's file was not found");
    const size_t levelObjects = reading.ObjectCount();
    reading.AddFileObjects(sharedAssetsPath, [&](const SerializedObjectEntry& entry) {
        return Object::FindClassRecord(entry.classID) != nullptr &&
               FindObjectByInstanceID(persistent.InstanceIDFromPathAndLocalID(sharedAssetsPath, entry.localID)) == nullptr;
    });
    InTurnTimes times(&SteadyMilliseconds);
    int behaviours = 0, scriptInstances = 0;
    for (auto _ : state)
    {
        bool loaded = false, prepared = false;
        int read = 0;
        times.Run(
            [&] {
                loaded = LoadLevelAndWait(level, -1, false);
                // The frame the level opens in: its behaviours' Awake and Start.
                Frame();
            },
            [&] { prepared = loaded && reading.Prepare(); }, [&] { read = prepared ? reading.Read() : -1; });
        state.PauseTiming();
        behaviours = reading.CountRead([](const Object& object) { return object.GetClassID() == MonoBehaviour::kClassID; });
        scriptInstances = reading.CountRead([](const Object& object) {
            return object.GetClassID() == MonoBehaviour::kClassID && static_cast<const MonoBehaviour&>(object).GetInstance() != nullptr;
        });
        reading.Release();
        state.ResumeTiming();
        if (!loaded)
            return state.SkipWithError("the level did not load");
        if (read != int(reading.ObjectCount()))
            return state.SkipWithError("the plain read did not read the level's objects");
        // A behaviour whose script was not found passes its fields over: the read did less.
        if (scriptInstances != behaviours)
            return state.SkipWithError("a script behaviour of the plain read made no script instance");
    }
    times.Report(state);
    state.counters["level objects"] = double(levelObjects);
    state.counters["shared assets"] = double(reading.ObjectCount() - levelObjects);
    state.counters["script instances"] = double(scriptInstances);
    state.SetLabel(level);
}
BENCHMARK_CAPTURE(BM_LoadLevelAndPlainReadInTurn, Level45, "Level45")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevelAndPlainReadInTurn, Level01, "Level01")->Iterations(20)->Unit(benchmark::kMillisecond);
} // namespace
