/*
 * Keeps one terrain's renderers per camera and carries data changes to them. OnTerrainChanged acts
 * on detail edits and full flushes at once; other flags collect in m_PendingChanges, with the
 * union of the edited samples, until ApplyPendingChanges. The cull in TerrainManager calls
 * GarbageCollectRenderers, ApplyPendingChanges and GetRenderersForCamera in that order, so a set
 * made in the last step needs no pending work. The constructor and destructor register with the
 * manager, while OnEnable and OnDisable decide whether the terrain takes part in the cull.
 */
#include "Terrain/TerrainInstance.h"

#include "Terrain/DetailRenderer.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainRenderer.h"
#include "Terrain/TreeRenderer.h"

#include "Camera/Camera.h"
#include "Foundation/Memory/Allocation.h"
#include "Camera/RenderManager.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>

namespace
{
// With no time manager the frame is 0, so sets made meanwhile do not age.
int CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

Camera* CurrentCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}
} // namespace

TerrainInstance::TerrainInstance(GameObject* gameObject) : m_GameObject(gameObject)
{
    if (TerrainManager* manager = GetTerrainManager())
        manager->RegisterInstance(*this);
}

// Unregistering also clears the neighbour links other instances hold to this one. While the
// manager itself is being destroyed GetTerrainManager returns null and this step falls away.
TerrainInstance::~TerrainInstance()
{
    FlushRenderers();
    if (TerrainManager* manager = GetTerrainManager())
        manager->UnregisterInstance(*this);
}

// An owner id of 0 means no owner was set, which is not an orphan. An id that is set but no longer
// resolves is one.
bool TerrainInstance::IsOrphan() const
{
    return m_Owner.GetInstanceID() != 0 && m_Owner.Resolve() == nullptr;
}

void TerrainInstance::OnEnable()
{
    if (TerrainData* data = m_TerrainData.Resolve())
        data->AddUser(m_GameObject);
    if (TerrainManager* manager = GetTerrainManager())
        manager->AddTerrainAndSetActive(*this);
}

