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

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
        ORBEL_DELETE(entry.second, kMemDefault);
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
        found = m_Lists.insert(Entry(executionOrder, ORBEL_NEW(Lists, kMemDefault)())).first;
    found->second->pending.push_back(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
        entry.second->active.splice_back(entry.second->pending);
}

int BaseBehaviourManager::GetBehaviourCount() const
{
    int count = 0;
    for (const auto& entry : m_Lists)
        count += entry.second->active.size() + entry.second->pending.size();
    return count;
}

// Each order's active list is moved to a list on the stack; each node goes back to the active
// list just before its call, so a node removed before its turn is never called and one
// added during the pass waits in a pending list.
template<void (Behaviour::*Operation)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    for (auto& entry : m_Lists)
    {
        BehaviourList& active = entry.second->active;
        BehaviourList pass;
        pass.splice_back(active);
        while (!pass.empty())
            (pass.MoveFrontToBackOf(active)->GetOwner()->*Operation)();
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
    gBehaviourManager = nullptr;
    gFixedBehaviourManager = nullptr;
    gLateBehaviourManager = nullptr;
    gUpdateManager = nullptr;
}
