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
#include "ChainedObjectFile.h"

#include <benchmark/benchmark.h>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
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

// The loading thread lives through the whole run, as the player's preload thread does, and
// reads the file whole once per request, then waits for the main thread to integrate it.
class LoadingThread
{
public:
    explicit LoadingThread(const LoadFile& file) : m_File(file), m_Thread([this] { Run(); }) {}
    ~LoadingThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }
    // Starts a load through the manager; the IDs go to `ids` once the reads are done.
    void Request(PersistentManager& manager, std::vector<int>& ids)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Manager = &manager;
            m_IDs = &ids;
            m_Read.store(false);
            m_Requested += 1;
        }
        m_Changed.notify_all();
    }
    // Set once the reads of the current request are done and its ID list is filled.
    bool Read() const { return m_Read.load(); }
    // Waits until the current request has returned from its wait for the integration.
    void WaitUntilFinished()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Finished == m_Requested; });
    }

private:
    void Run()
    {
        for (uint64_t served = 0;;)
        {
            PersistentManager* manager = nullptr;
            std::vector<int>* ids = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Changed.wait(lock, [&] { return m_Quit || m_Requested != served; });
                if (m_Quit)
                    return;
                served = m_Requested;
                manager = m_Manager;
                ids = m_IDs;
            }
            manager->LoadFileCompletelyThreaded(m_File.path, nullptr, ids, -1, false, nullptr);
            m_Read.store(true);
            manager->WaitForIntegration();
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Finished = served;
            }
            m_Changed.notify_all();
        }
    }

    const LoadFile& m_File;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    PersistentManager* m_Manager = nullptr;
    std::vector<int>* m_IDs = nullptr;
    uint64_t m_Requested = 0;
    uint64_t m_Finished = 0;
    bool m_Quit = false;
    std::atomic<bool> m_Read{false};
    std::thread m_Thread;
};

void BM_ThreadedLoadAndIntegrate(benchmark::State& state)
{
    LoadFile& file = File();
    LoadingThread loader(file);
    std::vector<int> ids;
    int64_t frames = 0;
    for (auto _ : state)
    {
        CreatePersistentManager();
        PersistentManager& manager = GetPersistentManager();
        manager.SetIntegrationPollInterval(0.001);
        ids.clear();
        // The ID list is read only once the loading thread has finished with the request.
        loader.Request(manager, ids);
        for (bool done = false; !done;)
        {
            manager.IntegrateThreadLoadedObjects(0.004f);
            ++frames;
            done = loader.Read() && !manager.HasThreadLoadedObjects();
            if (!done)
                std::this_thread::yield();
        }
        loader.WaitUntilFinished();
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