// The instance stays registered, so its neighbours keep their links to it. With its renderers
// flushed, their lookup of its terrain renderer yields null.
void TerrainInstance::OnDisable()
{
    if (TerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(*this);
    if (TerrainData* data = m_TerrainData.Resolve())
        data->RemoveUser(m_GameObject);
    FlushRenderers();
}

void TerrainInstance::SetLightmapIndex(int index)
{
    m_LightmapIndex = index;
    // Sets made later get the index through the renderers' constructors; the existing ones must be
    // told here.
    for (TerrainCameraRenderers& set : m_Renderers)
    {
        set.terrain->SetLightmapIndex(index);
        set.details->SetLightmapIndex(index);
        set.trees->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetDetailObjectDensity(float value)
{
    // NaN becomes 0 like a negative value.
    const float clamped = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Compared after clamping: going from 1 to 1.5 is no change and keeps the built details.
    if (clamped != m_DetailObjectDensity)
        for (TerrainCameraRenderers& set : m_Renderers)
            set.details->ResetDetails();
    m_DetailObjectDensity = clamped;
}

// Links go one way: only this instance's side is set, and the other terrains need their own call.
// The pointers are not owned; Unlink clears them when a neighbour is destroyed.
void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

void TerrainInstance::Unlink(const TerrainInstance* instance)
{
    for (TerrainInstance** link : {&m_Left, &m_Top, &m_Right, &m_Bottom})
        if (*link == instance)
            *link = nullptr;
}

Vector3f TerrainInstance::GetPosition() const
{
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetComponent<Transform>() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f{0, 0, 0};
}

int TerrainInstance::GetLayer() const
{
    return m_GameObject != nullptr ? int(m_GameObject->GetLayer()) : 0;
}

// Copies of a set share its raw pointers and the struct has no destructor, so a set must be
// destroyed through here exactly once.
void TerrainInstance::DestroySet(TerrainCameraRenderers& set)
{
    ORBEL_DELETE(set.terrain, kMemTerrain);
    set.terrain = nullptr;
    ORBEL_DELETE(set.details, kMemTerrain);
    set.details = nullptr;
    ORBEL_DELETE(set.trees, kMemTerrain);
    set.trees = nullptr;
}

void TerrainInstance::FlushRenderers()
{
    for (TerrainCameraRenderers& set : m_Renderers)
        DestroySet(set);
    m_Renderers.clear();
}

// Compacts the vector in place: sets to keep move down to index kept, the others are destroyed,
// and resize cuts off the leftover tail without deleting anything twice.
void TerrainInstance::GarbageCollectRenderers()
{
    const unsigned frame = unsigned(CurrentFrame());
    size_t kept = 0;
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        TerrainCameraRenderers& set = m_Renderers[i];
        // A set last used in frame 20 survives frame 120 (difference 100) and goes in frame 121.
        // The difference is unsigned, so a frame count that fell below lastUsedFrame wraps to a
        // huge value and drops the set as well.
        if (frame - unsigned(set.lastUsedFrame) > kRendererSetFrames || set.camera.Resolve() == nullptr)
            DestroySet(set);
        else
            m_Renderers[kept++] = set;
    }
    m_Renderers.resize(kept);
}

void TerrainInstance::OnTerrainChanged(int flags)
{
    // Changed detail patches are dirty only while the change is told: dropped at once.
    if ((flags & TerrainData::kDetailsChanged) != 0)
        for (TerrainCameraRenderers& set : m_Renderers)
            set.details->ReloadDirtyDetails();
    if ((flags & TerrainData::kFlushEverything) != 0)
    {
        // Flags already pending stay, but they find no renderers to work on until a new set is
        // made.
        FlushRenderers();
        return;
    }
    // Must come before the flags are merged: AddPendingRegion reads m_PendingChanges to tell
    // whether an earlier height edit is already waiting.
    if ((flags & TerrainData::kHeightmapChanged) != 0)
        AddPendingRegion();
    m_PendingChanges |= flags;
}

void TerrainInstance::AddPendingRegion()
{
    const TerrainData* data = m_TerrainData.Resolve();
    // Without data the extent of the edit is unknown, so the whole grid is assumed. Once set, this
    // holds until the changes are applied, and later regions need no merging.
    if (data == nullptr || m_PendingWholeGrid)
    {
        m_PendingWholeGrid = true;
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    const HeightmapRegion& region = heightmap.GetChangedRegion();
    if (heightmap.IsWholeGrid(region))
    {
        m_PendingWholeGrid = true;
        return;
    }
    // The first edit since the last apply overwrites the region, whose old values are stale and
    // must not enter the union.
    if ((m_PendingChanges & TerrainData::kHeightmapChanged) == 0)
    {
        m_PendingRegion[0] = region.x0;
        m_PendingRegion[1] = region.z0;
        m_PendingRegion[2] = region.x1;
        m_PendingRegion[3] = region.z1;
        return;
    }
    // Samples (10, 10) to (20, 20) joined with (40, 5) to (50, 15) give (10, 5) to (50, 20). The
    // box may cover samples that no edit touched; they are merely rebuilt too.
    m_PendingRegion[0] = std::min(m_PendingRegion[0], region.x0);
    m_PendingRegion[1] = std::min(m_PendingRegion[1], region.z0);
    m_PendingRegion[2] = std::max(m_PendingRegion[2], region.x1);
    m_PendingRegion[3] = std::max(m_PendingRegion[3], region.z1);
}

void TerrainInstance::ApplyPendingChanges()
{
    if ((m_PendingChanges & TerrainData::kHeightmapChangedDelayedLOD) != 0)
        for (TerrainCameraRenderers& set : m_Renderers)
            set.terrain->RecomputeErrors();
    // A height edit reloads the trees as well, not only a change of the trees themselves.
    if ((m_PendingChanges & (TerrainData::kHeightmapChanged | TerrainData::kTreeInstancesChanged)) != 0)
        for (TerrainCameraRenderers& set : m_Renderers)
            set.trees->ReloadTrees();
    if ((m_PendingChanges & TerrainData::kHeightmapChanged) != 0)
    {
        // An edit of a block rebuilds only the patches on it; a change of the whole grid (its
        // size or resolution among them) builds the renderer again.
        const HeightmapRegion region{m_PendingRegion[0], m_PendingRegion[1], m_PendingRegion[2], m_PendingRegion[3]};
        for (TerrainCameraRenderers& set : m_Renderers)
        {
            set.details->ResetDetails();
            if (m_PendingWholeGrid)
                set.terrain->Reload();
            else
                set.terrain->ReloadRegion(region);
        }
    }
    // Cleared only after all sets have been served. The region can stay as it is, because the next
    // height edit overwrites it.
    m_PendingChanges = 0;
    m_PendingWholeGrid = false;
}

// The returned pointer leads into m_Renderers: a later call that adds, drops or flushes sets can
// invalidate it, so callers fetch it again instead of keeping it.
TerrainCameraRenderers* TerrainInstance::GetRenderersForCamera()
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr || m_GameObject == nullptr || ((camera->GetCullingMask() >> GetLayer()) & 1u) == 0)
        return nullptr;
    for (TerrainCameraRenderers& set : m_Renderers)
        if (set.camera.GetInstanceID() == camera->GetInstanceID())
        {
            if (set.terrain->GetTerrainData() != nullptr)
            {
                set.lastUsedFrame = CurrentFrame();
                return &set;
            }
            // The data these renderers were made for is gone.
            FlushRenderers();
            break;
        }
    if (m_TerrainData.Resolve() == nullptr)
        return nullptr;
    TerrainCameraRenderers set;
    set.camera = PPtr<Camera>(camera);
    // The position is handed over once, at construction. A terrain that moves needs its sets
    // flushed, which the cull does.
    set.terrain = ORBEL_NEW(TerrainRenderer, kMemTerrain)(m_TerrainData, GetPosition(), m_LightmapIndex);
    set.details = ORBEL_NEW(DetailRenderer, kMemTerrain)(m_TerrainData, GetPosition(), m_LightmapIndex);
    set.trees = ORBEL_NEW(TreeRenderer, kMemTerrain)(m_TerrainData.Resolve()->GetTreeDatabase(), GetPosition(), m_LightmapIndex);
    set.lastUsedFrame = CurrentFrame();
    m_Renderers.push_back(set);
    return &m_Renderers.back();
}

// Unlike GetRenderersForCamera, this neither makes a set nor renews lastUsedFrame, so being asked
// for as a neighbour does not keep a set alive.
TerrainRenderer* TerrainInstance::GetTerrainRendererForCamera()
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr || m_GameObject == nullptr || ((camera->GetCullingMask() >> GetLayer()) & 1u) == 0)
        return nullptr;
    for (TerrainCameraRenderers& set : m_Renderers)
        if (set.camera.GetInstanceID() == camera->GetInstanceID())
            return set.terrain;
    return nullptr;
}

