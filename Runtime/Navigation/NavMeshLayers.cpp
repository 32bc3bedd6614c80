/*
 * Fills, stores and serves a fixed table of layer names and costs. Reset gives the defaults and
 * Transfer writes each entry as a node of its own. A cost set at run time goes into the table and
 * then on to the navigation manager, while the lookups read the table alone.
 */
#include "Navigation/NavMeshLayers.h"

#include "Navigation/NavMeshManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <cstdio>

ORBEL_IMPLEMENT_CLASS(NavMeshLayers)

namespace
{
// The meta flags of the type tree: the field is not editable, or hidden too.
const uint32_t kNotEditable = 0x10;
const uint32_t kHidden = 0x1;
} // namespace

template<class TransferFunction> void NavMeshLayers::NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // The edit bits only choose the meta flags passed with a field; the value is transferred
    // either way.
    transfer.Transfer(name, "name", (editType & kEditName) ? 0u : kNotEditable);
    transfer.Transfer(cost, "cost", (editType & kEditCost) ? 0u : kNotEditable);
    transfer.Transfer(editType, "editType", kNotEditable | kHidden);
}

template<class TransferFunction> void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    for (int i = 0; i < kLayerCount; ++i)
    {
        // Index 2 becomes "Built-in Layer 2", index 3 "User Layer 0" and index 31 "User Layer 28".
        char nodeName[32];
        if (i < 3)
            std::snprintf(nodeName, sizeof(nodeName), "Built-in Layer %d", i);
        else
            std::snprintf(nodeName, sizeof(nodeName), "User Layer %d", i - 3);
        transfer.Transfer(m_Layers[i], nodeName);
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

NavMeshLayers::NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

void NavMeshLayers::Reset()
{
    Super::Reset();
    m_Layers[0].name = "Default";
    m_Layers[1].name = "Not Walkable";
    m_Layers[2].name = "Jump";
    for (int i = 0; i < kLayerCount; ++i)
    {
        m_Layers[i].cost = i == 2 ? 2.0f : 1.0f;
        // Layers 0 and 2 let only the cost be edited, layer 1 nothing, and layers 3 to 31 both
        // fields.
        m_Layers[i].editType = i == 1 ? 0 : (i < 3 ? kEditCost : kEditName | kEditCost);
    }
}

void NavMeshLayers::SetLayerCost(unsigned index, float cost)
{
    // A negative int passed in arrives as a huge unsigned value, so one comparison covers both
    // ends.
    if (index >= unsigned(kLayerCount))
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->SetLayerCost(int(index), cost);
}

float NavMeshLayers::GetLayerCost(unsigned index) const
{
    if (index >= unsigned(kLayerCount))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

int NavMeshLayers::GetNavMeshLayerFromName(const EngineString& name) const
{
    for (int i = 0; i < kLayerCount; ++i)
        if (m_Layers[i].name == name)
            return i;
    return -1;
}

void NavMeshLayers::GetLayerCosts(float* costs) const
{
    // The caller's array must have room for 32 floats.
    for (int i = 0; i < kLayerCount; ++i)
        costs[i] = m_Layers[i].cost;
}

NavMeshLayers* GetNavMeshLayers()
{
    return GetManagerOfClass<NavMeshLayers>(kNavMeshLayersIndex);
}
