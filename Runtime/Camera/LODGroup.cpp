/*
 * Chooses which levels of detail of an object are drawn, by its size on screen. An active LODGroup
 * registers with the manager, which turns its screen heights into switch distances in a record,
 * and then marks the scene nodes of its renderers with the record's index and a bit per level.
 * ComputeLODs walks the records once per camera and writes a level mask and a fade for each.
 * Records stay tightly packed, so removing one can give another group a new index, which that
 * group passes on to its nodes. A group's index is -1 while unregistered, 0 while registered
 * without a record, and positive with one.
 */
#include "Camera/LODGroup.h"

#include "Camera/RendererScene.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/Renderer.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
LODGroupManager* gLODGroupManager = nullptr;
const int kTransformScaleChanged = 8;

// Level 0 is bit 1, level 3 is bit 8. Shifting a 32-bit value by 32 or more is undefined in C++,
// so such levels get no bit.
uint32_t LODBit(int index)
{
    return index < 32 ? 1u << index : 0u;
}

// Null when there is no renderer scene or the renderer holds no valid handle in it, so callers
// must test the result.
SceneNode* NodeOf(Renderer& renderer)
{
    RendererScene* scene = GetRendererScenePtr();
    if (scene == nullptr || renderer.GetSceneHandle() < 0 || renderer.GetSceneHandle() >= scene->GetNodeCount())
        return nullptr;
    return &scene->GetNode(renderer.GetSceneHandle());
}
} // namespace

template<class TransferFunction>
void LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
}

template<class TransferFunction>
void LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(renderers, "renderers");
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(LODGroup, &LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass)

void LODGroup::InitializeClass()
{
    RegisterMessageMethod<&LODGroup::TransformChanged>(kOnTransformChanged);
    // The manager is made once; a repeated call installs the existing one again.
    if (gLODGroupManager == nullptr)
        gLODGroupManager = ORBEL_NEW(LODGroupManager, kMemRenderer)();
    SetLODGroupManager(gLODGroupManager);
}

void LODGroup::CleanupClass()
{
    // The shared pointer is withdrawn before the manager is deleted, and only if it still refers
    // to this one.
    if (GetLODGroupManager() == gLODGroupManager)
        SetLODGroupManager(nullptr);
    ORBEL_DELETE(gLODGroupManager, kMemRenderer);
    gLODGroupManager = nullptr;
}

// The record index and the list of registered renderers are not transferred; registration rebuilds
// them.
template<class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint", 0x200000);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalReferencePoint{0, 0, 0}, m_Size(1.0f), m_ScreenRelativeTransitionHeight(0.0f)
{
}

LODGroup::~LODGroup()
{
    UnregisterFromManager();
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = {0, 0, 0};
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::ResetForOwner()
{
    Super::ResetForOwner();
    // The levels are appended without renderers, on top of whatever the list holds; Reset leaves
    // it empty.
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > size_t(kMaximumLODLevels))
        m_LODs.resize(size_t(kMaximumLODLevels));
    // Heights are screen fractions: a file's NaN counts as 0 (the level shows at any distance),
    // others are clamped to [0, 1] as the script setter clamps them.
    for (LOD& lod : m_LODs)
        lod.screenRelativeHeight = std::isnan(lod.screenRelativeHeight) ? 0.0f : std::clamp(lod.screenRelativeHeight, 0.0f, 1.0f);
}

void LODGroup::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // The loaded values may differ from those registered before, so the old registration is
    // dropped first. Without one this does nothing.
    UnregisterFromManager();
    if (IsActiveInHierarchy())
        RegisterWithManager();
}

void LODGroup::Deactivate(int mode)
{
    Super::Deactivate(mode);
    UnregisterFromManager();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    UpdateRegistration();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    UpdateRegistration();
}

void LODGroup::SetLODs(const std::vector<LOD>& lods)
{
    m_LODs = lods;
    UpdateRegistration();
}

void LODGroup::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // A disabled group that is active registers again too, but with index 0: it still claims its
    // renderers and has no record.
    UnregisterFromManager();
    if (IsActiveInHierarchy())
        RegisterWithManager();
}

float LODGroup::GetWorldSpaceScale()
{
    Transform* transform = GetComponent<Transform>();
    if (transform == nullptr)
        return 1.0f;
    // Absolute values make a mirrored axis count by its length: a scale of (1, -3, 2) gives 3.
    Vector3f scale = Abs(transform->GetWorldScaleLossy());
    return std::max(scale.x, std::max(scale.y, scale.z));
}

