#pragma once

#include "Scene/IntrusiveList.h"

#include "Foundation/Memory/StlAllocator.h"

#include <functional>
#include <map>

class Behaviour;

typedef ListNode<Behaviour> BehaviourListNode;

// Keeps behaviours by execution order and calls one of their operations once per pass.
// Behaviours added during a pass first run in the next pass; removing a behaviour during a
// pass (itself or another) takes it out at once.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    virtual void Update() = 0;

    // Links the node at the end of the order's pending list (unlinking it first).
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Pending behaviours join the end of their order's active list.
    void IntegrateLists();

    // Registered behaviours, active and pending.
    int GetBehaviourCount() const;

protected:
    typedef List<Behaviour> BehaviourList;
    struct Lists
    {
        BehaviourList active;
        BehaviourList pending;
    };

    template<void (Behaviour::*Operation)()> void CommonUpdate();

private:
    typedef std::pair<const int, Lists*> Entry;
    std::map<int, Lists*, std::less<int>, LabelledAllocator<Entry, kMemDefault>> m_Lists;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Process-wide managers, created and destroyed with the Behaviour class.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
