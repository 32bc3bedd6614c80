/*
 * Keeps a terrain's tree prototypes and placed trees consistent and builds the run-time data each
 * prototype is drawn from. A tree's index selects both its prototype and the run-time entry at the
 * same position, so the two lists must match in length and order. Edits to the trees run
 * ValidateTrees first and notify the owner's users last, so the users read a list already clamped
 * and filtered. The material copies in the run-time data are referenced by ID, so they have to be
 * deleted explicitly before an entry is dropped.
 */
#include "Terrain/TreeDatabase.h"

#include "Terrain/TerrainData.h"
#include "Terrain/TerrainTransfer.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/FastPropertyName.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>
#include <string>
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
    // A database without an owner changes silently; there is nobody to tell.
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}

namespace
{
constexpr int kMaterialCopyHideFlags = 13;
}

TreeDatabase::~TreeDatabase()
{
    Clear();
}

void TreeDatabase::DestroyPrototypeData(TreePrototypeData& data)
{
    // Held by ID: copies already gone (every object at shut-down) are not deleted twice.
    for (const PPtr<Material>& material : data.materials)
        DeleteObjectNow(material.Resolve());
    for (const PPtr<Material>& material : data.imposterMaterials)
        DeleteObjectNow(material.Resolve());
    // Resetting the entry drops the stale IDs, so destroying it a second time finds empty lists.
    data = TreePrototypeData();
}

void TreeDatabase::RefreshPrototypes()
{
    // The copies must go before the vector is cleared: dropping a PPtr does not delete the
    // material it refers to.
    for (TreePrototypeData& data : m_PrototypeData)
        DestroyPrototypeData(data);
    m_PrototypeData.clear();
    // One entry per prototype, even for those that fail to set up, so that a tree's index stays
    // usable in both lists.
    m_PrototypeData.resize(m_Prototypes.size());
    for (size_t i = 0; i < m_Prototypes.size(); ++i)
        SetUpPrototype(m_PrototypeData[i], m_Prototypes[i]);
    NotifyUsers(TerrainData::kFlushEverything);
}

void TreeDatabase::SetUpPrototype(TreePrototypeData& data, const TreePrototype& prototype)
{
    data.prefab = prototype.prefab;
    GameObject* prefab = prototype.prefab.Resolve();
    if (prefab == nullptr)
    {
        const char* name = m_Owner != nullptr ? m_Owner->GetName() : "";
        LogMessageFormatted(kLogModeError, m_Owner != nullptr ? m_Owner->GetInstanceID() : 0, __LINE__,
                            "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the %s asset in a scene "
                            "and make it reference only tree prefabs that exist.",
                            name);
        // The entry keeps its defaults: no mesh, empty material lists and sizes of 1. Code that
        // draws must test for that.
        return;
    }
    const std::string treeName = std::string("The tree ") + prefab->GetName();
    MeshFilter* filter = prefab->GetComponent<MeshFilter>();
    Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
    Renderer* renderer = prefab->GetComponent<Renderer>();
    if (mesh == nullptr || renderer == nullptr)
    {
        WarningStringObject((treeName + " couldn't be instanced because the prefab contains no valid mesh renderer").c_str(), prefab->GetInstanceID());
        return;
    }
    // Set before the materials are checked, so a prototype with a missing material has a mesh but
    // empty material lists. Testing the mesh alone does not show that an entry can be drawn.
    data.mesh = PPtr<Mesh>(mesh);
    const int count = renderer->GetMaterialCount();
    // All materials are resolved before any is copied, so a missing one leaves no half-filled
    // lists behind.
    std::vector<Material*> sources(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j)
    {
        sources[size_t(j)] = renderer->GetMaterial(j).Resolve();
        if (sources[size_t(j)] == nullptr)
        {
            WarningStringObject((treeName + " couldn't be instanced because one of the materials is missing").c_str(), prefab->GetInstanceID());
            return;
        }
    }
    data.inverseAlphaCutoff.resize(size_t(count));
    data.materials.resize(size_t(count));
    data.originalMaterialColors.resize(size_t(count));
    data.imposterMaterials.resize(size_t(count));
    // A material without a billboard shader only earns a warning; the prototype is still set up
    // and drawn.
    for (size_t j = 0; j < sources.size(); ++j)
        if (!SetMaterial(data, j, *sources[j]))
            WarningStringObject(
                (treeName + " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not work correctly.").c_str(),
                prefab->GetInstanceID());
    const AABB& bounds = mesh->GetBounds();
    const Vector3f& c = bounds.m_Center;
    const Vector3f& e = bounds.m_Extent;
    // The extent is half the box. With a centre at y = 4 and an extent of 5 the box spans -1 to 9:
    // the height is 10, but the visible height, measured from the pivot, is 9.
    data.treeHeight = 2.0f * e.y;
    data.treeVisibleHeight = c.y + e.y;
    // Based on the farthest side from the pivot in x or z, because the billboard turns about the
    // tree's foot and not about the box centre. Centre x = 1 with extent 2 gives sides at -1 and
    // 3; if z reaches no farther, the width is 1.9 * 3 = 5.7.
    data.treeWidth = 1.9f * std::max({std::fabs(c.x - e.x), std::fabs(c.x + e.x), std::fabs(c.z - e.z), std::fabs(c.z + e.z)});
    data.treeAspectRatio = data.treeWidth / data.treeHeight;
    data.bounds = bounds;
    data.bendFactor = prototype.bendFactor;
}

