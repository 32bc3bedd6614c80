/*
 * Keeps object links in pairs that store each other's position, so unlinking needs no search. New
 * links join at the end, and a removed entry's place is taken by the last one, whose other side is
 * then corrected. Entry order is therefore unstable: a position read earlier may name another link
 * after a removal.
 */
#include "Scene/DependencyList.h"

#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"

void DependencyNode::Attach(DependencyList& list)
{
    Detach();
    m_List = &list;
    m_Index = list.GetSize();
    list.m_Entries.push_back({this, -1});
}

void DependencyNode::Detach()
{
    if (m_List == nullptr)
        return;
    m_List->RemoveEntry(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

DependencyList::DependencyList(Object* owner) : m_Owner(owner), m_Entries(kMemBaseObject)
{
}

void DependencyList::Link(DependencyList& a, DependencyList& b)
{
    const int sizeOfA = a.GetSize();
    a.m_Entries.push_back({&b, b.GetSize()});
    b.m_Entries.push_back({&a, sizeOfA});
}

void DependencyList::Reserve(int count)
{
    if (count > 0)
        m_Entries.Reserve(uint32_t(count));
}

// Leaves the removed link's other side alone; Detach and Clear settle that. With 4 entries,
// removing 1 moves entry 3 there, and the side that stored 3 now stores 1.
void DependencyList::RemoveEntry(int index)
{
    const int last = GetSize() - 1;
    if (index != last)
    {
        Entry moved = m_Entries[uint32_t(last)];
        m_Entries[uint32_t(index)] = moved;
        if (moved.backIndex < 0)
            static_cast<DependencyNode*>(moved.other)->m_Index = index;
        else
            static_cast<DependencyList*>(moved.other)->m_Entries[uint32_t(moved.backIndex)].backIndex = index;
    }
    m_Entries.pop_back();
}

void DependencyList::Clear()
{
    for (uint32_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.backIndex < 0)
        {
            DependencyNode* node = static_cast<DependencyNode*>(entry.other);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
        {
            // With two links to the same list, removing its entry 0 moves its entry 1 down and
            // rewrites our second backIndex from 1 to 0, so our entries must stay in place until
            // the loop ends.
            static_cast<DependencyList*>(entry.other)->RemoveEntry(entry.backIndex);
        }
    }
    m_Entries.ClearAndFreeStorage();
}

Object* DependencyList::GetOtherOwner(int index) const
{
    const Entry& entry = m_Entries[uint32_t(index)];
    if (entry.backIndex < 0)
        return static_cast<DependencyNode*>(entry.other)->GetOwner();
    return static_cast<DependencyList*>(entry.other)->GetOwner();
}

void DependencyList::SendMessageToAll(const MessageIdentifier& message)
{
    for (int position = GetSize() - 1; position >= 0; --position)
    {
        if (Object* receiver = GetOtherOwner(position))
        {
            MessageData none;
            SendMessageToObject(*receiver, message, none);
        }
        // If receivers shrink 5 entries to 2 while position is 4, it becomes 2 and the next step
        // reads entry 1.
        if (position > GetSize())
            position = GetSize();
    }
}