// The result is the height above the terrain's own position: position.y is not added, in contrast
// to TerrainManager::GetInterpolatedHeight. An axis of zero size samples at 0 instead of dividing
// by it.
float TerrainInstance::SampleHeight(const Vector3f& worldPosition) const
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return 0.0f;
    const Heightmap& heightmap = data->GetHeightmap();
    const Vector3f position = GetPosition();
    const Vector3f size = heightmap.GetSize();
    const float u = size.x != 0.0f ? (worldPosition.x - position.x) / size.x : 0.0f;
    const float v = size.z != 0.0f ? (worldPosition.z - position.z) / size.z : 0.0f;
    return heightmap.GetInterpolatedHeight(u, v);
}

// Does the postponed part of height edits at once, without going through the pending flags. If no
// patch was invalid, trees and renderers stay untouched.
void TerrainInstance::ApplyDelayedHeightmapModification()
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    std::vector<int> computed;
    data->GetHeightmap().RecomputeInvalidPatches(computed);
    if (computed.empty())
        return;
    data->GetTreeDatabase().RecalculateTreePositions();
    for (TerrainCameraRenderers& set : m_Renderers)
    {
        set.terrain->RecomputeErrors();
        set.terrain->RecomputeBounds();
        set.details->ResetDetails();
    }
}

void TerrainInstance::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    TreeDatabase& trees = data->GetTreeDatabase();
    // Read before AddTree, after which the list is no longer empty. The first tree replaces each
    // set's tree renderer; later ones are injected into the existing renderer.
    const bool hadTrees = !trees.GetInstances().empty();
    if (!trees.AddTree(tree))
        return;
    for (TerrainCameraRenderers& set : m_Renderers)
        if (hadTrees)
            set.trees->InjectTree();
        else
        {
            ORBEL_DELETE(set.trees, kMemTerrain);
            set.trees = ORBEL_NEW(TreeRenderer, kMemTerrain)(trees, GetPosition(), m_LightmapIndex);
        }
}

void TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    if (TerrainData* data = m_TerrainData.Resolve())
        data->GetTreeDatabase().RemoveTrees(position, radius, prototypeIndex);
}
