/*
 * Runs the per-frame callbacks of registered behaviours, grouped into one bucket per execution
 * order. AddBehaviour puts a node into its bucket's pending slots, IntegrateLists moves it to the
 * active slots before an outermost pass, and CommonUpdate calls one member function on each active
 * owner. Removal only empties a slot, so callbacks may add and remove behaviours while a pass is
 * walking the arrays. The four global managers share this mechanism and are created and destroyed
 * together.
 */
#include "Scene/BehaviourManager.h"

#include "Scene/Behaviour.h"

#include "Foundation/Memory/Allocation.h"

namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;
}

void BehaviourListNode::RemoveFromList()
{
    if (!m_Bucket)
        return;
    // m_Index counts within whichever array m_Pending names, so the two fields must change
    // together. The slot is emptied, not erased, which keeps the indices of the other nodes valid.
    BehaviourSlots& slots = m_Pending ? m_Bucket->pending : m_Bucket->active;
    slots.owners[size_t(m_Index)] = nullptr;
    slots.nodes[size_t(m_Index)] = nullptr;
    m_Bucket->removed += 1;
    *m_Bucket->liveCount -= 1;
    // A null bucket marks the node as unlisted and makes a second removal do nothing.
    m_Bucket = nullptr;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
    {
        // Nodes can outlive the manager. Clearing their bucket pointer makes a later
        // RemoveFromList return early instead of reaching into the deleted bucket.
        for (BehaviourSlots* slots : {&entry.second->active, &entry.second->pending})
            for (BehaviourListNode* node : slots->nodes)
                if (node)
                    node->m_Bucket = nullptr;
        ORBEL_DELETE(entry.second, kMemDefault);
    }
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    // A node holds one slot at most, so adding it again moves it, possibly to another order.
    node.RemoveFromList();
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
    {
        BehaviourBucket* bucket = ORBEL_NEW(BehaviourBucket, kMemDefault)();
        bucket->liveCount = &m_LiveCount;
        found = m_Lists.insert(Entry(executionOrder, bucket)).first;
    }
    BehaviourBucket& bucket = *found->second;
    node.m_Bucket = &bucket;
    node.m_Pending = true;
    node.m_Index = int(bucket.pending.size());
    bucket.pending.push_back(node.GetOwner(), &node);
    m_LiveCount += 1;
}

void BaseBehaviourManager::IntegrateLists()
{
    // A pass started from inside a callback must not compact or grow the arrays, because the outer
    // pass still holds a pointer and a count into them. Changes wait for the next outermost pass.
    if (m_PassDepth != 0)
        return;
    for (auto& entry : m_Lists)
    {
        BehaviourBucket& bucket = *entry.second;
        if (bucket.pending.empty() && bucket.removed == 0)
            continue;
        BehaviourSlots& active = bucket.active;
        if (bucket.removed != 0)
        {
            size_t kept = 0;
            for (size_t i = 0; i < active.size(); ++i)
            {
                BehaviourListNode* node = active.nodes[i];
                if (!node)
                    continue;
                // Survivors slide down in their old order: with slots A, empty, C, node C goes
                // from index 2 to 1 and the array shrinks to 2.
                node->m_Index = int(kept);
                active.owners[kept] = active.owners[i];
                active.nodes[kept++] = node;
            }
            active.resize(kept);
        }
        const BehaviourSlots& pending = bucket.pending;
        for (size_t i = 0; i < pending.size(); ++i)
        {
            BehaviourListNode* node = pending.nodes[i];
            // A node removed while still pending left an empty slot, which is dropped here.
            if (!node)
                continue;
            node->m_Pending = false;
            node->m_Index = int(active.size());
            active.push_back(pending.owners[i], node);
        }
        bucket.pending.clear();
        bucket.removed = 0;
    }
}

// Each order's active array is walked front to back. Its size cannot change during the pass:
// additions wait in the pending array and removals only empty their slot, so a behaviour
// removed before its turn is never called and one added during the pass waits for the next.
template<void (Behaviour::*Operation)()>
void BaseBehaviourManager::CommonUpdate()
{
    // This must come before the depth is raised, or IntegrateLists would return at once and
    // pending behaviours would never become active.
    IntegrateLists();
    struct PassScope
    {
        int& depth;
        explicit PassScope(int& d) : depth(d) { ++depth; }
        // The destructor lowers the depth even if a callback throws; a depth stuck above 0 would
        // block all later integration.
        ~PassScope() { --depth; }
    } scope(m_PassDepth);
    for (auto& entry : m_Lists)
    {
        // The array cannot move during the pass; its slots are read afresh for each call, as a
        // call may empty later ones.
        Behaviour* const* owners = entry.second->active.owners.data();
        const size_t count = entry.second->active.size();
        for (size_t i = 0; i < count; ++i)
            if (Behaviour* behaviour = owners[i])
                (behaviour->*Operation)();
    }
}

void BehaviourManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

// Like the three getters below, this needs CreateBehaviourManagers to have run and
// DestroyBehaviourManagers not yet.
BehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *gUpdateManager;
}

void CreateBehaviourManagers()
{
    // One pointer stands for all four, since they are set and cleared together; a repeated call
    // keeps the existing managers and their lists.
    if (gBehaviourManager)
        return;
    gBehaviourManager = ORBEL_NEW(BehaviourManager, kMemDefault)();
    gFixedBehaviourManager = ORBEL_NEW(FixedBehaviourManager, kMemDefault)();
    gLateBehaviourManager = ORBEL_NEW(LateBehaviourManager, kMemDefault)();
    gUpdateManager = ORBEL_NEW(UpdateManager, kMemDefault)();
}

void DestroyBehaviourManagers()
{
    if (!gBehaviourManager)
        return;
    ORBEL_DELETE(gBehaviourManager, kMemDefault);
    ORBEL_DELETE(gFixedBehaviourManager, kMemDefault);
    ORBEL_DELETE(gLateBehaviourManager, kMemDefault);
    ORBEL_DELETE(gUpdateManager, kMemDefault);
    // Null pointers let a second destroy return early and a later create build new managers.
    gBehaviourManager = nullptr;
    gFixedBehaviourManager = nullptr;
    gLateBehaviourManager = nullptr;
    gUpdateManager = nullptr;
}
