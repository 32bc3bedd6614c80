/*
 * Queues records in fixed chunks, with an index by ID beside them. Append builds a record at the
 * tail and indexes it; Remove unlists one, and AdvanceFront then passes the unlisted run at the
 * head and drops the chunks it empties. Positions count from the first chunk, so they are rebased
 * whenever that chunk goes.
 */
#include "Serialization/Persistent/ThreadLoadedList.h"
#include "Foundation/Memory/Allocation.h"

#include <new>

ThreadLoadedObject* ThreadLoadedList::NewChunk()
{
    if (ThreadLoadedObject* spare = m_SpareChunk)
    {
        m_SpareChunk = nullptr;
        return spare;
    }
    return static_cast<ThreadLoadedObject*>(
        ORBEL_MALLOC_ALIGNED(kMemPoolAlloc, sizeof(ThreadLoadedObject) * kChunkRecords, int(alignof(ThreadLoadedObject))));
}

void ThreadLoadedList::FreeChunk(ThreadLoadedObject* chunk)
{
    if (!m_SpareChunk)
        m_SpareChunk = chunk;
    else
        FreeWithLabel(chunk, kMemPoolAlloc);
}

ThreadLoadedObject& ThreadLoadedList::Append(int instanceID, Object* object)
{
    // Positions 0 to 1023 fill the first chunk; with one chunk, a tail of 1024 needs a second.
    if (m_Tail == m_Chunks.size() * kChunkRecords)
        m_Chunks.push_back(NewChunk());
    ThreadLoadedObject* record = new (&At(m_Tail)) ThreadLoadedObject();
    record->instanceID = instanceID;
    record->object = object;
    m_Tail += 1;
    m_Index.Set(uint32_t(instanceID), record);
    SetCount(m_Count + 1);
    return *record;
}

void ThreadLoadedList::Remove(ThreadLoadedObject& record)
{
    record.listed = false;
    m_Index.Erase(uint32_t(record.instanceID));
    m_Count -= 1;
    // This may give back the chunk the record lies in, so the caller must not touch the record
    // afterwards.
    AdvanceFront();
}

void ThreadLoadedList::AdvanceFront()
{
    while (m_Head < m_Tail && !At(m_Head).listed)
    {
        m_Head += 1;
        if (m_Head == kChunkRecords)
        {
            FreeChunk(m_Chunks.front());
            m_Chunks.pop_front();
            m_Head = 0;
            // With the head at 1024 and the tail at 1500, dropping the first chunk leaves 0 and
            // 476: the same records.
            m_Tail -= kChunkRecords;
        }
    }
    if (m_Head == m_Tail)
    {
        // Empty: the next record starts the first chunk again.
        while (m_Chunks.size() > 1)
        {
            FreeChunk(m_Chunks.back());
            m_Chunks.pop_back();
        }
        m_Head = 0;
        m_Tail = 0;
    }
}

void ThreadLoadedList::Clear()
{
    // The index holds exactly the listed records.
    m_Index.Clear();
    for (ThreadLoadedObject* chunk : m_Chunks)
        FreeChunk(chunk);
    m_Chunks.clear();
    m_Head = 0;
    m_Tail = 0;
    SetCount(0);
}

ThreadLoadedList::~ThreadLoadedList()
{
    Clear();
    if (m_SpareChunk)
        FreeWithLabel(m_SpareChunk, kMemPoolAlloc);
}
