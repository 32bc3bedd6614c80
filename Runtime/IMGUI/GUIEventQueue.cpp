/*
 * Queues copies of GUI events in raw blocks, constructing a record on Push and destroying it on
 * Pop or Clear. The live records are the m_Count positions from m_First on, counted across the
 * blocks in order, and no other slot holds an object. The process-wide queue is made on demand, so
 * using it after the clean-up creates a new one.
 */
#include "IMGUI/GUIEventQueue.h"

#include <new>

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "IMGUI/GUIEvent.h"

namespace
{
GUIEvent* NewBlock()
{
    return static_cast<GUIEvent*>(ORBEL_MALLOC_ALIGNED(kMemNewDelete, sizeof(GUIEvent) * GUIEventQueue::kBlockSize, alignof(GUIEvent)));
}

void FreeBlock(GUIEvent* block)
{
    ORBEL_FREE(kMemNewDelete, block);
}

GUIEventQueue* s_Queue = nullptr;

void InitializeQueue()
{
    GetGUIEventQueue();
}

RegisterRuntimeInitializeAndCleanup s_QueueRegistration(InitializeQueue, CleanupGUIEventQueue);
}

GUIEventQueue::GUIEventQueue()
{
    m_Blocks.push_back(NewBlock());
}

GUIEventQueue::~GUIEventQueue()
{
    Clear();
    for (GUIEvent* block : m_Blocks)
        FreeBlock(block);
}

GUIEvent* GUIEventQueue::Slot(int index) const
{
    // Example with blocks of 11: m_First 9 and index 3 give position 12, which is slot 1 of the
    // second block.
    const int position = m_First + index;
    return m_Blocks[position / kBlockSize] + position % kBlockSize;
}

void GUIEventQueue::Push(const GUIEvent& event)
{
    if (event.m_Type == GUIEvent::kIgnore)
        return;
    // Slots freed at the front are not reused here: with one block, m_First 4 and 7 events the end
    // is reached, and a second block is added.
    if (m_First + m_Count == int(m_Blocks.size()) * kBlockSize)
        m_Blocks.push_back(NewBlock());
    new (Slot(m_Count)) GUIEvent(event);
    ++m_Count;
}

bool GUIEventQueue::Pop(GUIEvent& out)
{
    if (m_Count == 0)
        return false;
    GUIEvent* front = Slot(0);
    out = *front;
    front->~GUIEvent();
    --m_Count;
    if (++m_First == kBlockSize)
    {
        // The first block is used up: it goes, unless it is the only one.
        m_First = 0;
        if (m_Blocks.size() > 1)
        {
            FreeBlock(m_Blocks.front());
            // Moves only block pointers; the queued records stay where they are.
            m_Blocks.erase(m_Blocks.begin());
        }
    }
    if (m_Count == 0)
        m_First = 0;
    return true;
}

const GUIEvent& GUIEventQueue::GetEvent(int index) const
{
    return *Slot(index);
}

void GUIEventQueue::Clear()
{
    // Must run before the count and m_First are reset, since Slot depends on them.
    for (int i = 0; i < m_Count; ++i)
        Slot(i)->~GUIEvent();
    m_Count = 0;
    m_First = 0;
    while (m_Blocks.size() > 1)
    {
        FreeBlock(m_Blocks.back());
        m_Blocks.pop_back();
    }
}

GUIEventQueue& GetGUIEventQueue()
{
    if (s_Queue == nullptr)
        s_Queue = ORBEL_NEW(GUIEventQueue, kMemNewDelete)();
    return *s_Queue;
}

void CleanupGUIEventQueue()
{
    ORBEL_DELETE(s_Queue, kMemNewDelete);
    s_Queue = nullptr;
}

void ClearGUIEventQueue()
{
    GetGUIEventQueue().Clear();
}