Vector3f LODGroup::GetWorldReferencePoint()
{
    Transform* transform = GetComponent<Transform>();
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

// AddLODGroup sets the group's index, so it has to come before RegisterRenderers, which writes
// that index into the scene nodes.
void LODGroup::RegisterWithManager()
{
    if (m_Enabled && gLODGroupManager != nullptr)
        gLODGroupManager->AddLODGroup(*this, GetWorldReferencePoint(), m_Size * GetWorldSpaceScale());
    else
        m_LODGroupIndex = 0;
    RegisterRenderers();
}

void LODGroup::RegisterRenderers()
{
    // Files can hold more levels than a record has distances for.
    const int count = std::min(int(m_LODs.size()), int(kMaximumLODLevels));
    for (int i = 0; i < count; ++i)
    {
        const uint32_t bit = LODBit(i);
        for (const LODRenderer& entry : m_LODs[size_t(i)].renderers)
        {
            Renderer* renderer = entry.renderer.Resolve();
            if (renderer == nullptr)
                continue;
            // The first group to list a renderer owns it; another group only gets a warning and
            // leaves the node alone. A renderer found again in this group is listed in several
            // levels and collects their bits: levels 0 and 1 give the mask 1 | 2 = 3.
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                if (SceneNode* node = NodeOf(*renderer))
                {
                    node->lodIndexIntoLODGroup = m_LODGroupIndex;
                    node->lodMask = bit;
                }
                // Added once per renderer, even if its scene node does not exist, so that
                // unregistering clears its group pointer.
                m_RegisteredRenderers.push_back(renderer);
            }
            else if (owner != this)
            {
                char message[512];
                std::snprintf(message, sizeof(message), "Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                              renderer->GetName(), GetName(), owner->GetName());
                WarningStringObject(message, renderer->GetInstanceID());
            }
            else if (SceneNode* node = NodeOf(*renderer))
                node->lodMask |= bit;
        }
    }
}

void LODGroup::UnregisterFromManager()
{
    if (m_LODGroupIndex == -1)
        return;
    for (Renderer* renderer : m_RegisteredRenderers)
    {
        renderer->SetLODGroup(nullptr);
        if (SceneNode* node = NodeOf(*renderer))
        {
            node->lodIndexIntoLODGroup = 0;
            node->lodMask = 0;
        }
    }
    // Emptied before the record is removed, because RemoveLODGroup sets the index to -1 and
    // SetLODGroupIndex would otherwise write that into the nodes just reset to 0.
    m_RegisteredRenderers.clear();
    if (m_LODGroupIndex != 0 && gLODGroupManager != nullptr)
        gLODGroupManager->RemoveLODGroup(*this);
    // RemoveLODGroup needs the old index, so it is cleared last; this also covers groups with
    // index 0, which have no record to remove.
    m_LODGroupIndex = -1;
}

// Takes the group out and adds it again, so a changed list of levels reaches both the record and
// the nodes. The record is a new one, with no forced level and possibly another index.
void LODGroup::UpdateRegistration()
{
    if (m_LODGroupIndex == -1)
        return;
    UnregisterFromManager();
    RegisterWithManager();
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    // Matters when the manager moves the record of a registered group. During AddLODGroup the list
    // is still empty and the nodes are written by RegisterRenderers.
    for (Renderer* renderer : m_RegisteredRenderers)
        if (SceneNode* node = NodeOf(*renderer))
            node->lodIndexIntoLODGroup = index;
}

// Works from the level lists by instance ID, so it needs neither a resolved renderer nor a scene
// node. A renderer in levels 0 and 2 gets mask 5, an unlisted one 0; an unregistered group reports
// index 0.
void LODGroup::GetLODGroupIndexAndMask(int rendererInstanceID, int& outIndex, uint32_t& outMask) const
{
    outIndex = m_LODGroupIndex < 0 ? 0 : m_LODGroupIndex;
    outMask = 0;
    const int count = std::min(int(m_LODs.size()), int(kMaximumLODLevels));
    for (int i = 0; i < count; ++i)
        for (const LODRenderer& entry : m_LODs[size_t(i)].renderers)
            if (entry.renderer.GetInstanceID() == rendererInstanceID)
                outMask |= LODBit(i);
}

// Only forgets the pointer, so that later index changes and unregistering no longer touch the
// renderer; its node and group pointer stay as they are. The last entry fills the gap, as order
// has no meaning here.
void LODGroup::RemoveRenderer(Renderer& renderer)
{
    auto it = std::find(m_RegisteredRenderers.begin(), m_RegisteredRenderers.end(), &renderer);
    if (it == m_RegisteredRenderers.end())
        return;
    *it = m_RegisteredRenderers.back();
    m_RegisteredRenderers.pop_back();
}

void LODGroup::ForceLOD(int index)
{
    if (index >= GetLODCount() || m_LODGroupIndex == -1)
    {
        WarningStringObject("SetLODs: Attempting to force a LOD outside the number available LODs", GetInstanceID());
        return;
    }
    if (m_LODGroupIndex == 0 || gLODGroupManager == nullptr)
        return;
    // Level 2 becomes mask 4. A negative index gives mask 0, which returns the group to selection
    // by distance.
    gLODGroupManager->ForceLOD(m_LODGroupIndex, index < 0 ? 0 : int(LODBit(index)));
}

void LODGroup::TransformChanged(int changeMask)
{
    if (m_LODGroupIndex <= 0 || gLODGroupManager == nullptr)
        return;
    // Switch distances depend on the world scale, so a scale change recomputes the whole record.
    // Other changes only move the reference point.
    if (changeMask & kTransformScaleChanged)
        gLODGroupManager->UpdateLODGroupParameters(m_LODGroupIndex, *this, GetWorldReferencePoint(), m_Size * GetWorldSpaceScale());
    else
        gLODGroupManager->UpdateLODGroupReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}

void LODGroup::RecalculateBounds()
{
    Transform* transform = GetComponent<Transform>();
    if (transform == nullptr)
        return;
    const Matrix4x4f worldToLocal = transform->GetWorldToLocalMatrix();
    AABBMinMax bounds = AABBMinMax::Empty();
    for (const LOD& lod : m_LODs)
        for (const LODRenderer& entry : lod.renderers)
        {
            Renderer* renderer = entry.renderer.Resolve();
            if (renderer == nullptr || renderer->GetGameObjectPtr() == nullptr)
                continue;
            Transform* placement = renderer->GetEffectiveTransform();
            if (placement == nullptr)
                continue;
            // Maps the renderer's local space to world space and from there into the group's
            // space.
            Matrix4x4f toGroup = worldToLocal;
            toGroup.MultiplyInPlace(placement->GetLocalToWorldMatrix());
            // The renderer's bounds are brought up to date first: a mesh or transform changed
            // since they were last needed leaves them stale until then.
            renderer->GetWorldAABB();
            AABB local;
            TransformAABBByCorners(renderer->GetLocalAABB(), toGroup, local);
            MergeAABBMinMax(bounds, bounds, {local.GetMin(), local.GetMax()});
        }
    float size = 1.0f;
    if (bounds.IsEmpty())
        m_LocalReferencePoint = {0, 0, 0};
    else
    {
        AABB box = bounds.ToAABB();
        m_LocalReferencePoint = box.m_Center;
        Vector3f extent = bounds.m_Max - bounds.m_Min;
        // The longest side counts: a box from (-1, -1, -1) to (1, 3, 1) gives size 4 and the
        // reference point (0, 1, 0). With no usable renderer the size is 1 at the origin.
        size = std::max(extent.x, std::max(extent.y, extent.z));
    }
    // The bounds are measured in the group's space, where its own scale is already removed;
    // registration multiplies the size by the world scale again, so it is kept as measured.
    SetSize(size);
}

LODGroupManager::LODGroupManager()
{
    // Keeps index 0 occupied, so real groups start at 1 and nodes without a group can point at 0.
    m_Records.push_back(LODGroupData{});
}

void LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = int(m_Records.size());
    m_Records.push_back(LODGroupData{});
    group.SetLODGroupIndex(index);
    UpdateLODGroupParameters(index, group, worldReferencePoint, worldSize);
    m_Records[size_t(index)].forceLODLevelMask = 0;
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetLODGroupIndex();
    if (index <= 0 || index >= int(m_Records.size()))
        return;
    const int last = int(m_Records.size()) - 1;
    // The last record fills the gap and its group is told the new index. With records 0 to 3,
    // removing 1 moves record 3 to 1. Any index kept elsewhere is stale after this.
    if (index != last)
    {
        m_Records[size_t(index)] = m_Records[size_t(last)];
        m_Records[size_t(index)].lodGroup->SetLODGroupIndex(index);
    }
    m_Records.pop_back();
    group.SetLODGroupIndex(-1);
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    LODGroupData& record = m_Records[size_t(index)];
    record.worldReferencePoint = worldReferencePoint;
    record.lodGroup = &group;
    record.lodCount = std::min(group.GetLODCount(), int(kMaximumLODLevels));
    float largest = 0.0f;
    for (int i = 0; i < kMaximumLODLevels; ++i)
    {
        float distance = 0.0f;
        if (i < record.lodCount)
        {
            float height = group.GetLOD(i).screenRelativeHeight;
            // The distance at which the group shrinks to this height, before the field of view is
            // applied: size 2 at height 0.5 gives 4. Height 0 gives infinity, so that level has no
            // far limit.
            distance = height > 0.0f ? worldSize / height : std::numeric_limits<float>::infinity();
            largest = std::max(largest, distance);
        }
        record.distances[i] = distance;
    }
    // Kept squared so that ComputeLODs can reject a distant group without a square root.
    record.maxDistanceSqr = largest * largest;
    const float t = group.GetScreenRelativeTransitionHeight();
    record.fadeDistance = 0.0f;
    if (t > 0.00001f && record.lodCount > 0)
    {
        float h0 = group.GetLOD(0).screenRelativeHeight;
        // The band's width comes from level 0 and serves all levels. Size 1, first height 0.6 and
        // transition 0.1 give 1 / 0.5 - 1 / 0.6, about 0.33.
        record.fadeDistance = worldSize / (h0 - t) - worldSize / h0;
    }
}

