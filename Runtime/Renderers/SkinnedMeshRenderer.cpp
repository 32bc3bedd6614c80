/*
 * Deforms meshes by bones and blend shapes and draws the result. Visible, enabled, active
 * renderers sit in one global list; the skinning step walks it, has each renderer fill a record
 * (matrices, weights, source vertices), then submits the records as one device batch, on the GPU
 * or the CPU. Renderers with cloth go through a separate pass into a CPU buffer. A renderer that
 * the step has not prepared is skinned on demand when drawn. Bone matrices come from the bone
 * transforms or, when there are none, from the animator, which is bound on first need and dropped
 * whenever mesh, bones or animator change.
 */
#include "Renderers/SkinnedMeshRenderer.h"

#include "Renderers/RendererAnimationBindings.h"

#include "Meshes/BlendShapes.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "Meshes/Skinning.h"
#include "Shaders/MaterialPropertyBlock.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GPUSkinningInfo.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/VBO.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/JobScheduler.h"
#include "Foundation/Utilities/Word.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// Every renderer to skin this frame: visible, enabled and active in the hierarchy.
List<SkinnedMeshRenderer> gSkinList;
// Both interfaces are installed from outside and stay null until then, so each use checks for
// null. Nothing here deletes them.
SkinnedMeshAnimatorInterface* gAnimators = nullptr;
SkinnedClothInterface* gCloth = nullptr;
// Made and deleted by the class start-up and clean-up below; the registry holds the same pointer
// in between.
BlendshapePropertyBinding* gBlendShapeBinding = nullptr;

// Channels a skinned stream holds: position, normal and tangent.
const uint32_t kSkinnedStreamChannels = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent;
// Bind poses whose scratch matrices go on the stack.
const int kStackBindPoses = 31;

// The product a x b, with both operands left unchanged. In a chain of products the rightmost
// matrix acts on a vertex first.
Matrix4x4f SkinMultiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out.MultiplyInPlace(b);
    return out;
}

// The channel is a float channel of the dimension, in stream 0 (or absent).
bool IsSkinnableChannel(const VertexData& data, int channel, int dimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    // An absent channel passes, so a caller that needs the channel must ask for its presence
    // separately, as PrepareSkinRecord does for positions.
    return !info.IsValid() || (info.stream == 0 && info.format == kChannelFormatFloat && info.dimension == dimension);
}

// Scratch of n matrices: on the stack for the usual few bones, else from the temporary allocator.
class MatrixScratch
{
public:
    // Up to 31 matrices use the member array; 32 or more are allocated. The matrices start without
    // defined contents, so the user must write each one before reading it.
    explicit MatrixScratch(int count)
    {
        if (count > kStackBindPoses)
            m_Heap = static_cast<Matrix4x4f*>(ORBEL_MALLOC_ALIGNED(kMemTempAlloc, size_t(count) * sizeof(Matrix4x4f), 16));
    }
    ~MatrixScratch()
    {
        if (m_Heap)
            ORBEL_FREE(kMemTempAlloc, m_Heap);
    }
    // The destructor frees m_Heap, so a copy would free the same block twice.
    MatrixScratch(const MatrixScratch&) = delete;
    MatrixScratch& operator=(const MatrixScratch&) = delete;
    Matrix4x4f* Get() { return m_Heap ? m_Heap : m_Stack; }

private:
    Matrix4x4f m_Stack[kStackBindPoses];
    Matrix4x4f* m_Heap = nullptr;
};

// Converts corners to centre and half size: min 1 and max 3 on an axis give centre 2 and extent 1.
AABB SkinBoxOf(const MinMaxAABB& box)
{
    AABB out;
    out.m_Center = (box.m_Min + box.m_Max) * 0.5f;
    out.m_Extent = (box.m_Max - box.m_Min) * 0.5f;
    return out;
}

void GrowSkinBounds(Vector3f& lo, Vector3f& hi, const AABB& box)
{
    const Vector3f a = box.GetMin(), b = box.GetMax();
    lo = Vector3f{std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
    hi = Vector3f{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
}

// A bone index the skin holds outside [0, bind pose count).
bool SkinReachesPastBones(Mesh& mesh)
{
    // The highest usable index is one less than the number of bind poses: with 20 poses, index 19
    // passes and 20 does not. An index outside the range would read past the matrix arrays.
    const int poses = int(mesh.GetBindPoses().size());
    return mesh.GetMaxBoneIndex() >= poses || mesh.GetMinBoneIndex() < 0;
}

int RunSkinMatrixJob(void* data);

// The per-frame step runs pass 1, which takes the renderers without cloth. The cloth pass has to
// be started by its own caller.
void SkinAllMeshesStep() { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr); }
} // namespace

void SetSkinnedMeshAnimatorInterface(SkinnedMeshAnimatorInterface* animators) { gAnimators = animators; }
SkinnedMeshAnimatorInterface* GetSkinnedMeshAnimatorInterface() { return gAnimators; }
void SetSkinnedClothInterface(SkinnedClothInterface* cloth) { gCloth = cloth; }
SkinnedClothInterface* GetSkinnedClothInterface() { return gCloth; }

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass)

void SkinnedMeshRenderer::InitializeClass()
{
    // Data written when these fields had their old names.
    RegisterFieldNameConversion("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldNameConversion("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterMessageMethod<&SkinnedMeshRenderer::OnBecameVisibleMessage>(kOnBecameVisible);
    RegisterMessageMethod<&SkinnedMeshRenderer::OnBecameInvisibleMessage>(kOnBecameInvisible);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete, [](Object* receiver, int, MessageData&) { static_cast<SkinnedMeshRenderer*>(receiver)->OnDidModifyMeshDelete(); },
        Mesh::kClassID);
    RegisterMessageMethod<&SkinnedMeshRenderer::OnDidModifyMesh>(kOnDidModifyMesh);
    SetPlayerLoopStep(kStepSkinning, &SkinAllMeshesStep);
    // A second start-up keeps the existing binding instead of making and registering another.
    if (!gBlendShapeBinding)
    {
        gBlendShapeBinding = ORBEL_NEW(BlendshapePropertyBinding, kMemRenderer)();
        RegisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kBlendShapeBindingType, gBlendShapeBinding);
    }
}

