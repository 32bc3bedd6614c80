/*
 * Measures how long it takes to read the script fields of 10,000 behaviours back from memory, once
 * through the general field transfer and once through code written for the one class. A shared
 * fixture, built on first use, creates the behaviours and serializes them back to back into one
 * byte buffer. Both benchmarks then read that buffer from the start into the same objects, so they
 * do the same job. The hand-written reader depends on the exact order and sizes of the serialized
 * fields and has to change whenever the script class does.
 */
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptingAPI.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kBehaviourCount = 10000;

// Ten thousand behaviours of a script with ten fields, and the script fields of all of them
// written one after the other.
struct Fixture
{
    ScriptingClassPtr klass = nullptr;
    std::vector<MonoBehaviour*> behaviours;
    std::vector<uint8_t> bytes;
    // Field offsets (counting the object header) for the hand-written reader.
    int count, speed, active, position, label, lives, turn, distance, tint, level;
};

// The name must be a field of the class, as Mono returns null for an unknown one. The result
// counts from the start of the object, so it can be added straight to the instance pointer.
int Offset(ScriptingClassPtr klass, const char* name)
{
    return int(mono_field_get_offset(mono_class_get_field_from_name(klass, name)));
}

// Runs once, before the timed loop of whichever benchmark comes first.
Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene();
        f.klass = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "TenFields");
        MemoryCacheWriter cache(f.bytes);
        BinaryWriteTransfer write(0);
        write.GetWriter().InitWrite(cache);
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            MonoBehaviour* behaviour = AddBenchmarkBehaviour(f.klass);
            f.behaviours.push_back(behaviour);
            TransferScriptInstance(write, behaviour->GetInstance(), f.klass, behaviour->GetScriptCache());
        }
        // Writing has to be completed before the buffer is read, and both benchmarks take their
        // length from the buffer's size.
        write.GetWriter().CompleteWriting();
        f.count = Offset(f.klass, "count");
        f.speed = Offset(f.klass, "speed");
        // The managed field is called "running", unlike the member that keeps its offset.
        f.active = Offset(f.klass, "running");
        f.position = Offset(f.klass, "position");
        f.label = Offset(f.klass, "label");
        f.lives = Offset(f.klass, "lives");
        f.turn = Offset(f.klass, "turn");
        f.distance = Offset(f.klass, "distance");
        f.tint = Offset(f.klass, "tint");
        f.level = Offset(f.klass, "level");
        return f;
    }();
    return fixture;
}

void ReportPerBehaviour(benchmark::State& state)
{
    state.counters["per_behaviour"] = benchmark::Counter(double(state.iterations()) * kBehaviourCount,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every behaviour's fields read back through the script field transfer's command list.
void BM_ScriptFieldsReadThroughCommands(benchmark::State& state)
{
    Fixture& f = Setup();
    for (auto _ : state)
    {
        MemoryCacheReader cache(f.bytes);
        BinaryReadTransfer read(0);
        read.GetReader().InitRead(cache, 0, f.bytes.size());
        // Nothing in the bytes separates one behaviour from the next, so the loop follows the
        // order of writing to give each one its own values back.
        for (MonoBehaviour* behaviour : f.behaviours)
            TransferScriptInstance(read, behaviour->GetInstance(), f.klass, behaviour->GetScriptCache());
        benchmark::DoNotOptimize(read.GetReader().End());
    }
    ReportPerBehaviour(state);
}
BENCHMARK(BM_ScriptFieldsReadThroughCommands)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes read by code written for this one class, field by field.
void BM_ScriptFieldsReadByHand(benchmark::State& state)
{
    Fixture& f = Setup();
    for (auto _ : state)
    {
        MemoryCacheReader cache(f.bytes);
        BinaryReadTransfer read(0);
        CachedReader& reader = read.GetReader();
        reader.InitRead(cache, 0, f.bytes.size());
        for (MonoBehaviour* behaviour : f.behaviours)
        {
            char* object = reinterpret_cast<char*>(behaviour->GetInstance());
            reader.Read(object + f.count, 4);
            reader.Read(object + f.speed, 4);
            // The flag takes one byte, so the position has to be aligned again before the next
            // field. The text and the last one-byte field need the same step.
            reader.Read(object + f.active, 1);
            reader.Align();
            reader.Read(object + f.position, 12);
            int32_t length = 0;
            // A string is stored as its length followed by that many bytes with no terminator, so
            // the length is passed along when the managed string is made.
            reader.Read(length);
            char text[64];
            reader.Read(text, size_t(length));
            reader.Align();
            // A reference stored in a managed object goes through the write barrier so that the
            // garbage collector learns of it. The plain values around it can be copied straight
            // into place.
            mono_gc_wbarrier_generic_store(object + f.label, reinterpret_cast<MonoObject*>(ScriptingStringNewWithLength(text, length)));
            reader.Read(object + f.lives, 4);
            reader.Read(object + f.turn, 4);
            reader.Read(object + f.distance, 8);
            reader.Read(object + f.tint, 16);
            reader.Read(object + f.level, 1);
            reader.Align();
        }
        benchmark::DoNotOptimize(reader.End());
    }
    ReportPerBehaviour(state);
}
BENCHMARK(BM_ScriptFieldsReadByHand)->Unit(benchmark::kMillisecond);
}
