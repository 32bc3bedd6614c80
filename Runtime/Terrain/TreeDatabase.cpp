#include "Terrain/TreeDatabase.h"

#include "Terrain/TerrainData.h"
#include "Terrain/TerrainTransfer.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <set>

template<class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(TreePrototype)

template<class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(TreeInstance)

void TreeDatabase::NotifyUsers(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}

void TreeDatabase::RefreshPrototypes()
{
    NotifyUsers(TerrainData::kFlushEverything);
}

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    m_Prototypes = prototypes;
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::ValidateTrees()
{
    const int prototypeCount = int(m_Prototypes.size());
    std::set<int> invalid;
    auto kept = m_Instances.begin();
    for (TreeInstance& tree : m_Instances)
    {
        // NaN becomes 0, as a negative value does.
        tree.position.x = tree.position.x > 0.0f ? std::min(tree.position.x, 1.0f) : 0.0f;
        tree.position.y = tree.position.y > 0.0f ? std::min(tree.position.y, 1.0f) : 0.0f;
        tree.position.z = tree.position.z > 0.0f ? std::min(tree.position.z, 1.0f) : 0.0f;
        if (tree.index < 0 || tree.index >= prototypeCount)
        {
            invalid.insert(tree.index);
            continue;
        }
        *kept++ = tree;
    }
    m_Instances.erase(kept, m_Instances.end());
    for (int index : invalid)
        ErrorStringMsg("Tree removed: invalid prototype index %d", index);
}

void TreeDatabase::SetTreeInstances(const std::vector<TreeInstance>& instances)
{
    m_Instances = instances;
    ValidateTrees();
    NotifyUsers(TerrainData::kTreeInstancesChanged);
}

float TreeDatabase::GroundHeight(const Vector3f& position) const
{
    if (m_Owner == nullptr)
        return position.y;
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const float height = heightmap.GetScale().y;
    return height != 0.0f ? heightmap.GetInterpolatedHeight(position.x, position.z) / height : 0.0f;
}

bool TreeDatabase::AddTree(const TreeInstance& tree)
{
    if (tree.index < 0 || tree.index >= int(m_Prototypes.size()))
    {
        ErrorStringMsg("Cannot add tree instance: invalid prototype index %d", tree.index);
        return false;
    }
    m_Instances.push_back(tree);
    m_Instances.back().position.y = GroundHeight(tree.position);
    ValidateTrees();
    NotifyUsers(TerrainData::kTreeInstancesChanged);
    return true;
}

int TreeDatabase::RemoveTrees(const Vector2f& center, float radius, int prototype)
{
    std::vector<TreeInstance> kept;
    kept.reserve(m_Instances.size());
    const float radiusSq = radius * radius;
    for (const TreeInstance& tree : m_Instances)
    {
        const float dx = tree.position.x - center.x;
        const float dz = tree.position.z - center.y;
        if ((prototype != -1 && tree.index != prototype) || dx * dx + dz * dz > radiusSq)
            kept.push_back(tree);
    }
    const int removed = int(m_Instances.size() - kept.size());
    if (removed == 0)
        return 0;
    m_Instances.swap(kept);
    ValidateTrees();
    NotifyUsers(TerrainData::kTreeInstancesChanged);
    return removed;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = GroundHeight(tree.position);
    ValidateTrees();
    NotifyUsers(TerrainData::kTreeInstancesChanged);
}

void TreeDatabase::RemoveTreePrototype(int index)
{
    (void)index;
    ErrorString("only implemented in editor");
}

void TreeDatabase::Clear()
{
    m_Prototypes.clear();
    m_Instances.clear();
}
