#pragma once
// Two-way links between an object and the objects that use it (an asset and its users), so the
// owner can tell every user at once and either side can drop its link in constant time.
// Every entry and its reverse point at each other: a node holds the position of its entry, and
// two linked lists hold the position of each other's reverse entry.
#include "Foundation/Utilities/dynamic_array.h"

class Object;
struct MessageIdentifier;

class DependencyList;

// The user side of one link: the list it is linked into and the position of its entry there.
class DependencyNode
{
public:
    explicit DependencyNode(Object* owner) : m_Owner(owner) {}
    ~DependencyNode() { Detach(); }
    DependencyNode(const DependencyNode&) = delete;
    DependencyNode& operator=(const DependencyNode&) = delete;

    // Leaves any list it is in, then joins the end of this one.
    void Attach(DependencyList& list);
    void Detach();

    Object* GetOwner() const { return m_Owner; }
    DependencyList* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }

private:
    friend class DependencyList;
    Object* m_Owner;
    DependencyList* m_List = nullptr;
    int m_Index = -1;
};

class DependencyList
{
public:
    // One link: to a node (backIndex -1) or to another list (backIndex: the position of the
    // reverse entry in that list).
    struct Entry
    {
        void* other;
        int backIndex;
    };

    explicit DependencyList(Object* owner);
    ~DependencyList() { Clear(); }
    DependencyList(const DependencyList&) = delete;
    DependencyList& operator=(const DependencyList&) = delete;

    // Links the two lists both ways.
    static void Link(DependencyList& a, DependencyList& b);
    void Reserve(int count);
    // Unlinks every entry from its other side, then frees the entries.
    void Clear();
    // Sends the message (no argument) to the owner of every entry's other side, last entry
    // first; receivers may unlink entries meanwhile without one being skipped or reached twice.
    void SendMessageToAll(const MessageIdentifier& message);

    Object* GetOwner() const { return m_Owner; }
    int GetSize() const { return int(m_Entries.size()); }
    const Entry& GetEntry(int index) const { return m_Entries[uint32_t(index)]; }
    Object* GetOtherOwner(int index) const;

private:
    friend class DependencyNode;
    // Moves the last entry into the hole and rewrites that entry's reverse link.
    void RemoveEntry(int index);

    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};
