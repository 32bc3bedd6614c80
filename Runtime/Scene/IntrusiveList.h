#pragma once

// A node of a circular doubly linked list embedded in its owner. A node is unlinked (both
// links null) or in exactly one list; it unlinks itself when destroyed.
template<class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    void RemoveFromList()
    {
        if (!m_Prev)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = nullptr;
    }
    // Links this node just before `position` (unlinking it from wherever it was).
    void InsertBefore(ListNode& position)
    {
        RemoveFromList();
        m_Prev = position.m_Prev;
        m_Next = &position;
        m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    T* GetOwner() const { return m_Owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

private:
    template<class> friend class List;
    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

// The head of a circular list of ListNodes. Destroying the head unlinks every node.
template<class T>
class List
{
public:
    typedef ListNode<T> Node;

    List() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
    ~List() { Clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    Node* front() const { return m_Root.m_Next; }
    Node* end() { return &m_Root; }
    const Node* end() const { return &m_Root; }
    void push_back(Node& node) { node.InsertBefore(m_Root); }

    // Moves every node of `other`, in order, to the end of this list.
    void splice_back(List& other)
    {
        if (other.empty())
            return;
        Node* first = other.m_Root.m_Next;
        Node* last = other.m_Root.m_Prev;
        other.m_Root.m_Prev = other.m_Root.m_Next = &other.m_Root;
        first->m_Prev = m_Root.m_Prev;
        m_Root.m_Prev->m_Next = first;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
    }

    // Moves the first node (the list is not empty) to the end of `destination`; answers it.
    Node* MoveFrontToBackOf(List& destination)
    {
        Node* node = m_Root.m_Next;
        m_Root.m_Next = node->m_Next;
        node->m_Next->m_Prev = &m_Root;
        Node* last = destination.m_Root.m_Prev;
        node->m_Prev = last;
        node->m_Next = &destination.m_Root;
        last->m_Next = node;
        destination.m_Root.m_Prev = node;
        return node;
    }

    void Clear()
    {
        while (!empty())
            m_Root.m_Next->RemoveFromList();
    }

    template<class F> void ForEach(F&& function) const
    {
        for (const Node* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            function(node->m_Owner);
    }
    int size() const
    {
        int count = 0;
        for (const Node* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            ++count;
        return count;
    }

private:
    Node m_Root;
};