void LODGroupManager::UpdateLODGroupReferencePoint(int index, const Vector3f& worldReferencePoint)
{
    m_Records[size_t(index)].worldReferencePoint = worldReferencePoint;
}

void LODGroupManager::ForceLOD(int index, int mask)
{
    if (index > 0 && index < int(m_Records.size()))
        m_Records[size_t(index)].forceLODLevelMask = mask;
}

void LODGroupManager::ComputeLODs(const LODParameters& camera, uint8_t* outMasks, float* outFades) const
{
    // Dividing by 360 rather than 180 converts half the angle to radians. A field of view of 90
    // degrees gives a factor of 2; a bias of 2 halves it, so each level lasts twice as far.
    float factor = camera.isOrthographic ? 2.0f * camera.orthoSize : 2.0f * std::tan(camera.fieldOfView * kPI / 360.0f);
    factor /= m_LODBias;
    outMasks[0] = 0;
    outFades[0] = 0.0f;
    const int start = std::max(m_MaximumLODLevel, 0);
    for (size_t r = 1; r < m_Records.size(); ++r)
    {
        const LODGroupData& record = m_Records[r];
        outMasks[r] = 0;
        outFades[r] = 0.0f;
        // A forced mask overrides distance and the maximum level, and is drawn without fading.
        if (record.forceLODLevelMask != 0)
        {
            outMasks[r] = uint8_t(record.forceLODLevelMask);
            outFades[r] = 1.0f;
            continue;
        }
        // The first level from the start whose switch distance exceeds the camera's measure:
        // the screen factor for orthographic cameras, else the scaled distance (compared
        // squared, its root taken only for the chosen level). Inside the fade band the next
        // coarser level is drawn as well.
        const float q = camera.isOrthographic ? 0.0f : factor * factor * SqrMagnitude(camera.cameraPosition - record.worldReferencePoint);
        // Beyond the last switch distance the mask stays 0, so no level is chosen.
        if (!camera.isOrthographic && q > record.maxDistanceSqr)
            continue;
        uint32_t bit = LODBit(start);
        // Starting at the maximum level skips the more detailed ones. If the group has no level
        // that far down, the loop does not run and the mask stays 0.
        for (int i = start; i < record.lodCount; ++i, bit <<= 1)
            if (camera.isOrthographic ? factor < record.distances[i] : q < record.distances[i] * record.distances[i])
            {
                const float rest = record.distances[i] - (camera.isOrthographic ? factor : std::sqrt(q));
                if (record.fadeDistance != 0.0f && rest < record.fadeDistance)
                {
                    // With size 1, heights 0.6, 0.3 and 0.1, transition 0.1 and factor 2, a camera
                    // 1.6 away measures 3.2. Level 1 ends at 3.33, so 0.13 remains of a 0.33 band:
                    // the mask is 2 | 4 = 6 and the fade about 0.4. The fade falls towards 0 as
                    // the switch nears.
                    outMasks[r] = uint8_t(bit | (bit << 1));
                    outFades[r] = rest / record.fadeDistance;
                }
                else
                {
                    outMasks[r] = uint8_t(bit);
                    outFades[r] = 1.0f;
                }
                break;
            }
    }
}

// Valid only between InitializeClass and CleanupClass; the pointer version below returns null
// outside that time.
LODGroupManager& GetLODGroupManagerInstance()
{
    return *gLODGroupManager;
}

LODGroupManager* GetLODGroupManagerInstancePtr()
{
    return gLODGroupManager;
}
