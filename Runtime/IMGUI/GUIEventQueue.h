#pragma once
#include <vector>

#include "Foundation/Memory/StlAllocator.h"

struct GUIEvent;

// First-in first-out copies of GUI events waiting for the GUI and for scripts. Storage is
// segmented: blocks of kBlockSize records reached through a map of block pointers, so a push
// never moves a queued record and a pop from the front is constant time. Main thread only.
class GUIEventQueue
{
public:
    enum { kBlockSize = 11 };

    GUIEventQueue();
    ~GUIEventQueue();
    GUIEventQueue(const GUIEventQueue&) = delete;
    GUIEventQueue& operator=(const GUIEventQueue&) = delete;

    // Appends a copy (command name included); an event of type ignore is dropped.
    void Push(const GUIEvent& event);
    // Assigns the oldest event to out and removes it; false, out untouched, when empty.
    bool Pop(GUIEvent& out);
    int GetCount() const { return m_Count; }
    // Counted from the oldest (0); index must be below the count.
    const GUIEvent& GetEvent(int index) const;
    // Destroys every queued event and keeps one block.
    void Clear();

    // Blocks held now (for tests of the storage).
    int GetBlockCount() const { return int(m_Blocks.size()); }

private:
    GUIEvent* Slot(int index) const;

    std::vector<GUIEvent*, LabelledAllocator<GUIEvent*, kMemNewDelete>> m_Blocks;
    int m_First = 0; // position of the oldest event in the first block
    int m_Count = 0;
};

// The process-wide queue, made at start-up (or on first use) and destroyed at shut-down.
GUIEventQueue& GetGUIEventQueue();
void CleanupGUIEventQueue();
// The player loop's step near the end of the frame: events nobody read are discarded.
void ClearGUIEventQueue();