void SkinnedMeshRenderer::CleanupClass()
{
    // The step is cleared only while it is still this one, so a step installed later by other code
    // stays in place.
    if (GetPlayerLoopStep(kStepSkinning) == &SkinAllMeshesStep)
        SetPlayerLoopStep(kStepSkinning, nullptr);
    if (gBlendShapeBinding)
    {
        // Unregistering comes before the delete, so the registry never holds a pointer to a
        // deleted binding.
        UnregisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kBlendShapeBindingType);
        ORBEL_DELETE(gBlendShapeBinding, kMemRenderer);
        gBlendShapeBinding = nullptr;
    }
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererSkinnedMesh), m_MeshNode(this), m_SkinNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The animator holds a callback with this renderer as its user data. It must be removed before
    // the object goes, or the next animator event would reach freed memory.
    ClearAnimatorBinding();
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        if (m_GPUSkin)
            device->DeleteGPUSkinningInfo(m_GPUSkin);
        if (m_SkinVBO)
            device->DeleteVBO(m_SkinVBO);
    }
    m_GPUSkin = nullptr;
    m_SkinVBO = nullptr;
    m_MeshNode.RemoveFromList();
    m_SkinNode.RemoveFromList();
}

// ---- Object hooks

void SkinnedMeshRenderer::OnLoadedOrCreated(int awakeMode)
{
    // The device may not exist when a renderer wakes up, and each later call tries again. While
    // m_GPUSkin is null the renderer is skinned on the CPU.
    if (!m_GPUSkin)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            m_GPUSkin = device->CreateGPUSkinningInfo();
    Renderer::OnLoadedOrCreated(awakeMode);
    // RefreshMesh sets m_BlendShapeCount, which the resize of the weights below depends on, so it
    // has to come first.
    RefreshMesh();
    UpdateSkinListMembership();
    m_TransformDirty = true;
    MarkBoundsDirty();
    // A mesh that cannot be had yet keeps the stored weights for when it can.
    if (m_CachedMesh)
        m_BlendShapeWeights.resize(size_t(m_BlendShapeCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Renderer::Deactivate(mode);
    // An inactive renderer must leave the skin list, or the skinning step would go on preparing
    // it. The animator binding is dropped as well and is made again when matrices are next needed.
    m_SkinNode.RemoveFromList();
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB();
}

// ---- Mesh and bones

Mesh* SkinnedMeshRenderer::GetMesh() { return m_Mesh.Resolve(); }

Mesh* SkinnedMeshRenderer::GetCachedMesh()
{
    // A mesh not loaded yet when the renderer woke up is taken on first use.
    if (!m_CachedMesh && m_Mesh.GetInstanceID() != 0)
        RefreshMesh();
    // Still null when the mesh cannot be had; the next call then tries again, because the stored
    // reference is kept.
    return m_CachedMesh;
}

void SkinnedMeshRenderer::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    RefreshMesh();
}

void SkinnedMeshRenderer::RefreshMesh()
{
    Mesh* mesh = m_Mesh.Resolve();
    // Everything derived from the mesh is marked stale only when the mesh really changed: the
    // skinned buffer, the bounds and the transform data.
    if (mesh != m_CachedMesh)
    {
        m_MeshChanged = true;
        m_CachedMesh = mesh;
        MarkBoundsDirty();
        m_DirtyAABB = true;
        m_TransformDirty = true;
        // The node can be in one mesh's user list at a time, so it leaves the old list before it
        // joins the new one.
        m_MeshNode.RemoveFromList();
        if (!mesh)
        {
            m_BlendShapeCount = 0;
            ClearAnimatorBinding();
            return;
        }
        mesh->AddObjectUser(m_MeshNode);
    }
    // Runs for an unchanged mesh too, so calling RefreshMesh again picks up a new channel count.
    // The animator binding goes because its skeleton indices were matched to the mesh's bone
    // names.
    m_BlendShapeCount = mesh ? mesh->GetBlendShapeChannelCount() : 0;
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::OnDidModifyMeshDelete()
{
    // Only the cached pointer is dropped. The reference in m_Mesh stays, so GetCachedMesh can take
    // the mesh again if it becomes available.
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

void SkinnedMeshRenderer::SetBones(const BoneArray& bones)
{
    m_Bones = bones;
    // Bone transforms take precedence over the animator, so its binding is no longer needed. With
    // an empty list the binding stays, or is made on next use.
    if (!m_Bones.empty())
        ClearAnimatorBinding();
}

Transform* SkinnedMeshRenderer::GetRootBone()
{
    if (Transform* root = m_RootBone.Resolve())
        return root;
    return GetEffectiveTransform();
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // A quality of 0 means that the number of bones per vertex follows the current quality level;
    // without quality settings it is 1.
    if (m_Quality != 0)
        return m_Quality;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().blendWeights : 1;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    GameObject* gameObject = GetGameObjectPtr();
    // Queues an active renderer for the next pre-render flush, where its scene node is refreshed,
    // and takes an inactive one off the queue. The stored box is marked for recomputation because
    // the setting changes which box is used.
    SetPendingRegistration(gameObject && gameObject->IsActiveInHierarchy());
    m_DirtyAABB = true;
    MarkBoundsDirty();
}

// ---- Visibility and the skin list

void SkinnedMeshRenderer::OnBecameVisibleMessage()
{
    m_Visible = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        m_TransformDirty = true;
    UpdateSkinListMembership();
    // The skinning step of this frame may have run without this renderer. The flag makes Render
    // skin it before the first draw, unless a pass prepares it earlier and clears the flag.
    m_SkinBeforeDrawing = true;
}

void SkinnedMeshRenderer::OnBecameInvisibleMessage()
{
    m_Visible = false;
    UpdateSkinListMembership();
}

void SkinnedMeshRenderer::UpdateSkinListMembership()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Can be called at any time and any number of times: the node is added only when it is in no
    // list and removed as soon as one condition fails.
    const bool listed = m_Visible && m_Enabled && gameObject && gameObject->IsActiveInHierarchy();
    if (!listed)
        m_SkinNode.RemoveFromList();
    else if (!m_SkinNode.IsInList())
        gSkinList.push_back(m_SkinNode);
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Enabled && gameObject && gameObject->IsActiveInHierarchy() && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        // Bounds that follow the bones (or another transform) change every frame: the node is
        // refreshed at every pre-render flush.
        SetPendingRegistration(true);
        m_TransformDirty = true;
        MarkBoundsDirty();
    }
    UpdateSkinListMembership();
    Renderer::UpdateSceneRegistration();
}

// ---- Bounds

AABB SkinnedMeshRenderer::GetLocalBounds()
{
    // The returned world box is ignored; the call is made so that the boxes read on the next line
    // are current.
    GetWorldAABB();
    return m_UpdateWhenOffscreen ? m_TransformInfo.localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    // A box set by the caller counts as final. Clearing the flag keeps UpdateMatrixAndBounds from
    // replacing it with a computed one.
    m_DirtyAABB = false;
    m_TransformDirty = true;
    MarkBoundsDirty();
}

// Joins the boxes of all bones, each moved by its bone's world matrix and, with useBase, by base
// after that. On false, out is left as it was. The function uses m_CachedMesh directly, so callers
// fetch the mesh through GetCachedMesh beforehand.
bool SkinnedMeshRenderer::ComputeBoneBounds(const Matrix4x4f& base, bool useBase, AABB& out)
{
    Mesh* mesh = m_CachedMesh;
    if (!mesh)
        return false;
    const int poses = int(mesh->GetBindPoses().size());
    if (poses == 0 || SkinReachesPastBones(*mesh))
        return false;
    const dynamic_array<MinMaxAABB>& boxes = mesh->GetCachedBonesBounds();
    // The loop pairs box i with matrix i, so the counts have to agree.
    if (int(boxes.size()) != poses)
        return false;
    MatrixScratch scratch(poses);
    Matrix4x4f* world = scratch.Get();
    if (!ComputeBoneWorldMatrices(world, poses))
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    // Starting from an inverted infinite box lets the first real box set all six limits.
    Vector3f lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    bool any = false;
    for (int i = 0; i < poses; ++i)
    {
        const MinMaxAABB& box = boxes[uint32_t(i)];
        // A box whose minimum lies above its maximum on some axis is empty and must not take part,
        // or it would distort the union.
        if (box.m_Min.x > box.m_Max.x || box.m_Min.y > box.m_Max.y || box.m_Min.z > box.m_Max.z)
            continue;
        GrowSkinBounds(lo, hi, TransformAABB(SkinBoxOf(box), useBase ? SkinMultiply(base, world[i]) : world[i]));
        any = true;
    }
    // With nothing but empty boxes the limits would still be infinite, so a zero-sized box at the
    // origin is returned, and the call still counts as a success.
    if (!any)
        lo = hi = Vector3f{0, 0, 0};
    out.m_Center = (lo + hi) * 0.5f;
    out.m_Extent = (hi - lo) * 0.5f;
    return true;
}

void SkinnedMeshRenderer::UpdateMatrixAndBounds()
{
    Transform* root = GetRootBone();
    if (!root)
        return;
    // The result is not used here. The call fills m_CachedMesh, which the code below and
    // ComputeBoneBounds read.
    GetCachedMesh();
    TransformInfo& info = m_TransformInfo;
    Vector3f position;
    Quaternionf rotation;
    const int rootType = root->GetPositionRotationAndTransformType(position, rotation);
    Matrix4x4f positionRotation, inversePositionRotation;
    positionRotation.MakePositionRotation(position, rotation);
    inversePositionRotation.MakeInversePositionRotation(position, rotation);
    Mesh* mesh = m_CachedMesh;
    // Without a mesh the renderer is treated as skinned by bones, so the branches for !byBones may
    // use mesh without a null check.
    const bool byBones = !mesh || !mesh->GetSkin().empty();
    if (byBones || rootType == kNoScaleTransform)
    {
        // The skin matrices bring vertices into the root's space with only position and rotation
        // taken out, so any scale is already in the vertices. The world matrix therefore has none,
        // and only the odd-negative flag is kept from the root's type.
        info.transformType = rootType & kOddNegativeScaleTransform;
        info.worldMatrix = positionRotation;
        info.invScale = 1.0f;
    }
    else
    {
        // A blend-shape-only mesh under a scaled root is drawn with the root's full matrix.
        info.worldMatrix = root->GetLocalToWorldMatrix();
        float scale = 1.0f;
        info.transformType = ClassifyMatrixScale(info.worldMatrix, scale, 1e-5f);
        // A scale of 2 gives 0.5. A scale of 0 would divide by zero, so it gives 1.
        info.invScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    }
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransform;   // blended normals are renormalised

    if (m_UpdateWhenOffscreen && byBones && mesh)
    {
        AABB world;
        // The bones are already in world space, so no base matrix is needed, and the local box is
        // derived from the world box. If the bones cannot be had, the code falls through to the
        // stored box.
        if (ComputeBoneBounds(Matrix4x4f(), false, world))
        {
            info.worldAABB = world;
            info.localAABB = TransformAABB(world, inversePositionRotation);
            return;
        }
    }
    // The stored box is computed once and then kept, so it does not follow the animation. That is
    // the cheaper mode, used when m_UpdateWhenOffscreen is off or the bones are missing.
    if (m_DirtyAABB)
    {
        if (!byBones)
        {
            m_AABB = mesh->GetBounds();
            m_DirtyAABB = false;
        }
        else if (ComputeBoneBounds(inversePositionRotation, true, m_AABB))
            m_DirtyAABB = false;
        else
            m_AABB = AABB();   // tried again next time
    }
    if (rootType == kNoScaleTransform)
    {
        info.localAABB = m_AABB;
        info.worldAABB = TransformAABB(m_AABB, positionRotation);
    }
    else
    {
        const Matrix4x4f full = root->GetLocalToWorldMatrix();
        info.worldAABB = TransformAABB(m_AABB, full);
        // The inverse takes position and rotation back out of the full matrix and leaves the
        // scale. For an unrotated root with scale 2, a stored extent of 1 becomes 2 in both boxes.
        info.localAABB = TransformAABB(m_AABB, SkinMultiply(inversePositionRotation, full));
    }
}

// ---- Blend shapes

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // The weight array can be shorter than the channel count, before a first write, or longer,
    // when loaded before its mesh. The smaller of the two bounds the read, and a channel without a
    // stored weight reads as 0.
    const int count = std::min(m_BlendShapeCount, int(m_BlendShapeWeights.size()));
    return index >= 0 && index < count ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index >= 0 && index < m_BlendShapeCount)
    {
        // Grows the array to one weight per channel on the first write, with zeros for the
        // channels not yet set.
        if (m_BlendShapeWeights.size() < size_t(m_BlendShapeCount))
            m_BlendShapeWeights.resize(size_t(m_BlendShapeCount), 0.0f);
        m_BlendShapeWeights[size_t(index)] = weight;
        return;
    }
    // Also reached for every index while there is no mesh, since the channel count is then 0.
    ErrorStringMsg("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size()));
}

