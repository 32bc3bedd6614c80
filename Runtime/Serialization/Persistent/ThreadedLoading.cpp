// Reading objects on the loading thread and integrating them on the main thread.
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/Object.h"
#include "Serialization/Persistent/LoadingProgress.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/Persistent/ThreadLoadedList.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>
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

const size_t kIntegrationLookAhead = 8;
}

ThreadLoadedObject& PersistentManager::AddThreadLoadedObject(int instanceID) { return AppendThreadLoadedObject(instanceID, nullptr); }

ThreadLoadedObject& PersistentManager::AppendThreadLoadedObject(int instanceID, Object* object)
{
    Mutex::AutoLock lock(m_Mutex2);
    ThreadLoadedObject& record = m_ThreadLoaded->Append(instanceID, object);
    // A main thread waiting for the loading thread integrates the object now.
    SignalLoadingWork();
    return record;
}

bool PersistentManager::HasThreadLoadedObjects()
{
    // The count is kept under mutex 2; a look at its mirror answers as a look under the lock
    // just before or after would.
    return m_ThreadLoaded->PeekSize() != 0;
}

bool PersistentManager::IsLoadingOnThread(int instanceID)
{
    if (m_ThreadLoaded->PeekSize() == 0 && !m_AnyLoadingNow.load(std::memory_order_acquire))
        return false;
    Mutex::AutoLock lock(m_Mutex2);
    return m_ThreadLoaded->Find(instanceID) != nullptr || m_LoadingNowIDs.count(instanceID) != 0;
}

// Called with mutex 1 held, so no other thread writes the set meanwhile.
bool PersistentManager::IsLoadingNow(int instanceID)
{
    return m_AnyLoadingNow.load(std::memory_order_relaxed) && m_LoadingNowIDs.count(instanceID) != 0;
}

Object* PersistentManager::FindThreadLoadedObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex2);
    const ThreadLoadedObject* record = m_ThreadLoaded->Find(instanceID);
    return record ? record->object : nullptr;
}

void PersistentManager::DropAlreadyLoadedIDs(int* instanceIDs, int count)
{
    if (m_ThreadLoaded->PeekSize() != 0)
    {
        Mutex::AutoLock lock(m_Mutex2);
        for (int i = 0; i < count; ++i)
            if (instanceIDs[i] != 0 && m_ThreadLoaded->Find(instanceIDs[i]))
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
    const ThreadLoadedObject* first = m_ThreadLoaded->Front();
    return m_IntegrationAllowed && first && first->completed.load(std::memory_order_acquire);
}

void PersistentManager::EmptyLoadingNow()
{
    if (!m_AnyLoadingNow.load(std::memory_order_relaxed))
        return;
    Mutex::AutoLock lock(m_Mutex2);
    m_LoadingNowIDs.clear();
    m_AnyLoadingNow.store(false, std::memory_order_release);
}

// The step the three loading-thread entry points share; the caller has pushed the file on the
// active-file stack.
void PersistentManager::ReadThreaded(SerializedDataFile& file, int localID, int instanceID, bool persistent, LoadingProgress* progress)
{
    // The object is listed with its record, so it is findable while it is read: its own fields
    // (a script's) may refer to it, or to an object that refers back to it.
    Object* object = nullptr;
    if (file.IsAvailable(localID))
        object = Object::CreateObjectOfClass(file.ClassIDOfLocalID(localID), instanceID, kMemBaseObject, kCreateObjectFromLoadingThread);
    ThreadLoadedObject& record = AppendThreadLoadedObject(instanceID, object);
    Object* const listed = object;
    file.ReadObject(localID, instanceID, kCreateObjectFromLoadingThread, persistent, nullptr, object);
    if (object != listed)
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
        if (const ThreadLoadedObject* record = m_ThreadLoaded->Find(instanceID))
            return record->object;
    }
    ObjectFileIdentifier identifier;
    SerializedDataFile* file = OpenFileOfInstanceID(instanceID, identifier);
    if (!file)
        return nullptr;
    {
        Mutex::AutoLock lock2(m_Mutex2);
        m_LoadingNowIDs.insert(instanceID);
        m_AnyLoadingNow.store(true, std::memory_order_release);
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
    }
    // The objects read register together: the instance-ID map grows once for all of them, not
    // once per doubling while they are integrated.
    if (count > 0)
        ReserveObjectTableRoom(unsigned(count));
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
        // The look goes without mutex 2, so the waiting thread never holds up the main thread's
        // try-lock of it.
        const uint64_t seen = IntegrationChangeCount();
        if (!HasThreadLoadedObjects())
            break;
        WaitForIntegrationChange(seen, m_IntegrationPollInterval);
    }
    SetIntegrationAllowed(false);
}

void PersistentManager::PostMainThreadWork()
{
    // Only the first post the main thread has not taken yet signals: it returns for all of them.
    if (!m_MainThreadWorkPosted.exchange(true, std::memory_order_acq_rel))
        SignalIntegrationChange();
}

