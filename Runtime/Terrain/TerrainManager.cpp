/*
 * Draws the enabled terrains for the render manager's current camera and answers height queries.
 * m_Instances holds the instances that registered at construction, m_Terrains those that take part
 * in the cull, and m_TempCulledTerrains those that passed the layer mask in the latest one.
 * CullAllTerrains takes the terrains through preparing, linking, stitching and submitting in
 * separate passes, then renders details and trees. The manager lives in the terrain interface
 * slot, and emptying that slot before deletion keeps dying instances from calling back into it.
 */
#include "Terrain/TerrainManager.h"

#include "Terrain/DetailRenderer.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainRenderer.h"
#include "Terrain/TreeRenderer.h"

#include "Camera/Camera.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"

#include "Foundation/Memory/Allocation.h"
#include "Shaders/Material.h"

#include <algorithm>
#include <limits>

void* TerrainManager::GetHeightField(Heightmap& heightmap)
{
    return heightmap.GetHeightField();
}

int TerrainManager::GetMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

// The result is a world height, and height is left unwritten when false is returned. For a terrain
// at x = 100 with size 200, a point at x = 150 gives u = 0.25; a point at x = 310 gives 1.05 and
// is refused.
bool TerrainManager::GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point, float& height)
{
    if (terrainData == nullptr || !terrainData->Is<TerrainData>())
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (point.x - terrainPosition.x) / size.x;
    const float v = (point.z - terrainPosition.z) / size.z;
    // Also false for NaN and for a terrain of no extent.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

// Each pass covers all culled terrains before the next begins, because linking needs the
// neighbours' renderers, which the first pass makes.
void TerrainManager::CullAllTerrains(int cullingMask)
{
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Must run before the walk over m_Terrains: deleting an instance erases it from that vector
    // and would upset the loop.
    DestroyOrphans();
    m_TempCulledTerrains.clear();
    for (TerrainInstance* terrain : m_Terrains)
    {
        // A mask of 256 lets only layer 8 through, as 256 >> 8 is 1. GetRenderersForCamera tests
        // the camera's own mask as well, so a terrain that passes here can still get no set.
        if (terrain->GetGameObject() == nullptr || ((unsigned(cullingMask) >> terrain->GetLayer()) & 1u) == 0)
            continue;
        m_TempCulledTerrains.push_back(terrain);
        const Vector3f position = terrain->GetPosition();
        if (!(position == terrain->GetLastPosition()))
        {
            // The renderers keep the position they were made with.
            terrain->SetLastPosition(position);
            terrain->FlushRenderers();
        }
        // Old sets go first, so pending changes are not applied to renderers about to be deleted.
        terrain->GarbageCollectRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* set = terrain->GetRenderersForCamera();
        if (set == nullptr)
            continue;
        // The basemap is brought up to date before the renderer is prepared for drawing.
        if (TerrainData* data = terrain->GetTerrainData().Resolve())
            data->GetSplatDatabase().RecalculateBasemapIfDirty();
        if ((terrain->GetEditorRenderFlags() & TerrainInstance::kRenderHeightmap) != 0)
        {
            // The heightmap alone (as painting tools show it) draws every patch with its passes.
            const float basemapDistance =
                terrain->GetEditorRenderFlags() == TerrainInstance::kRenderHeightmap ? std::numeric_limits<float>::max() : terrain->GetBasemapDistance();
            set->terrain->Prepare(*camera, terrain->GetHeightmapMaximumLOD(), terrain->GetHeightmapPixelError(), basemapDistance);
        }
    }
    // Null for a terrain whose heightmap is switched off or that got no set for this camera, so
    // the passes below skip it.
    auto drawsHeightmap = [](TerrainInstance* terrain) -> TerrainRenderer* {
        if ((terrain->GetEditorRenderFlags() & TerrainInstance::kRenderHeightmap) == 0)
            return nullptr;
        return terrain->GetTerrainRendererForCamera();
    };
    // A missing neighbour, or one without a renderer for this camera, gives null for that edge.
    auto rendererOf = [](TerrainInstance* neighbor) { return neighbor != nullptr ? neighbor->GetTerrainRendererForCamera() : nullptr; };
    for (TerrainInstance* terrain : m_TempCulledTerrains)
        if (TerrainRenderer* renderer = drawsHeightmap(terrain))
            renderer->SetNeighbors(rendererOf(terrain->GetTopNeighbor()), rendererOf(terrain->GetRightNeighbor()),
                                   rendererOf(terrain->GetBottomNeighbor()), rendererOf(terrain->GetLeftNeighbor()));
    for (TerrainInstance* terrain : m_TempCulledTerrains)
        if (TerrainRenderer* renderer = drawsHeightmap(terrain))
            renderer->Stitch();
    for (TerrainInstance* terrain : m_TempCulledTerrains)
        if (TerrainRenderer* renderer = drawsHeightmap(terrain))
            renderer->Submit(camera, terrain->GetLayer(), terrain->GetCastShadows(), terrain->GetMaterialTemplate().Resolve());
    // Details and trees, per terrain.
    for (TerrainInstance* terrain : m_TempCulledTerrains)
    {
        if (!terrain->GetDrawTreesAndFoliage())
            continue;
        // Fetched anew instead of kept from the first pass, since the pointer leads into a vector
        // owned by the instance.
        TerrainCameraRenderers* set = terrain->GetRenderersForCamera();
        if (set == nullptr)
            continue;
        const int flags = terrain->GetEditorRenderFlags();
        // A distance of 0.001 or less turns details off; trees have the same limit on their own
        // distance.
        if ((flags & TerrainInstance::kRenderDetails) != 0 && terrain->GetDetailObjectDistance() > 0.001f)
            set->details->Render(*camera, terrain->GetDetailObjectDistance(), terrain->GetLayer(), terrain->GetDetailObjectDensity(),
                                 terrain->GetCollectDetailPatches());
        if ((flags & TerrainInstance::kRenderTrees) != 0 && terrain->GetTreeDistance() > 0.001f)
            set->trees->Render(*camera, GetLightsOfType(kLightTypeDirectional, terrain->GetLayer()), terrain->GetTreeBillboardDistance(),
                               terrain->GetTreeDistance(), terrain->GetTreeCrossFadeLength(), terrain->GetTreeMaximumFullLODCount(),
                               terrain->GetLayer());
    }
}

// Uses the conditions under which the cull draws trees, but on m_Terrains and without applying
// pending changes. GetRenderersForCamera may make a set here, and without a current camera nothing
// is added.
void TerrainManager::CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds)
{
    for (TerrainInstance* terrain : m_Terrains)
        if ((terrain->GetEditorRenderFlags() & TerrainInstance::kRenderTrees) != 0 && terrain->GetDrawTreesAndFoliage() &&
            terrain->GetTreeDistance() > 0.001f)
            if (TerrainCameraRenderers* set = terrain->GetRenderersForCamera())
                set->trees->CollectTreeRenderers(nodes, bounds);
}