int SkinnedMeshRenderer::GetActiveBlendShapeCount() const
{
    const int count = std::min(m_BlendShapeCount, int(m_BlendShapeWeights.size()));
    // Searches from the end for the last weight above the threshold and returns its index plus
    // one. This is the length of the prefix to process, not a count of non-zero weights: 0, 50, 0
    // gives 2.
    for (int i = count - 1; i >= 0; --i)
        if (m_BlendShapeWeights[size_t(i)] > kBlendShapeEpsilon)
            return i + 1;
    return 0;
}

// ---- Skin matrices

void SkinnedMeshRenderer::ClearAnimatorBinding()
{
    // The callback is removed with the same function and user data it was added with. Clearing
    // twice is harmless, and an empty index array is what tells later code to bind again.
    if (m_Animator)
        m_Animator->RemoveEventCallback(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    m_Animator = nullptr;
    m_SkeletonIndices.clear();
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int eventType)
{
    // The animator is held by a plain pointer, so the binding must go when the animator is
    // destroyed, and also when it drops its own skeleton binding.
    if (eventType == kObjectEventAnimatorClearBinding || eventType == kObjectEventWillDestroy)
        static_cast<SkinnedMeshRenderer*>(userData)->ClearAnimatorBinding();
}

// Matches the mesh's bone names to the animator's skeleton. On success m_Animator is set and there
// is one skeleton index per bind pose; on failure both stay empty, and the next request for
// matrices tries again.
void SkinnedMeshRenderer::BindAnimator()
{
    ClearAnimatorBinding();
    Mesh* mesh = m_CachedMesh;
    if (!mesh)
        return;
    const uint32_t poses = mesh->GetBindPoses().size();
    // BindSkeleton fills one index per name hash, and the skin matrices use one per bind pose, so
    // the two arrays must have the same length.
    if (poses != mesh->GetBoneNameHashes().size())
    {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    Component* animator = gameObject ? gameObject->FindComponentDerivedFrom(SkinnedMeshAnimatorInterface::kAnimatorClassID) : nullptr;
    if (!animator || !gAnimators)
        return;
    m_SkeletonIndices.resize(poses);
    if (!gAnimators->BindSkeleton(*animator, mesh->GetBoneNameHashes().data(), int(poses), m_SkeletonIndices.data()))
    {
        // Swapping with an empty array releases the memory and leaves the state that means
        // unbound; half-filled indices must not remain.
        decltype(m_SkeletonIndices)().swap(m_SkeletonIndices);
        return;
    }
    m_Animator = animator;
    animator->AddEventCallback(&SkinnedMeshRenderer::OnAnimatorEvent, this);
}

// Writes count world matrices from the animator's skeleton when there are no bone transforms,
// otherwise from m_Bones. On false the contents of out must not be used.
bool SkinnedMeshRenderer::ComputeBoneWorldMatrices(Matrix4x4f* out, int count)
{
    Mesh* mesh = m_CachedMesh;
    if (m_Bones.empty() && mesh && !mesh->GetBindPoses().empty())
    {
        if (m_SkeletonIndices.empty())
            BindAnimator();
        if (m_SkeletonIndices.empty() || !m_Animator || !gAnimators || int(m_SkeletonIndices.size()) < count)
            return false;
        return gAnimators->GetSkeletonPoseMatrices(*m_Animator, m_SkeletonIndices.data(), count, out);
    }
    // Extra bones are ignored, but with fewer bones than bind poses some influences would have no
    // matrix, so the whole request fails.
    if (int(m_Bones.size()) < count)
        return false;
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        if (Transform* bone = m_Bones[size_t(i)].Resolve())
        {
            out[i] = bone->GetLocalToWorldMatrix();
            any = true;
        }
        else
            out[i].SetIdentity();
    }
    // A missing bone gets the identity and the others still work; only when every bone is missing
    // does the call fail.
    return any;
}

// Builds root x bone world x bind pose for each bone, in place over the bone matrices. The bind
// pose takes a vertex from mesh space to bone space, the bone takes it to the world, and the root
// matrix takes it to the space in which the mesh is drawn.
bool SkinnedMeshRenderer::ComputeSkinMatrices(Matrix4x4f* out, int count, bool worldOrientation)
{
    Mesh* mesh = m_CachedMesh;
    if (!mesh || !ComputeBoneWorldMatrices(out, count))
        return false;
    Transform* root = GetRootBone();
    Matrix4x4f rootMatrix;
    if (!root)
        rootMatrix.SetIdentity();
    else if (worldOrientation)
        rootMatrix.MakeTranslation(-root->GetPosition());
    else
    {
        Vector3f position;
        Quaternionf rotation;
        root->GetPositionAndRotation(position, rotation);
        // With an unrotated root at x = 5, a bone at x = 7 and an identity bind pose, the result
        // moves vertices by 2.
        rootMatrix.MakeInversePositionRotation(position, rotation);
    }
    const Matrix4x4f* poses = mesh->GetBindPoses().data();
    for (int i = 0; i < count; ++i)
        out[i] = SkinMultiply(SkinMultiply(rootMatrix, out[i]), poses[i]);
    return true;
}

// ---- Preparation

bool SkinnedMeshRenderer::PrepareSkinBuffer(bool bones, bool shapes, bool gpu, bool baking)
{
    // Without bones or shapes there is nothing to deform, and the caller stops here.
    if (!bones && !shapes)
        return false;
    GfxDevice* device = GetGfxDeviceUnchecked();
    bool created = false;
    if (shapes || !gpu)
    {
        // CPU skinning writes stream 0 every frame.
        if (m_SkinVBO && m_SkinVBO->GetStreamMode(0) != kStreamModeDynamic)
        {
            // The GPU skinning data must not keep pointing at a buffer that is about to be
            // deleted.
            if (m_GPUSkin && m_GPUSkin->GetDestVBO() == m_SkinVBO)
                m_GPUSkin->SetDestVBO(nullptr);
            device->DeleteVBO(m_SkinVBO);
            m_SkinVBO = nullptr;
        }
        if (!m_SkinVBO && !baking && device)
        {
            m_SkinVBO = device->CreateVBO();
            if (m_SkinVBO)
            {
                m_SkinVBO->SetStreamMode(0, kStreamModeDynamic);
                m_SkinVBO->SetIndexDataDynamic(false);
                created = true;
            }
        }
    }
    else
    {
        // A dynamic buffer was made for CPU writes, and GPU skinning needs one marked as its
        // target, so a change of method replaces the buffer.
        if (m_SkinVBO && m_SkinVBO->GetStreamMode(0) == kStreamModeDynamic)
        {
            device->DeleteVBO(m_SkinVBO);
            m_SkinVBO = nullptr;
        }
        if (!m_SkinVBO && !baking && device)
        {
            m_SkinVBO = device->CreateVBO();
            if (m_SkinVBO)
            {
                m_SkinVBO->MarkAsGPUSkinningTarget();
                created = true;
            }
        }
    }
    // Baking deforms into memory of its own and needs no buffer on the device.
    if (baking)
        return true;
    if (!m_SkinVBO)
        return false;
    // A lost buffer has no contents any more, so the mesh has to be uploaded again even though it
    // did not change.
    const bool lost = !gpu && m_SkinVBO->HasLostVertexBuffer();
    if (created || m_MeshChanged || lost)
    {
        if (!m_CachedMesh->UploadToExternalVBO(m_SkinnedChannels, *m_SkinVBO))
            return false;
        // Cleared only after a successful upload, so a failed one is repeated at the next
        // preparation. The new contents also require the GPU source data to be sent again.
        m_MeshChanged = false;
        m_GPUSourceStale = true;
    }
    return true;
}

// Checks the mesh, readies the buffer and fills the record for one deformation. On false there is
// nothing to skin. With a job given, the skin matrices may be left for a worker; without one they
// are complete on return.
bool SkinnedMeshRenderer::PrepareSkinRecord(uint32_t channelMask, int flags, SkinMeshInfo& record, SkinnedMeshAnimatorInterface::SkinMatrixJob* job)
{
    m_SkinBeforeDrawing = false;
    Mesh* mesh = GetCachedMesh();
    if (!mesh || mesh->GetSubMeshCount() == 0 || mesh->GetVertexCount() == 0)
        return false;

    const int activeShapes = GetActiveBlendShapeCount();
    const int poses = int(mesh->GetBindPoses().size());
    bool bones = false, shapes = false;
    if (poses > 0)
    {
        if (SkinReachesPastBones(*mesh))
        {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
        bones = !mesh->GetSkin().empty();
        // A mesh with bones takes the shape path only while some weight is active, which leaves
        // GPU skinning possible for the rest of the time.
        shapes = activeShapes > 0;
    }
    else
        shapes = mesh->GetBlendShapeChannelCount() > 0;

    const VertexData& vertices = mesh->GetVertexData();
    // The deformation reads and writes 32-bit floats in stream 0.
    if (!IsSkinnableChannel(vertices, kVertexChannelPosition, 3) || !vertices.HasChannel(kVertexChannelPosition) ||
        vertices.GetChannel(kVertexChannelPosition).offset != 0 || !IsSkinnableChannel(vertices, kVertexChannelNormal, 3) ||
        !IsSkinnableChannel(vertices, kVertexChannelTangent, 4))
    {
        ErrorStringObject("Skinned meshes need 32-bit float positions, normals and tangents in their first stream.", GetInstanceID());
        return false;
    }

    GfxDevice* device = GetGfxDeviceUnchecked();
    // GPU skinning handles bones only: active blend shapes, cloth, or a caller that does not pass
    // kSkinAllowGPU lead to the CPU path.
    const bool gpu = !m_Cloth && m_GPUSkin && gGraphicsCaps.hasTransformFeedbackSkinning && (flags & kSkinAllowGPU) && bones && !shapes;
    const bool baking = (flags & kSkinBake) != 0;
    if (device && !baking)
        mesh->GetSharedVBO(channelMask);
    m_SkinnedChannels = mesh->GetAvailableChannels();
    if (!PrepareSkinBuffer(bones, shapes, gpu, baking))
        return false;

    // The counts must be set before Allocate, which takes no arguments and has only the record to
    // size its arrays from.
    record.boneCount = bones ? poses : 0;
    record.activeBlendShapeCount = shapes ? activeShapes : 0;
    record.vertexCount = int(mesh->GetVertexCount());
    record.gpu = gpu;
    record.gpuSkin = gpu ? m_GPUSkin : nullptr;
    if (!record.Allocate())
        return false;

    if (bones)
    {
        record.bonesPerVertex = GetBonesPerVertex();
        record.influences = mesh->GetBoneWeights(record.bonesPerVertex);
        SkinnedMeshAnimatorInterface::SkinMatrixJobFunction jobFunction = nullptr;
        // Deferring is possible only when the matrices come from the animator. Reading bone
        // transforms stays on this thread, in ComputeSkinMatrices.
        if (job && m_Bones.empty() && gAnimators)
        {
            if (m_SkeletonIndices.empty())
                BindAnimator();
            if (m_Animator && int(m_SkeletonIndices.size()) >= poses)
                jobFunction = gAnimators->GetSkinMatrixJob(*m_Animator);
        }
        if (jobFunction)
        {
            // A non-null animator in the job is also the mark by which SubmitPass recognises a
            // record whose matrices are still to be computed.
            job->animator = m_Animator;
            job->skeletonIndices = m_SkeletonIndices.data();
            job->bindPoseCount = poses;
            job->bindPoses = mesh->GetBindPoses().data();
            job->matrices = record.skinMatrices;
        }
        else if (!ComputeSkinMatrices(record.skinMatrices, poses, (flags & kSkinWorldOrientation) != 0))
        {
            // The arrays were allocated above, so a failure from here on has to release them.
            record.Release();
            return false;
        }
    }
    if (shapes)
    {
        // Copies just the weights up to the last active one; with weights 0, 50, 0 two are copied.
        std::memcpy(record.blendWeights, m_BlendShapeWeights.data(), size_t(record.activeBlendShapeCount) * sizeof(float));
        record.blendShapes = &mesh->GetBlendShapeData();
    }

    const StreamInfo& stream = vertices.GetStream(0);
    record.source = vertices.GetDataPtr() + stream.offset;
    // Source and destination share one stride because the deformed vertices keep the layout of
    // stream 0.
    record.sourceStride = record.destinationStride = stream.stride;
    // Extra channels in the stream are reported, but the mesh is still skinned.
    if (stream.channelMask & ~kSkinnedStreamChannels)
        ErrorStringObject(
            FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x", stream.channelMask).c_str(),
            GetInstanceID());
    if (gpu)
        return true;
    record.hasNormals = vertices.HasChannel(kVertexChannelNormal);
    record.hasTangents = vertices.HasChannel(kVertexChannelTangent);
    record.normalOffset = vertices.GetChannel(kVertexChannelNormal).offset;
    record.tangentOffset = vertices.GetChannel(kVertexChannelTangent).offset;
    if (flags & kSkinToCPUBuffer)
    {
        // Holds one full stream 0. Positions, normals and tangents take 12 + 12 + 16 = 40 bytes,
        // so 100 vertices need 4000. The buffer belongs to the renderer because it is read after
        // the pass has ended.
        m_CPUSkinBuffer.resize(size_t(stream.stride) * mesh->GetVertexCount());
        record.destination = m_CPUSkinBuffer.data();
    }
    return true;
}

void SkinnedMeshRenderer::PrepareGPUSkin(SkinMeshInfo& record)
{
    // The device keeps the layout, the source vertices and the influences until they change:
    // a new mesh or buffer, another vertex count or another number of bones per vertex.
    if (!m_GPUSkin || !m_CachedMesh)
        return;
    // This test skips the upload of source vertices and influences in ordinary frames, where only
    // the bone matrices change.
    if (!m_GPUSourceStale && m_GPUSkin->GetDestVBO() == m_SkinVBO && m_GPUSkin->GetVertexCount() == record.vertexCount &&
        m_GPUSkin->GetBonesPerVertex() == record.bonesPerVertex && m_GPUSkin->GetStride() == record.sourceStride)
        return;
    m_GPUSkin->SetVertexCount(record.vertexCount);
    m_GPUSkin->SetChannelMask(m_SkinnedChannels & kSkinnedStreamChannels);
    m_GPUSkin->SetStride(record.sourceStride);
    m_GPUSkin->SetDestVBO(m_SkinVBO);
    m_GPUSkin->SetBonesPerVertex(record.bonesPerVertex);
    GetGfxDevice().UpdateSkinSourceData(m_GPUSkin, record.source, record.influences, true);
    // Cleared once the data has been sent; PrepareSkinBuffer sets it again whenever it uploads the
    // mesh.
    m_GPUSourceStale = false;
}

// ---- The skinning pass

namespace
{
// One renderer's work in a pass. Worker jobs receive a pointer to it, so it must not move until
// they have finished. A null job.animator means that no matrix work is waiting.
struct PassRecord
{
    SkinnedMeshRenderer* renderer;
    SkinMeshInfo record;
    SkinnedMeshAnimatorInterface::SkinMatrixJob job;
};

// Records of one pass, in the temporary allocator until the pass ends.
class PassRecords
{
public:
    explicit PassRecords(int capacity)
    {
        // Room for the whole pass is taken at once and never grows, which keeps the record
        // addresses stable. The memory is raw; Add constructs each record in it.
        if (capacity > 0)
            m_Records = static_cast<PassRecord*>(ORBEL_MALLOC(kMemTempAlloc, size_t(capacity) * sizeof(PassRecord)));
    }
    ~PassRecords()
    {
        // The records were built by placement new, so each needs its destructor called before the
        // block is freed.
        for (int i = 0; i < m_Count; ++i)
            m_Records[i].~PassRecord();
        if (m_Records)
            ORBEL_FREE(kMemTempAlloc, m_Records);
    }
    PassRecords(const PassRecords&) = delete;
    PassRecords& operator=(const PassRecords&) = delete;

    PassRecord& Add(SkinnedMeshRenderer* renderer)
    {
        // The capacity is not checked here: callers must add no more records than they asked for.
        PassRecord* record = new (&m_Records[m_Count++]) PassRecord{renderer, {}, {}};
        return *record;
    }
    // Takes back the record just added when its preparation failed; there must be at least one.
    void DropLast() { m_Records[--m_Count].~PassRecord(); }
    int Count() const { return m_Count; }
    PassRecord& operator[](int i) { return m_Records[i]; }

private:
    PassRecord* m_Records = nullptr;
    int m_Count = 0;
};

int RunSkinMatrixJob(void* data)
{
    PassRecord& record = *static_cast<PassRecord*>(data);
    SkinnedMeshAnimatorInterface* animators = GetSkinnedMeshAnimatorInterface();
    // The job function is not stored in the record, so it is asked for again through the animator.
    if (animators && record.job.animator)
        if (SkinnedMeshAnimatorInterface::SkinMatrixJobFunction function = animators->GetSkinMatrixJob(*record.job.animator))
            function(&record.job);
    return 0;
}

// Skins the prepared records: the deferred matrix jobs first, then one device batch.
void SubmitPass(PassRecords& records, int flags)
{
    GfxDevice& device = GetGfxDevice();
    int deferred = 0;
    for (int i = 0; i < records.Count(); ++i)
        deferred += records[i].job.animator ? 1 : 0;
    // No scheduler is needed when every matrix has already been computed.
    if (deferred > 0)
    {
        CreateJobScheduler();
        JobScheduler& scheduler = GetJobScheduler();
        const int group = scheduler.ReserveGroup(deferred);
        // If no group could be reserved, or the scheduler refuses a job, the work runs on this
        // thread, so no record is left out.
        for (int i = 0; i < records.Count(); ++i)
            if (records[i].job.animator && (group < 0 || !scheduler.AddJobToGroup(group, RunSkinMatrixJob, &records[i], nullptr)))
                RunSkinMatrixJob(&records[i]);
        if (group >= 0)
            scheduler.FinishGroup(group);
    }
    // The device is told which GPU record is the last of the batch. With records GPU, CPU, GPU,
    // CPU that is index 2.
    int lastGPU = -1;
    for (int i = 0; i < records.Count(); ++i)
        if (records[i].record.gpu)
            lastGPU = i;
    void* cacheHandle = device.GetGeometryCacheHandle();
    device.BeginSkinning(records.Count());
    for (int i = 0; i < records.Count(); ++i)
    {
        SkinnedMeshRenderer& renderer = *records[i].renderer;
        SkinMeshInfo& record = records[i].record;
        if (record.gpu)
        {
            // The matrices go to the device before the record is released, since they are read
            // from the record.
            device.UpdateSkinBonePoses(renderer.GetGPUSkin(), record.boneCount, record.skinMatrices ? record.skinMatrices[0].m_Data : nullptr);
            record.Release();
            device.SkinOnGPU(renderer.GetGPUSkin(), i == lastGPU);
            GfxDeviceStats& stats = device.GetFrameStats();
            ++stats.drawCalls;
            stats.vertices += record.vertexCount;
            continue;
        }
        renderer.GetCachedMesh()->SetDeviceCacheHandle(cacheHandle);
        // With a null buffer the result goes to the record's own destination, here the renderer's
        // CPU buffer; otherwise it goes to the renderer's vertex buffer.
        device.SkinMesh(record, (flags & SkinnedMeshRenderer::kSkinToCPUBuffer) ? nullptr : renderer.GetSkinVBO());
    }
    device.EndSkinning();
}
} // namespace

// Pass 1 skins renderers without cloth into their vertex buffers, on the GPU where possible. Pass
// 0 skins those with cloth into CPU buffers, with the root's rotation left in, and hands the
// vertices to the cloth. The renderers that were skinned are appended to outList when one is
// given.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* outList)
{
    const int flags = pass == 1 ? kSkinAllowGPU : kSkinToCPUBuffer | kSkinWorldOrientation;
    const int listed = gSkinList.size();
    if (listed == 0 || !GetGfxDeviceUnchecked())
        return;
    // Each listed renderer adds at most one record, so the length of the list is enough capacity.
    PassRecords records(listed);
    for (ListNode<SkinnedMeshRenderer>* node = gSkinList.front(); node != gSkinList.end(); node = node->GetNext())
    {
        SkinnedMeshRenderer* renderer = node->GetOwner();
        // Keeps renderers with cloth for pass 0 and those without for pass 1.
        if ((renderer->m_Cloth != nullptr) != (pass == 0))
            continue;
        PassRecord& entry = records.Add(renderer);
        if (!renderer->PrepareSkinRecord(renderer->m_SkinnedChannels, flags, entry.record, &entry.job))
        {
            records.DropLast();
            continue;
        }
        if (entry.record.gpu)
            renderer->PrepareGPUSkin(entry.record);
    }
    // The CPU buffers read below are filled by this call, so the cloth can be served only after
    // it.
    SubmitPass(records, flags);
    for (int i = 0; i < records.Count(); ++i)
    {
        SkinnedMeshRenderer& renderer = *records[i].renderer;
        if (pass == 0 && gCloth && renderer.m_Cloth && !renderer.m_CPUSkinBuffer.empty())
        {
            const SkinMeshInfo& record = records[i].record;
            const uint8_t* base = renderer.m_CPUSkinBuffer.data();
            // The attributes are interleaved in one buffer, so each pointer is the base plus the
            // channel's offset, and all share one stride.
            gCloth->SetSkinnedVertices(renderer.m_Cloth, base, record.hasNormals ? base + record.normalOffset : nullptr,
                                       record.hasTangents ? base + record.tangentOffset : nullptr, record.sourceStride);
        }
        if (outList)
            outList->push_back(&renderer);
    }
}

// Copies each renderer's CPU buffer into its vertex buffer, for the list that the cloth pass
// returned. Renderers lacking either buffer are passed over.
void SkinnedMeshRenderer::UploadClothResults(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (!renderer || renderer->m_CPUSkinBuffer.empty() || !renderer->m_SkinVBO)
            continue;
        VertexStreamData stream;
        if (!renderer->m_SkinVBO->LockStream(stream, 0))
            continue;
        // The smaller of the two sizes is copied, so neither the buffer nor the locked stream is
        // overrun if they differ.
        std::memcpy(stream.buffer, renderer->m_CPUSkinBuffer.data(),
                    std::min(renderer->m_CPUSkinBuffer.size(), size_t(stream.stride) * stream.vertexCount));
        renderer->m_SkinVBO->UnlockStream(0);
    }
}

// Skins this one renderer at once, as a pass with a single record. Flags of 0 keep it on the CPU,
// and the null job means the matrices are computed before submission.
bool SkinnedMeshRenderer::SkinNow(uint32_t channelMask)
{
    PassRecords records(1);
    PassRecord& entry = records.Add(this);
    if (!PrepareSkinRecord(channelMask, 0, entry.record, nullptr))
        return false;
    if (entry.record.gpu)
        PrepareGPUSkin(entry.record);
    SubmitPass(records, 0);
    return true;
}

// ---- Drawing

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    Mesh* mesh = GetCachedMesh();
    if (!mesh)
        return;
    // Such a mesh gives PrepareSkinRecord nothing to deform, so it is reported here and not drawn.
    if (mesh->GetSkin().empty() && mesh->GetBlendShapeChannelCount() == 0)
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", GetInstanceID());
        return;
    }
    // In an ordinary frame the skinning step has left a usable buffer and none of these holds. Any
    // of them means the buffer is missing, lost or out of date.
    if (m_SkinBeforeDrawing || m_MeshChanged || !m_SkinVBO || m_SkinVBO->HasLostVertexBuffer())
    {
        uint32_t mask = channels.sourceMask;
        if (m_Cloth)
            mask |= kVertexChannelMaskNormal;
        if (!SkinNow(mask))
            return;
    }
    if (!m_SkinVBO)
        return;
    // The renderer's property values have to reach the device before the draw that uses them.
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        SetMaterialProperties(GetGfxDevice(), *block);
    DrawVBOSubmesh(*m_SkinVBO, *mesh, channels, subsetIndex);
}

