// Reading objects on the loading thread and integrating them on the main thread.
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/Object.h"
#include "Serialization/Persistent/LoadingProgress.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

static void Count(LoadingProgress* progress)
{
    if (progress)
        progress->Advance();
}

namespace
{
// Counts a loading-thread call for as long as it runs, so the main thread knows to wait for it.
class LoadingThreadCall
{
public:
    explicit LoadingThreadCall(std::atomic<int>& calls) : m_Calls(calls) { m_Calls.fetch_add(1); }
    ~LoadingThreadCall() { m_Calls.fetch_sub(1); }
    LoadingThreadCall(const LoadingThreadCall&) = delete;
    LoadingThreadCall& operator=(const LoadingThreadCall&) = delete;

private:
    std::atomic<int>& m_Calls;
};

double SteadyNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

ThreadLoadedObject& PersistentManager::AddThreadLoadedObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex2);
    m_ThreadLoadedObjects.emplace_back();
    auto node = std::prev(m_ThreadLoadedObjects.end());
    node->instanceID = instanceID;
    m_ThreadLoadedIndex[instanceID] = node;
    return *node;
}

bool PersistentManager::HasThreadLoadedObjects()
{
    Mutex::AutoLock lock(m_Mutex2);
    return !m_ThreadLoadedObjects.empty();
}

bool PersistentManager::IsLoadingOnThread(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex2);
    return m_ThreadLoadedIndex.count(instanceID) != 0 || m_LoadingNowIDs.count(instanceID) != 0;
}

bool PersistentManager::IsLoadingNow(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex2);
    return m_LoadingNowIDs.count(instanceID) != 0;
}

Object* PersistentManager::FindThreadLoadedObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex2);
    auto found = m_ThreadLoadedIndex.find(instanceID);
    return found == m_ThreadLoadedIndex.end() ? nullptr : found->second->object;
}

void PersistentManager::DropAlreadyLoadedIDs(int* instanceIDs, int count)
{
    {
        Mutex::AutoLock lock(m_Mutex2);
        for (int i = 0; i < count; ++i)
            if (instanceIDs[i] != 0 && m_ThreadLoadedIndex.count(instanceIDs[i]))
                instanceIDs[i] = 0;
    }
    ObjectTableLock lock;
    ClearLiveInstanceIDs(instanceIDs, count);
}

void PersistentManager::SetIntegrationAllowed(bool allowed)
{
    {
        Mutex::AutoLock lock(m_Mutex2);
        m_IntegrationAllowed = allowed;
    }
    SignalIntegrationChange();
}

bool PersistentManager::CanIntegrateNow() const
{
    return m_IntegrationAllowed && !m_ThreadLoadedObjects.empty() && m_ThreadLoadedObjects.front().completed.load(std::memory_order_acquire);
}

void PersistentManager::EmptyLoadingNow()
{
    Mutex::AutoLock lock(m_Mutex2);
    m_LoadingNowIDs.clear();
}

// The step the three loading-thread entry points share; the caller has pushed the file on the
// active-file stack.
void PersistentManager::ReadThreaded(SerializedDataFile& file, int localID, int instanceID, bool persistent, LoadingProgress* progress)
{
    ThreadLoadedObject& record = AddThreadLoadedObject(instanceID);
    Object* object = nullptr;
    // The object is findable while it is read: its own fields (a script's) may refer to it, or to
    // an object that refers back to it.
    if (file.IsAvailable(localID))
        if ((object = Object::CreateObjectOfClass(file.ClassIDOfLocalID(localID), instanceID, kMemBaseObject,
                                                  kCreateObjectFromLoadingThread)))
        {
            Mutex::AutoLock lock(m_Mutex2);
            record.object = object;
        }
    file.ReadObject(localID, instanceID, kCreateObjectFromLoadingThread, persistent, nullptr, object);
    {
        Mutex::AutoLock lock(m_Mutex2);
        record.object = object;
    }
    Count(progress);
    if (object)
        object->OnLoadedOnLoadingThread();
    record.completed.store(true, std::memory_order_release);
    if (m_IntegrationAllowed)
        SignalIntegrationChange();
}

