// Objects integrated per second for a file of 100,000 small objects: read on the loading thread
// and integrated by the main thread in frames of a 4 ms budget, beside a main-thread load of
// the same objects.
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "ChainedObjectFile.h"

#include <benchmark/benchmark.h>
#include <atomic>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
class LoadItem : public EditorExtension
{
    ORBEL_CLASS(LoadItem, EditorExtension, 7)
    LoadItem(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
    PPtr<LoadItem> m_Next;
};

template<class TransferFunction> void LoadItem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Next);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LoadItem)
ORBEL_IMPLEMENT_CLASS(LoadItem)

const int kObjectCount = 100000;

using LoadFile = ChainedObjectFile<LoadItem>;

LoadFile& File()
{
    static LoadFile file("loading_bench_", kObjectCount, &RegisterClass_LoadItem);
    return file;
}

void BM_ThreadedLoadAndIntegrate(benchmark::State& state)
{
    LoadFile& file = File();
    std::vector<int> ids;
    int64_t frames = 0;
    for (auto _ : state)
    {
        CreatePersistentManager();
        PersistentManager& manager = GetPersistentManager();
        manager.SetIntegrationPollInterval(0.001);
        ids.clear();
        // Set by the loading thread once its reads are done and the ID list is filled; the list
        // itself is read only after the join.
        std::atomic<bool> read{false};
        std::thread loader([&] {
            manager.LoadFileCompletelyThreaded(file.path, nullptr, &ids, -1, false, nullptr);
            read.store(true);
            manager.WaitForIntegration();
        });
        for (bool done = false; !done;)
        {
            manager.IntegrateThreadLoadedObjects(0.004f);
            ++frames;
            done = read.load() && !manager.HasThreadLoadedObjects();
            if (!done)
                std::this_thread::yield();
        }
        loader.join();
        state.PauseTiming();
        DeleteObjectsByInstanceID(ids);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(double(kObjectCount) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_ThreadedLoadAndIntegrate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainThreadLoad(benchmark::State& state)
{
    LoadFile& file = File();
    std::vector<int> ids(kObjectCount);
    for (auto _ : state)
    {
        CreatePersistentManager();
        file.MapInstanceIDs(ids);
        for (int id : ids)
            benchmark::DoNotOptimize(PPtr<LoadItem>(id).Resolve());
        state.PauseTiming();
        DeleteObjectsByInstanceID(ids);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(double(kObjectCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainThreadLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