void PersistentManager::RemoveThreadLoadedRecord(ThreadLoadedObject& record, ThreadLoadedObject& copy)
{
    copy.instanceID = record.instanceID;
    copy.object = record.object;
    copy.completed.store(record.completed.load(std::memory_order_acquire), std::memory_order_relaxed);
    copy.listed = false;
    m_ThreadLoaded->Remove(record);
}

void PersistentManager::IntegrateOne(const ThreadLoadedObject& record, const ThreadLoadedObject* ahead)
{
    // The record is seen to be gone only once its object is in the instance-ID map: a loading
    // thread that finds the list empty (its wait for the integration, its drop of IDs already
    // loaded) then finds the object live instead of reading it again.
    if (!record.object)
    {
        m_ThreadLoaded->PublishCount();
        m_Mutex2.Unlock();
        return;
    }
    {
        ObjectTableLock lock;
        // A record some places on: its map slot and its object (written by the loading thread,
        // so in another core's cache) are fetched while this one registers.
        if (ahead != nullptr)
        {
            if (ahead->instanceID != 0)
                PrefetchInstanceIDSlot(ahead->instanceID);
            if (ahead->object != nullptr)
                __builtin_prefetch(ahead->object, 1);
        }
        record.object->RegisterLoadedObject();
    }
    m_ThreadLoaded->PublishCount();
    m_Mutex2.Unlock();
    AwakeLoadedObject(*record.object, kDidLoadThreaded);
}

void PersistentManager::IntegrateThreadLoadedObjects(float budgetSeconds)
{
    // While a loading-thread call runs and nothing is ready, wait for it within the budget. Work
    // the loading thread posts for the frame (textures to upload) ends the wait, so that work is
    // done while the thread reads on.
    double budget = double(budgetSeconds);
    if (m_LoadingThreadCalls.load() > 0)
    {
        const double waitStart = SteadySeconds();
        bool ready = false;
        bool posted = false;
        for (;;)
        {
            const uint64_t seen = IntegrationChangeCount();
            // The loading thread holding the list's lock is busy with it: nothing to take yet,
            // so the frame waits for its signal as when nothing is ready.
            if (m_Mutex2.TryLock())
            {
                ready = CanIntegrateNow();
                m_Mutex2.Unlock();
            }
            budget = double(budgetSeconds) - (SteadySeconds() - waitStart);
            if (ready || budget <= 0.0 || m_LoadingThreadCalls.load() == 0)
                break;
            posted = m_MainThreadWorkPosted.exchange(false, std::memory_order_acquire);
            if (posted)
                break;
            WaitForIntegrationChange(seen, budget);
        }
        // A ready object is integrated however little of the budget is left, as without a wait.
        if (!ready && (budget <= 0.0 || posted))
            return;
    }
    if (IntegrateWithin(budget) != 0)
        SignalIntegrationChange();
}

int PersistentManager::IntegrateWithin(double budgetSeconds)
{
    if (!m_IntegrationAllowed || !m_Mutex2.TryLock())
        return 0;
    if (m_ThreadLoaded->Empty() || !m_IntegrationAllowed)
    {
        m_Mutex2.Unlock();
        return 0;
    }
    int integrated = 0;
    const double start = m_TimeFunction();
    for (;;)
    {
        ThreadLoadedObject& first = *m_ThreadLoaded->Front();
        if (!first.completed.load(std::memory_order_acquire))
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_Mutex2.Unlock();
            return integrated;
        }
        ThreadLoadedObject copy;
        RemoveThreadLoadedRecord(first, copy);
        // Objects registered in a row land far apart in the instance-ID map: the place of one a
        // few records on is fetched while this one registers.
        IntegrateOne(copy, m_ThreadLoaded->RecordAhead(kIntegrationLookAhead));
        integrated += 1;
        if (!m_IntegrationAllowed || !m_Mutex2.TryLock())
            return integrated;
        const double now = m_TimeFunction();
        if (m_ThreadLoaded->Empty() || now - start > budgetSeconds)
        {
            m_Mutex2.Unlock();
            return integrated;
        }
    }
}

Object* PersistentManager::TakeThreadLoadedObject(int instanceID)
{
    m_Mutex2.Lock();
    ThreadLoadedObject* record = m_ThreadLoaded->Find(instanceID);
    if (!record)
    {
        m_Mutex2.Unlock();
        return nullptr;
    }
    if (!record->completed.load(std::memory_order_acquire))
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_Mutex2.Unlock();
        return nullptr;
    }
    ThreadLoadedObject copy;
    RemoveThreadLoadedRecord(*record, copy);
    IntegrateOne(copy);
    SignalIntegrationChange();
    return copy.object;
}

void PersistentManager::MoveThreadLoadedObjectsToQueue(PostLoadAwakeQueue& queue)
{
    Mutex::AutoLock lock(m_Mutex2);
    queue.Reserve(m_ThreadLoaded->Size());
    m_ThreadLoaded->ForEach([&](ThreadLoadedObject& record) {
        if (record.object)
            queue.Add(*record.object);
    });
    m_ThreadLoaded->Clear();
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
