/*
 * Freed identifiers form a chain through m_Entries; a head equal to the array size means none is
 * left, and the array grows by one.
 */
#include "Foundation/Memory/IDPool.h"

IDPool::IDPool() : m_Entries(kMemDynamicArray), m_FreeHead(1)
{
    m_Entries.push_back(2);
}

int IDPool::Allocate()
{
    const int id = m_FreeHead;
    if (uint32_t(id) == m_Entries.size())
        m_Entries.push_back(id + 1);
    m_FreeHead = m_Entries[id];
    return id;
}

void IDPool::Free(int id)
{
    if (id <= 0 || uint32_t(id) >= m_Entries.size())
        return;
    m_Entries[id] = m_FreeHead;
    m_FreeHead = id;
}
