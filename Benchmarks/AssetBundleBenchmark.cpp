// Objects loaded per second for 10,000 small objects: from an asset bundle made from a web file
// in memory (stored plain, and LZMA-compressed, which adds the decoding), beside the same
// serialized file read from the data folder. Each pass makes the bundle (or opens the file),
// resolves every object through its instance ID, then unloads everything again.
#include "Loading/AssetBundle.h"
#include "Loading/AssetBundleLoading.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "WebFileWriter/WebFileWriter.h"
#include "ChainedObjectFile.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
class BundleItem : public EditorExtension
{
    ORBEL_CLASS(BundleItem, EditorExtension, 7)
    BundleItem(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
    PPtr<BundleItem> m_Next;
};

// The base class's fields go first, then these two. A field added to the class has to be
// transferred here as well, or it takes no part in serialization.
template<class TransferFunction> void BundleItem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Next);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BundleItem)
ORBEL_IMPLEMENT_CLASS(BundleItem)

const int kObjectCount = 10000;
// Names the file inside the web file and is also the path its objects are resolved and closed
// under, so the uses must agree.
const char kMemberName[] = "CAB-bench";

void RegisterBenchmarkClasses()
{
    RegisterClass_NamedObject();
    RegisterClass_AssetBundle();
    RegisterClass_BundleItem();
}

using ItemFile = ChainedObjectFile<BundleItem>;

// Built on the first call and shared by all the benchmarks here, which call it before their timed
// loops.
ItemFile& File()
{
    static ItemFile file("bundle_bench_", kObjectCount, &RegisterBenchmarkClasses);
    return file;
}

std::vector<uint8_t> WebFileOf(const ItemFile& file, bool compressed)
{
    std::ifstream in(file.path, std::ios::binary);
    // Stream buffer iterators copy every byte, where istream_iterator would skip whitespace. The
    // extra parentheses keep the line from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebFileWriterOptions options;
    options.compressed = compressed;
    return WriteWebFile({{kMemberName, bytes}}, options);
}

// Resolves every object of the file (as registered under `path`); false when one is missing.
bool ResolveAll(const std::string& path, std::vector<int>& ids)
{
    PersistentManager& manager = GetPersistentManager();
    ids.resize(size_t(kObjectCount));
    bool all = true;
    for (int i = 0; i < kObjectCount; ++i)
    {
        // Local IDs start at 1: index 0 asks for ID 1 and index 9999 for ID 10000.
        ids[size_t(i)] = manager.InstanceIDFromPathAndLocalID(path, i + 1);
        Object* object = PPtr<BundleItem>(ids[size_t(i)]).Resolve();
        // A failure does not end the loop, so `ids` is filled for every object whatever the
        // result.
        all = all && object != nullptr;
        benchmark::DoNotOptimize(object);
    }
    return all;
}

// The web file is packed once, before the loop, so the timing covers opening and decoding it but
// not compressing it.
void LoadFromBundle(benchmark::State& state, bool compressed)
{
    ItemFile& file = File();
    const std::vector<uint8_t> web = WebFileOf(file, compressed);
    std::vector<int> ids;
    for (auto _ : state)
    {
        // Each pass starts with a new manager, so file registrations from the pass before are not
        // reused. Making it is part of the timing.
        CreatePersistentManager();
        AssetBundle* bundle = CreateAssetBundleFromMemoryImmediate(web.data(), web.size(), false);
        // A null bundle short-circuits the test, so nothing is resolved without one.
        if (bundle == nullptr || !ResolveAll(kMemberName, ids))
        {
            state.SkipWithError("the bundle's objects could not be loaded");
            CleanupPersistentManager();
            return;
        }
        // Unloading is kept out of the timing. The items go first, then the bundle, which is not
        // among `ids`; the manager goes last because closing the file still needs it.
        state.PauseTiming();
        DeleteObjectsByInstanceID(ids);
        DeleteObjectNow(bundle);
        GetPersistentManager().CloseFileOfPath(kMemberName);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    // The total is divided by the elapsed time: passes of 20 ms each would show as 500,000
    // objects/s.
    state.counters["objects/s"] = benchmark::Counter(double(kObjectCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BundleInMemory_EngineVsEngine(benchmark::State& state)
{
    LoadFromBundle(state, false);
}
// Wall-clock time also counts waiting and work done on other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_BundleInMemory_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompressedBundleInMemory_EngineVsEngine(benchmark::State& state)
{
    LoadFromBundle(state, true);
}
BENCHMARK(BM_CompressedBundleInMemory_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DataFolderFile(benchmark::State& state)
{
    ItemFile& file = File();
    std::vector<int> ids;
    for (auto _ : state)
    {
        CreatePersistentManager();
        // The file's own path takes the place of the bundle's member name, so no bundle is made or
        // deleted here.
        if (!ResolveAll(file.path, ids))
        {
            state.SkipWithError("the file's objects could not be loaded");
            CleanupPersistentManager();
            return;
        }
        state.PauseTiming();
        DeleteObjectsByInstanceID(ids);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(double(kObjectCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DataFolderFile)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
