#pragma once
// The objects read on the loading thread, in the order their reads began, with their index by
// instance ID. Records sit in fixed chunks that never move, so the loading thread fills a record
// in place while the main thread takes others; a record taken out of order is only unlisted and
// is passed over when the front reaches it. The owner guards it (mutex 2).
#include "Serialization/Persistent/PagedTable.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <atomic>
#include <cstddef>
#include <deque>

class ThreadLoadedList
{
public:
    ThreadLoadedList() = default;
    ~ThreadLoadedList();
    ThreadLoadedList(const ThreadLoadedList&) = delete;
    ThreadLoadedList& operator=(const ThreadLoadedList&) = delete;

    // The caller guarantees the ID is not listed yet.
    ThreadLoadedObject& Append(int instanceID, Object* object);
    ThreadLoadedObject* Find(int instanceID) const
    {
        ThreadLoadedObject* const* found = m_Index.Find(uint32_t(instanceID));
        return found ? *found : nullptr;
    }
    // The first listed record, or null.
    ThreadLoadedObject* Front() { return m_Count == 0 ? nullptr : &At(m_Head); }
    // The record n places behind the front (taken ones counted), null past the end.
    const ThreadLoadedObject* RecordAhead(size_t n) { return m_Head + n < m_Tail ? &At(m_Head + n) : nullptr; }
    // Unlists the record; the count others peek at keeps it until PublishCount, so the owner
    // can finish with the record (register its object) before it is seen to be gone.
    void Remove(ThreadLoadedObject& record);
    void PublishCount() { m_PeekCount.store(m_Count, std::memory_order_release); }
    // Visits the listed records in list order.
    template<class Visit>
    void ForEach(Visit visit)
    {
        for (size_t i = m_Head; i < m_Tail; ++i)
            if (At(i).listed)
                visit(At(i));
    }
    void Clear();

    size_t Size() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    // The number of listed records as last published, read without the owner's lock (a look
    // that may be stale). A record appended counts at once; one removed, once published.
    size_t PeekSize() const { return m_PeekCount.load(std::memory_order_acquire); }

private:
    static constexpr size_t kChunkRecords = 1024;
    ThreadLoadedObject& At(size_t i) { return m_Chunks[i / kChunkRecords][i % kChunkRecords]; }
    ThreadLoadedObject* NewChunk();
    void FreeChunk(ThreadLoadedObject* chunk);
    // Moves the front past unlisted records, giving back the chunks it leaves.
    void AdvanceFront();
    void SetCount(size_t count)
    {
        m_Count = count;
        PublishCount();
    }

    // Record i of the list lies in chunk i / kChunkRecords; the front is m_Head, the end m_Tail.
    std::deque<ThreadLoadedObject*> m_Chunks;
    size_t m_Head = 0;
    size_t m_Tail = 0;
    size_t m_Count = 0;
    std::atomic<size_t> m_PeekCount{0};
    // One emptied chunk kept for the next load instead of given back and faulted in again.
    ThreadLoadedObject* m_SpareChunk = nullptr;
    PagedTable<ThreadLoadedObject*> m_Index;
};