Object* PersistentManager::FindOrLoadObjectThreadSafe(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex1);
    {
        Mutex::AutoLock lock2(m_Mutex2);
        auto found = m_ThreadLoadedIndex.find(instanceID);
        if (found != m_ThreadLoadedIndex.end())
            return found->second->object;
    }
    ObjectFileIdentifier identifier;
    SerializedDataFile* file = OpenFileOfInstanceID(instanceID, identifier);
    if (!file)
        return nullptr;
    {
        Mutex::AutoLock lock2(m_Mutex2);
        m_LoadingNowIDs.insert(instanceID);
    }
    PushActiveFile(identifier.serializedFileIndex);
    ReadThreaded(*file, identifier.localID, instanceID, !m_Remapper.IsInReservedBlock(instanceID), nullptr);
    PopActiveFile();
    return FindThreadLoadedObject(instanceID);
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadingProgress* progress)
{
    if (count <= 0)
        return;
    LoadingThreadCall call(m_LoadingThreadCalls);
    Mutex::AutoLock lock(m_Mutex1);
    std::vector<int> ids(instanceIDs, instanceIDs + count);
    DropAlreadyLoadedIDs(ids.data(), count);
    for (int id : ids)
    {
        ObjectFileIdentifier identifier;
        SerializedDataFile* file = nullptr;
        if (id != 0 && !IsLoadingNow(id))
            file = OpenFileOfInstanceID(id, identifier);
        if (!file)
        {
            Count(progress);
            continue;
        }
        PushActiveFile(identifier.serializedFileIndex);
        ReadThreaded(*file, identifier.localID, id, true, progress);
        PopActiveFile();
    }
    EmptyLoadingNow();
}

int PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int* localIDs, std::vector<int>* outInstanceIDs, int count,
                                                  bool reserveBlock, LoadingProgress* progress)
{
    LoadingThreadCall call(m_LoadingThreadCalls);
    Mutex::AutoLock lock(m_Mutex1);
    const int fileIndex = PathToFileIndex(path, true);
    SerializedDataFile* file = fileIndex < 0 ? nullptr : OpenSerializedFile(fileIndex);
    if (!file)
        return 1;

    std::vector<int32_t> collected;
    if (count == -1)
    {
        file->CollectLocalIDs(collected);
        count = int(collected.size());
        localIDs = collected.data();
        if (progress)
            progress->AddTotal(count);
        // The whole file registers: the instance-ID map and the index of thread-loaded objects
        // grow once, not once per doubling.
        ReserveObjectTableRoom(unsigned(count));
        Mutex::AutoLock lock2(m_Mutex2);
        m_ThreadLoadedIndex.reserve(m_ThreadLoadedIndex.size() + size_t(count));
    }
    std::vector<int> results(size_t(std::max(count, 0)), 0);

    if (reserveBlock)
    {
        int64_t largest = 0;
        for (int i = 0; i < count; ++i)
            largest = std::max<int64_t>(largest, localIDs[i]);
        const int64_t base = int64_t(m_Remapper.m_HighestID) + 2;
        const int64_t end = base + 2 * largest;
        // The block must stay inside the positive (file-backed) ID range: a wrap would hand out
        // IDs of the run-time range.
        if (end > INT_MAX)
        {
            ErrorString(FormatString("Can't load '%s' on the loading thread: its local IDs (up to %lld) leave no room in the instance ID range",
                                     path.c_str(), (long long)largest)
                            .c_str());
            return 1;
        }
        m_Remapper.m_HighestID = int(end);
        m_Remapper.SetReservedBlock(fileIndex, int(base), int(end));
        for (int i = 0; i < count; ++i)
            results[i] = m_Remapper.ReservedInstanceID(localIDs[i]);
    }
    else
    {
        for (int i = 0; i < count; ++i)
            results[i] = m_Remapper.InstanceIDOfFileIdentifier({fileIndex, localIDs[i]});
        DropAlreadyLoadedIDs(results.data(), count);
    }

    PushActiveFile(fileIndex);
    for (int i = 0; i < count; ++i)
    {
        if (results[i] == 0 || IsLoadingNow(results[i]))
            Count(progress);
        else
            ReadThreaded(*file, localIDs[i], results[i], !reserveBlock, progress);
    }
    PopActiveFile();
    EmptyLoadingNow();
    if (reserveBlock)
        m_Remapper.ClearReservedBlock();
    if (outInstanceIDs)
        outInstanceIDs->swap(results);
    return 0;
}

void PersistentManager::WaitForIntegration()
{
    LoadingThreadCall call(m_LoadingThreadCalls);
    SetIntegrationAllowed(true);
    for (;;)
    {
        // The count is taken before the look, so a change in between ends the wait at once.
        const uint64_t seen = IntegrationChangeCount();
        {
            Mutex::AutoLock lock(m_Mutex2);
            if (m_ThreadLoadedObjects.empty())
                break;
        }
        WaitForIntegrationChange(seen, m_IntegrationPollInterval);
    }
    SetIntegrationAllowed(false);
}