// ---- Baking

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* mesh = GetCachedMesh();
    // The target is cleared while the source is still needed, so a mesh cannot be baked into
    // itself.
    if (!mesh || &target == mesh)
        return;
    const PPtr<Transform> savedRoot = m_RootBone;
    // With the root bone unset for the moment, GetRootBone falls back to the effective transform,
    // so the result is in that transform's space without scale. The saved root must be restored on
    // every path from here on.
    m_RootBone = PPtr<Transform>();
    SkinMeshInfo record;
    if (PrepareSkinRecord(mesh->GetAvailableChannels(), kSkinBake, record, nullptr))
    {
        // The deformation goes into a copy of the source block, which then converts into the
        // target's own layout with the channels it does not write.
        const VertexData& source = mesh->GetVertexData();
        uint8_t* block = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTempAlloc, source.GetDataSize() + 16, 16));
        // Copying the whole block first gives the channels that the deformation does not write,
        // such as texture coordinates, their source values.
        std::memcpy(block, source.GetDataPtr(), source.GetDataSize());
        record.destination = block + source.GetStream(0).offset;
        DeformSkinnedVertices(record);
        record.Release();
        const uint32_t vertexCount = mesh->GetVertexCount();
        target.Clear(false);
        target.ResizeVertices(vertexCount, m_SkinnedChannels);
        VertexData& out = target.GetVertexDataForWriting();
        ConvertVertexChannels(vertexCount, m_SkinnedChannels, source.GetStreams(), source.GetChannels(), block, out.GetStreams(),
                              out.GetChannels(), out.GetDataPtr());
        ORBEL_FREE(kMemTempAlloc, block);
        target.SetColorsInDeviceOrder(mesh->AreColorsInDeviceOrder());
        target.SetSubMeshCount(mesh->GetSubMeshCount());
        for (uint32_t i = 0; i < mesh->GetSubMeshCount(); ++i)
        {
            MeshIndexList indices;
            mesh->GetIndices(indices, i);
            // Computing bounds is skipped for each sub-mesh because they are computed once for all
            // after the loop.
            target.SetIndices(indices.data(), uint32_t(indices.size()), i, mesh->GetSubMesh(i).topology, Mesh::kIndicesSkipBounds);
        }
        target.SetChannelsDirty(m_SkinnedChannels, true);
        target.RecalculateBounds();
        // Bounds from the bones, in the space the vertices were skinned into.
        AABB bounds;
        Matrix4x4f toRenderer;
        toRenderer.SetIdentity();
        if (Transform* root = GetRootBone())
        {
            Vector3f position;
            Quaternionf rotation;
            root->GetPositionAndRotation(position, rotation);
            toRenderer.MakeInversePositionRotation(position, rotation);
        }
        // Must follow RecalculateBounds, whose result it replaces. When the bone boxes cannot be
        // had, the recalculated bounds stay.
        if (!mesh->GetSkin().empty() && ComputeBoneBounds(toRenderer, true, bounds))
            target.SetBounds(bounds);
    }
    m_RootBone = savedRoot;
}

// ---- Stored form

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    // The order of the calls is the order of the stored data, base class first. Moving, adding or
    // removing a field changes the layout, and existing data must still be readable.
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaTransformValue);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaTransformValue);
    // Pads the data after the boolean so that the next field starts aligned.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaBaseField);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaBaseField);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)
