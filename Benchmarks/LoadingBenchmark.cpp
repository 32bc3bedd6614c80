// Objects integrated per second for a file of 100,000 small objects: read on a loading thread
// that lives through the run and integrated by the main thread in frames of a 4 ms budget,
// beside a main-thread load of the same objects and a raw load, which reads the same file and
// builds as many plain C++ objects with new, their fields filled from the bytes read, the limit
// a load could reach.
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "BenchmarkLoadingThread.h"
#include "ChainedObjectFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
    BenchmarkLoadingThread loader(file.path);
    std::vector<int> ids;
    int64_t frames = 0;
    for (auto _ : state)
    {
        frames += loader.LoadInFrames(ids, [] {});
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

// The raw load's object: the stored value and a pointer to the object its reference names.
struct PlainItem
{
    int32_t value;
    PlainItem* next;
};

// Where each object's fields lie in the file: taken once from the file's object table, as a
// raw format would have them at hand. Each object ends with its value and its reference
// (file index, then local ID).
struct PlainLayout
{
    std::vector<int32_t> fieldsAt;
    std::vector<int32_t> localIDs;
};

PlainLayout ReadPlainLayout(const LoadFile& file)
{
    CreatePersistentManager();
    PlainLayout layout;
    PersistentManager& manager = GetPersistentManager();
    manager.PathToFileIndex(file.path, true);
    if (SerializedDataFile* stored = manager.SerializedFileOfPath(file.path))
    {
        for (const SerializedObjectEntry& entry : stored->GetObjects())
        {
            layout.fieldsAt.push_back(entry.byteStart + entry.byteSize - 12);
            layout.localIDs.push_back(entry.localID);
        }
    }
    CleanupPersistentManager();
    return layout;
}

void BM_RawLoad(benchmark::State& state)
{
    LoadFile& file = File();
    const PlainLayout layout = ReadPlainLayout(file);
    if (layout.fieldsAt.size() != size_t(kObjectCount))
    {
        state.SkipWithError("the file's object table could not be read");
        return;
    }
    std::vector<char> bytes(file.size);
    std::vector<PlainItem*> items(static_cast<size_t>(kObjectCount), nullptr);
    int64_t checksum = 0;
    for (auto _ : state)
    {
        FILE* stream = std::fopen(file.path.c_str(), "rb");
        const size_t read = stream ? std::fread(bytes.data(), 1, bytes.size(), stream) : 0;
        if (stream)
            std::fclose(stream);
        if (read != bytes.size())
        {
            state.SkipWithError("the file could not be read");
            return;
        }
        for (size_t i = 0; i < items.size(); ++i)
        {
            const char* fields = bytes.data() + layout.fieldsAt[i];
            int32_t value, fileIndex, localID;
            std::memcpy(&value, fields, 4);
            std::memcpy(&fileIndex, fields + 4, 4);
            std::memcpy(&localID, fields + 8, 4);
            // Local IDs are 1 to the object count, so a reference's target is found by index.
            PlainItem* next = fileIndex == 0 && localID > 0 && localID <= kObjectCount ? items[size_t(localID - 1)] : nullptr;
            items[size_t(layout.localIDs[i] - 1)] = new PlainItem{value, next};
        }
        state.PauseTiming();
        for (PlainItem*& item : items)
        {
            checksum += item->value + (item->next ? 1 : 0);
            delete item;
            item = nullptr;
        }
        state.ResumeTiming();
    }
    // Every object holds its index, and all but the first name the one before.
    if (checksum != int64_t(state.iterations()) * (int64_t(kObjectCount) * (kObjectCount - 1) / 2 + kObjectCount - 1))
        state.SkipWithError("the raw load did not read the stored fields");
    state.counters["objects/s"] = benchmark::Counter(double(kObjectCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
