#pragma once

// The project's table of the 32 navigation layers: a name and a traversal cost each. A
// polygon's layer is the low 6 bits of its area; the costs are the defaults of every path
// search, and a changed cost reaches every agent in the crowd.

#include "Foundation/Utilities/LabelledString.h"
#include "ObjectModel/GameManager.h"
#include "Transfer/SerializeTraits.h"

class NavMeshLayers : public GlobalGameManager
{
    ORBEL_CLASS(NavMeshLayers, GlobalGameManager, 126)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    static const int kLayerCount = 32;
    // editType bits: which fields an editor may change.
    enum
    {
        kEditName = 1,
        kEditCost = 2
    };

    struct NavMeshLayerData
    {
        DECLARE_SERIALIZE(NavMeshLayerData)
        EngineString name;
        float cost = 1.0f;
        int32_t editType = 0;
    };

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;

    // Index 0 to 31; any other logs "Index out of bounds" and changes nothing.
    void SetLayerCost(unsigned index, float cost);
    // 0 (logged) outside 0 to 31.
    float GetLayerCost(unsigned index) const;
    // The first layer whose name is exactly `name`, -1 when none is.
    int GetNavMeshLayerFromName(const EngineString& name) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    void SetLayerName(int index, const char* name) { m_Layers[index].name = name; }
    // The 32 costs in index order.
    void GetLayerCosts(float* costs) const;

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// The manager at context slot 15, or null.
NavMeshLayers* GetNavMeshLayers();

ORBEL_DECLARE_CLASS_ENTRY(NavMeshLayers);
