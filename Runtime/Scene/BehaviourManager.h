#pragma once

#include "Foundation/Memory/StlAllocator.h"

#include <functional>
#include <map>
#include <vector>

class Behaviour;
class BaseBehaviourManager;

// A behaviour's registration with one manager: which order's bucket holds it and where. A node
// is in at most one bucket; it leaves it when destroyed.
class BehaviourListNode
{
public:
    explicit BehaviourListNode(Behaviour* owner = nullptr) : m_Owner(owner) {}
    ~BehaviourListNode() { RemoveFromList(); }
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return m_Bucket != nullptr; }
    void RemoveFromList();
    Behaviour* GetOwner() const { return m_Owner; }

private:
    friend class BaseBehaviourManager;
    struct BehaviourBucket* m_Bucket = nullptr;
    int m_Index = 0;        // slot in the bucket's active or pending array
    bool m_Pending = false;
    Behaviour* m_Owner;
};

// One array of a bucket, as two parallel arrays: the behaviours, which a pass walks, and their
// nodes, which only integration and removal touch. A removed behaviour leaves an empty slot
// (null in both) until the lists are next integrated.
struct BehaviourSlots
{
    std::vector<Behaviour*, LabelledAllocator<Behaviour*, kMemDefault>> owners;
    std::vector<BehaviourListNode*, LabelledAllocator<BehaviourListNode*, kMemDefault>> nodes;

    size_t size() const { return owners.size(); }
    bool empty() const { return owners.empty(); }
    void push_back(Behaviour* owner, BehaviourListNode* node)
    {
        owners.push_back(owner);
        nodes.push_back(node);
    }
    void resize(size_t count)
    {
        owners.resize(count);
        nodes.resize(count);
    }
    void clear()
    {
        owners.clear();
        nodes.clear();
    }
};

// The behaviours of one execution order: those of the current passes and those added since.
struct BehaviourBucket
{
    BehaviourSlots active;
    BehaviourSlots pending;
    int removed = 0; // empty slots in both arrays
    int* liveCount = nullptr;
};

// Keeps behaviours by execution order and calls one of their operations once per pass, each
// order's behaviours in the order they registered. Behaviours added during a pass first run in
// the next pass; removing a behaviour during a pass (itself or another) takes it out at once.
// Each order's behaviours lie in one array walked front to back; removals leave empty slots
// that are closed when the lists are integrated, at the start of the next pass.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    virtual void Update() = 0;

    // Appends the node to the order's pending behaviours (taking it out of any bucket first).
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Closes empty slots; pending behaviours join the end of their order's active ones. Does
    // nothing inside a pass, whose arrays must stay where they are.
    void IntegrateLists();

    // Registered behaviours, active and pending.
    int GetBehaviourCount() const { return m_LiveCount; }

protected:
    template<void (Behaviour::*Operation)()> void CommonUpdate();

private:
    typedef std::pair<const int, BehaviourBucket*> Entry;
    std::map<int, BehaviourBucket*, std::less<int>, LabelledAllocator<Entry, kMemDefault>> m_Lists;
    int m_LiveCount = 0;
    int m_PassDepth = 0;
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