bool TreeDatabase::SetMaterial(TreePrototypeData& data, size_t index, Material& source)
{
    // Looked up each time: the name registry starts again with the shader system.
    const FastPropertyName colorName("_Color");
    const FastPropertyName cutoffName("_Cutoff");
    data.originalMaterialColors[index] = source.HasProperty(colorName) ? source.GetColor(colorName) : ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    // The factor that scales an alpha equal to the cut-off to exactly 0.5: a cut-off of 0.25 gives
    // 2, and 0.25 * 2 = 0.5. Without the property alpha stays unscaled.
    data.inverseAlphaCutoff[index] = source.HasProperty(cutoffName) ? 0.5f / source.GetFloat(cutoffName) : 1.0f;
    DeleteObjectNow(data.materials[index].Resolve());
    data.materials[index] = PPtr<Material>(Material::CreateFromMaterial(source, kMaterialCopyHideFlags));
    DeleteObjectNow(data.imposterMaterials[index].Resolve());
    Material* billboard = Material::CreateFromMaterial(source, kMaterialCopyHideFlags);
    // Stored before the shader is checked, so the twin is freed with the entry even when this
    // method returns false.
    data.imposterMaterials[index] = PPtr<Material>(billboard);
    Shader* shader = billboard != nullptr ? billboard->GetShader() : nullptr;
    Shader* billboardShader = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboardShader == nullptr)
        return false;
    billboard->SetShader(billboardShader);
    return true;
}

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    m_Prototypes = prototypes;
    // Runs against the new list: going from three prototypes to two removes the trees of index 2.
    // The remaining indices are not remapped, so reordering prototypes changes what existing trees
    // look like.
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::ValidateTrees()
{
    const int prototypeCount = int(m_Prototypes.size());
    std::set<int> invalid;
    // Compacts in place: the write position never passes the read position, and the surviving
    // trees keep their order.
    auto kept = m_Instances.begin();
    for (TreeInstance& tree : m_Instances)
    {
        // NaN becomes 0, as a negative value does.
        tree.position.x = tree.position.x > 0.0f ? std::min(tree.position.x, 1.0f) : 0.0f;
        tree.position.y = tree.position.y > 0.0f ? std::min(tree.position.y, 1.0f) : 0.0f;
        tree.position.z = tree.position.z > 0.0f ? std::min(tree.position.z, 1.0f) : 0.0f;
        if (tree.index < 0 || tree.index >= prototypeCount)
        {
            // A set, so that ten trees with the same bad index produce one message instead of ten.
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
    // The result is a fraction of the terrain's height, like position.y: 150 on a terrain scaled
    // to 600 gives 0.25. Without an owner there is no ground to sample and the given y stands; a
    // height scale of 0 yields 0 rather than a division by zero.
    if (m_Owner == nullptr)
        return position.y;
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const float height = heightmap.GetScale().y;
    return height != 0.0f ? heightmap.GetInterpolatedHeight(position.x, position.z) / height : 0.0f;
}

bool TreeDatabase::AddTree(const TreeInstance& tree)
{
    // Tested before the tree is added: ValidateTrees would otherwise remove it again while this
    // method still reported success.
    if (tree.index < 0 || tree.index >= int(m_Prototypes.size()))
    {
        ErrorStringMsg("Cannot add tree instance: invalid prototype index %d", tree.index);
        return false;
    }
    m_Instances.push_back(tree);
    // With an owner, the caller's y is replaced by the ground height.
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
    // Nothing changed, so the users are spared a needless rebuild.
    if (removed == 0)
        return 0;
    m_Instances.swap(kept);
    ValidateTrees();
    NotifyUsers(TerrainData::kTreeInstancesChanged);
    return removed;
}

void TreeDatabase::RecalculateTreePositions()
{
    // Needed after the heightmap changes, since each tree stores its height instead of sampling it
    // when drawn.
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
    // Sends no notice, unlike the other edits, so users still holding tree data are not told that
    // it is gone.
    for (TreePrototypeData& data : m_PrototypeData)
        DestroyPrototypeData(data);
    m_PrototypeData.clear();
    m_Prototypes.clear();
    m_Instances.clear();
}
