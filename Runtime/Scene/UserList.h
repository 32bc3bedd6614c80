#pragma once

#include "Scene/IntrusiveList.h"

class Object;

// What a user of an object implements to hear, through the used object's user list, that the
// object is being destroyed or has changed.
class UserListTarget
{
public:
    virtual void OnUsedObjectDestroyed(Object& used) = 0;
    virtual void OnUsedObjectChanged(Object& used) = 0;

protected:
    ~UserListTarget() = default;
};

typedef ListNode<UserListTarget> UserListNode;

// An intrusive list of users: each user embeds its node and unlinks it in constant time.
class UserList
{
public:
    enum NotifyMode
    {
        kNotifyDestroyed = 0,
        kNotifyChanged = 1,
    };

    void Add(UserListNode& node) { m_Users.push_back(node); }
    bool empty() const { return m_Users.empty(); }
    int size() const { return m_Users.size(); }
    void Clear() { m_Users.Clear(); }

    // Mode 0: every user is unlinked, then told the object is going. Mode 1: every user is told
    // it changed and stays. Other modes do nothing. Users may unlink themselves or others, or
    // add users (those are not told), from their hooks.
    void NotifyAll(Object& used, int mode)
    {
        if (mode == kNotifyDestroyed)
        {
            while (!m_Users.empty())
            {
                UserListNode* node = m_Users.front();
                node->RemoveFromList();
                node->GetOwner()->OnUsedObjectDestroyed(used);
            }
        }
        else if (mode == kNotifyChanged)
        {
            List<UserListTarget> pending;
            pending.splice_back(m_Users);
            while (!pending.empty())
                pending.MoveFrontToBackOf(m_Users)->GetOwner()->OnUsedObjectChanged(used);
        }
    }

private:
    List<UserListTarget> m_Users;
};