void TerrainManager::UnloadTerrainsFromGfxDevice()
{
    for (TerrainInstance* terrain : m_Terrains)
    {
        // The copy is shallow: its entries point to the same renderers, so Unload reaches the live
        // ones.
        const std::vector<TerrainCameraRenderers> sets = terrain->GetRendererSets();
        for (const TerrainCameraRenderers& set : sets)
            set.terrain->Unload();
    }
}

void TerrainManager::ReloadTerrainsToGfxDevice()
{
    // Buffers come back when the patches are next drawn.
}

void TerrainManager::SetLightmapIndexOnAllTerrains(int lightmapIndex)
{
    for (TerrainInstance* terrain : m_Terrains)
        terrain->SetLightmapIndex(lightmapIndex);
}

// Adding a terrain twice leaves one entry, but each call makes it the active one.
void TerrainManager::AddTerrainAndSetActive(TerrainInstance& terrain)
{
    if (std::find(m_Terrains.begin(), m_Terrains.end(), &terrain) == m_Terrains.end())
        m_Terrains.push_back(&terrain);
    m_ActiveTerrain = &terrain;
}

// When the active terrain goes, no other takes its place: the active one is null until the next
// add. The culled list is cleaned too, because it keeps its pointers after a cull ends.
void TerrainManager::RemoveTerrain(TerrainInstance& terrain)
{
    m_Terrains.erase(std::remove(m_Terrains.begin(), m_Terrains.end(), &terrain), m_Terrains.end());
    m_TempCulledTerrains.erase(std::remove(m_TempCulledTerrains.begin(), m_TempCulledTerrains.end(), &terrain), m_TempCulledTerrains.end());
    if (m_ActiveTerrain == &terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::RegisterInstance(TerrainInstance& instance)
{
    m_Instances.push_back(&instance);
}

// The instance leaves m_Instances before the unlinking, so the loop touches only the others.
// Afterwards no registered instance links to it.
void TerrainManager::UnregisterInstance(TerrainInstance& instance)
{
    RemoveTerrain(instance);
    m_Instances.erase(std::remove(m_Instances.begin(), m_Instances.end(), &instance), m_Instances.end());
    for (TerrainInstance* other : m_Instances)
        other->Unlink(&instance);
}

// Compares addresses without following the pointer, so it can be asked about an instance that was
// already deleted.
bool TerrainManager::IsLiveInstance(const TerrainInstance* instance) const
{
    return instance != nullptr && std::find(m_Instances.begin(), m_Instances.end(), instance) != m_Instances.end();
}

void TerrainManager::DestroyOrphans()
{
    // Walks a copy, because each deletion runs UnregisterInstance, which erases from m_Instances.
    const std::vector<TerrainInstance*> instances = m_Instances;
    for (TerrainInstance* instance : instances)
        if (instance->IsOrphan())
        {
            // The instance holds a raw pointer to the game object, which may be gone along with
            // the component, so it is dropped before the teardown.
            instance->DetachGameObject();
            ORBEL_DELETE(instance, kMemTerrain);
        }
}

TerrainManager::~TerrainManager()
{
    // Instances of script components still alive at shutdown: theirs is the only reference.
    // The slot is already empty, so the instances do not unregister themselves.
    const std::vector<TerrainInstance*> instances = m_Instances;
    m_Instances.clear();
    // Instances without an owner are not deleted here; they belong to whoever made them.
    for (TerrainInstance* instance : instances)
        if (instance->GetOwner().GetInstanceID() != 0)
        {
            instance->DetachGameObject();
            ORBEL_DELETE(instance, kMemTerrain);
        }
}

// The cast is unchecked and relies on the slot holding nothing but a TerrainManager. It gives null
// before creation and after destruction, so callers have to test the result.
TerrainManager* GetTerrainManager()
{
    return static_cast<TerrainManager*>(GetTerrainInterface());
}

// The slot holds the manager until DestroyTerrainManager deletes it.
void CreateTerrainManager()
{
    SetTerrainInterface(ORBEL_NEW(TerrainManager, kMemTerrain)());
}

void DestroyTerrainManager()
{
    ITerrainManager* manager = GetTerrainInterface();
    // Has to precede the deletion: ~TerrainManager deletes instances, and their destructors look
    // the manager up through this slot.
    SetTerrainInterface(nullptr);
    ORBEL_DELETE(static_cast<TerrainManager*>(manager), kMemTerrain);
}
