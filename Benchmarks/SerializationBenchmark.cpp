// A serialized file of 100,000 small objects is read through the persistent manager (each
// object resolved by its persistent pointer: file table, remapper, block cache, factory and
// binary read transfer) and, beside it, loaded plainly: the whole file read with read(), its
// header and object table parsed, each object's record found by its local ID through a hash map
// and made into a plain object of its fields, its reference kept as the local ID it names. A
// third figure, the read() alone, is the floor. All report bytes per second of the file.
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
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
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
        if (sum != int64_t(kObjectCount) * (kObjectCount - 1) / 2)
            return state.SkipWithError("the persistent manager did not load the file's objects");
        state.PauseTiming();
        DeleteObjectsByInstanceID(ids);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["objects"] = kObjectCount;
}
BENCHMARK(BM_PersistentManagerLoad)->Unit(benchmark::kMillisecond);

// The file's bytes, read whole.
bool ReadWholeFile(const std::string& path, std::vector<char>& buffer)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    size_t total = 0;
    while (total < buffer.size())
    {
        ssize_t got = read(fd, buffer.data() + total, buffer.size() - total);
        if (got <= 0)
            break;
        total += size_t(got);
    }
    close(fd);
    return total == buffer.size();
}

uint32_t BigEndian32(const char* p)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

uint32_t Little32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// An object as a plain load makes it: its fields, and the local ID its reference names.
struct PlainItem
{
    int32_t value;
    float weight;
    uint8_t enabled;
    int32_t nextFile;
    int64_t nextLocalID;
};

// The little-endian files the writer makes (format 9, no type trees): the header, then the
// metadata (engine version text, target, type-tree flag, ID width, the object table of local
// ID, data offset, size and class), then each object's data. The sum of the objects' values, or
// -1 when the file is not that shape.
int64_t LoadPlainly(const std::vector<char>& file, std::vector<std::unique_ptr<PlainItem>>& objects)
{
    if (file.size() < 20 || BigEndian32(&file[8]) != 9 || file[16] != 0)
        return -1;
    const size_t dataOffset = BigEndian32(&file[12]);
    size_t at = 20;
    while (at < file.size() && file[at] != 0)
        ++at;
    at += 1 + 12;
    const uint32_t count = Little32(&file[at]);
    at += 4;
    struct Record
    {
        uint32_t offset, size, classID;
    };
    std::unordered_map<int64_t, Record> table;
    table.reserve(count);
    for (uint32_t i = 0; i < count; ++i, at += 20)
        table.emplace(int64_t(Little32(&file[at])), Record{Little32(&file[at + 4]), Little32(&file[at + 8]), Little32(&file[at + 12])});
    int64_t sum = 0;
    objects.clear();
    objects.reserve(count);
    for (int64_t localID = 1; localID <= int64_t(count); ++localID)
    {
        const auto found = table.find(localID);
        if (found == table.end() || found->second.classID != 7 || found->second.size != 20)
            return -1;
        const char* data = &file[dataOffset + found->second.offset];
        auto item = std::make_unique<PlainItem>();
        std::memcpy(&item->value, data, 4);
        std::memcpy(&item->weight, data + 4, 4);
        item->enabled = uint8_t(data[8]);
        std::memcpy(&item->nextFile, data + 12, 4);
        int32_t next;
        std::memcpy(&next, data + 16, 4);
        item->nextLocalID = next;
        sum += item->value;
        objects.push_back(std::move(item));
    }
    return sum;
}

void BM_PlainLoad(benchmark::State& state)
{
    BenchFile& file = File();
    std::vector<char> buffer(file.size);
    std::vector<std::unique_ptr<PlainItem>> objects;
    const int64_t expected = int64_t(kObjectCount) * (kObjectCount - 1) / 2;
    for (auto _ : state)
    {
        if (!ReadWholeFile(file.path, buffer) || LoadPlainly(buffer, objects) != expected)
            return state.SkipWithError("the plain load did not read the file's objects");
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["objects"] = kObjectCount;
}
BENCHMARK(BM_PlainLoad)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state)
{
    BenchFile& file = File();
    std::vector<char> buffer(file.size);
    for (auto _ : state)
    {
        ReadWholeFile(file.path, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
} // namespace