void PersistentManager::RemoveThreadLoadedRecord(int instanceID, ThreadLoadedObject& copy)
{
    auto found = m_ThreadLoadedIndex.find(instanceID);
    copy.instanceID = found->second->instanceID;
    copy.object = found->second->object;
    copy.completed.store(found->second->completed.load(std::memory_order_acquire), std::memory_order_relaxed);
    m_ThreadLoadedObjects.erase(found->second);
    m_ThreadLoadedIndex.erase(found);
}

void PersistentManager::IntegrateOne(const ThreadLoadedObject& record)
{
    if (!record.object)
    {
        m_Mutex2.Unlock();
        return;
    }
    {
        ObjectTableLock lock;
        record.object->RegisterLoadedObject();
    }
    m_Mutex2.Unlock();
    AwakeLoadedObject(*record.object, kDidLoadThreaded);
}

void PersistentManager::IntegrateThreadLoadedObjects(float budgetSeconds)
{
    // While a loading-thread call runs and nothing is ready, wait for it within the budget.
    double budget = double(budgetSeconds);
    if (m_LoadingThreadCalls.load() > 0)
    {
        const double waitStart = SteadyNow();
        for (;;)
        {
            const uint64_t seen = IntegrationChangeCount();
            // The loading thread holding the list's lock is busy with it: nothing to take yet,
            // so the frame waits for its signal as when nothing is ready.
            bool ready = false;
            if (m_Mutex2.TryLock())
            {
                ready = CanIntegrateNow();
                m_Mutex2.Unlock();
            }
            budget = double(budgetSeconds) - (SteadyNow() - waitStart);
            if (ready || budget <= 0.0 || m_LoadingThreadCalls.load() == 0)
                break;
            WaitForIntegrationChange(seen, budget);
        }
        if (budget <= 0.0)
            return;
    }
    if (IntegrateWithin(budget) != 0)
        SignalIntegrationChange();
}

int PersistentManager::IntegrateWithin(double budgetSeconds)
{
    if (!m_IntegrationAllowed || !m_Mutex2.TryLock())
        return 0;
    if (m_ThreadLoadedObjects.empty() || !m_IntegrationAllowed)
    {
        m_Mutex2.Unlock();
        return 0;
    }
    int integrated = 0;
    const double start = m_TimeFunction();
    for (;;)
    {
        ThreadLoadedObject& first = m_ThreadLoadedObjects.front();
        if (!first.completed.load(std::memory_order_acquire))
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_Mutex2.Unlock();
            return integrated;
        }
        ThreadLoadedObject copy;
        RemoveThreadLoadedRecord(first.instanceID, copy);
        IntegrateOne(copy);
        integrated += 1;
        if (!m_IntegrationAllowed || !m_Mutex2.TryLock())
            return integrated;
        const double now = m_TimeFunction();
        if (m_ThreadLoadedObjects.empty() || now - start > budgetSeconds)
        {
            m_Mutex2.Unlock();
            return integrated;
        }
    }
}

Object* PersistentManager::TakeThreadLoadedObject(int instanceID)
{
    m_Mutex2.Lock();
    auto found = m_ThreadLoadedIndex.find(instanceID);
    if (found == m_ThreadLoadedIndex.end())
    {
        m_Mutex2.Unlock();
        return nullptr;
    }
    if (!found->second->completed.load(std::memory_order_acquire))
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_Mutex2.Unlock();
        return nullptr;
    }
    ThreadLoadedObject copy;
    RemoveThreadLoadedRecord(instanceID, copy);
    IntegrateOne(copy);
    SignalIntegrationChange();
    return copy.object;
}

void PersistentManager::MoveThreadLoadedObjectsToQueue(PostLoadAwakeQueue& queue)
{
    Mutex::AutoLock lock(m_Mutex2);
    queue.Reserve(m_ThreadLoadedObjects.size());
    for (ThreadLoadedObject& record : m_ThreadLoadedObjects)
        if (record.object)
            queue.Add(*record.object);
    m_ThreadLoadedObjects.clear();
    m_ThreadLoadedIndex.clear();
    SignalIntegrationChange();
}

void PersistentManager::AwakeQueueAsThreadLoaded(PostLoadAwakeQueue& queue) { queue.AwakeAllSortedByID(kDidLoadThreaded); }

void PersistentManager::IntegrateAllThreadLoadedObjects()
{
    PostLoadAwakeQueue queue(kMemTempAlloc);
    MoveThreadLoadedObjectsToQueue(queue);
    queue.RegisterAllInInstanceIDMap();
    AwakeQueueAsThreadLoaded(queue);
}
