// Reading an input axis from script code: 10,000 Input.GetAxis calls in one managed loop over
// the default axes, beside the same loop calling an internal call that does nothing.
#include "Input/InputManager.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ScriptLoopBenchmark.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Starts the scripting runtime and an input manager once, then times two managed loops through
// RunScriptLoop. Whichever benchmark runs first triggers Setup, and the other reuses its method
// handles. The loop over the empty call shows what entering native code costs by itself, so the
// gap between the two figures is the work of reading an axis.
const int kCalls = 10000;

float EmptyAxis(MonoString*)
{
    return 0.0f;
}

struct Fixture
{
    MonoMethod* readAxis = nullptr;
    MonoMethod* callEmpty = nullptr;
};

const Fixture& Setup()
{
    // A static local is initialised on first use only. Setup is evaluated as an argument, before
    // RunScriptLoop is entered, so this cost stays out of the timed loop.
    static Fixture fixture = [] {
        if (!StartScriptingRuntime(ORBEL_INPUT_BENCH_DATA, {"InputBenchmarkScripts.dll"}))
        {
            std::fprintf(stderr, "mono intialization failed\n");
            std::exit(1);
        }
        // Resolved when the loop first compiles, so registering after start-up is in time.
        mono_add_internal_call("InputBenchmarks.AxisLoop::EmptyAxis", reinterpret_cast<const void*>(&EmptyAxis));
        InitObjectRuntime();
        // The class has to be registered before the manager can be created by its class ID below.
        RegisterClass_InputManager();
        RunClassRegistrations();
        RunClassInitCallbacks();
        InitManagerContext();
        auto* input = static_cast<InputManager*>(Object::CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The axes exist before the manager is placed in the context, where the script calls run
        // later.
        input->CreateDefaultAxes();
        SetManagerInContext(kInputManagerIndex, input);

        Fixture f;
        MonoClass* klass = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "InputBenchmarks", "AxisLoop");
        if (klass == nullptr)
        {
            std::fprintf(stderr, "benchmark script class missing\n");
            std::exit(1);
        }
        // The last argument is the parameter count, so only a ReadAxis taking one parameter
        // matches.
        f.readAxis = mono_class_get_method_from_name(klass, "ReadAxis", 1);
        f.callEmpty = mono_class_get_method_from_name(klass, "CallEmpty", 1);
        return f;
    }();
    return fixture;
}

void BM_ScriptGetAxis10000(benchmark::State& state)
{
    RunScriptLoop(state, Setup().readAxis, kCalls);
}
BENCHMARK(BM_ScriptGetAxis10000)->Unit(benchmark::kMicrosecond);

void BM_ScriptEmptyInternalCall10000(benchmark::State& state)
{
    RunScriptLoop(state, Setup().callEmpty, kCalls);
}
BENCHMARK(BM_ScriptEmptyInternalCall10000)->Unit(benchmark::kMicrosecond);
}
