// A serialized file of 100,000 small objects is read through the persistent manager (each
// object resolved by its persistent pointer: file table, remapper, block cache, factory and
// binary read transfer) and, for comparison, with one plain read() of the whole file.
// Both report bytes per second of the file.
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "ChainedObjectFile.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{
class BenchItem : public EditorExtension
{
    ORBEL_CLASS(BenchItem, EditorExtension, 7)
    BenchItem(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
    float m_Weight = 0;
    uint8_t m_Enabled = 0;
    PPtr<BenchItem> m_Next;
};

template<class TransferFunction> void BenchItem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Weight);
    TRANSFER(m_Enabled);
    transfer.Align();
    TRANSFER(m_Next);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BenchItem)
ORBEL_IMPLEMENT_CLASS(BenchItem)

const int kObjectCount = 100000;

using BenchFile = ChainedObjectFile<BenchItem>;

BenchFile& File()
{
    static BenchFile file("serialization_bench_", kObjectCount, &RegisterClass_BenchItem);
    return file;
}

void BM_PersistentManagerLoad(benchmark::State& state)
{
    BenchFile& file = File();
    std::vector<int> ids(kObjectCount);
    for (auto _ : state)
    {
        CreatePersistentManager();
        file.MapInstanceIDs(ids);
        int64_t sum = 0;
        for (int id : ids)
            if (BenchItem* item = PPtr<BenchItem>(id).Resolve())
                sum += item->m_Value;
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        DeleteObjectsByInstanceID(ids);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["objects"] = kObjectCount;
}
BENCHMARK(BM_PersistentManagerLoad)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state)
{
    BenchFile& file = File();
    std::vector<char> buffer(file.size);
    for (auto _ : state)
    {
        int fd = open(file.path.c_str(), O_RDONLY);
        size_t total = 0;
        while (total < buffer.size())
        {
            ssize_t got = read(fd, buffer.data() + total, buffer.size() - total);
            if (got <= 0)
                break;
            total += size_t(got);
        }
        close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
} // namespace
