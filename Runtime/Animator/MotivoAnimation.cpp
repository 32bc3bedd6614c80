/*
 * Supplies skinned meshes with bone matrices from animators that have no transform hierarchy of
 * their own. BindSkeleton first turns bone name hashes into skeleton indices, which later go to
 * GetSkeletonPoseMatrices or to the skinning job. Both routes share BoneMatrices, which prefers
 * the animator's global pose and otherwise places the avatar's default pose at the animator's
 * transform. Installing registers one instance with the skinned mesh code; removing unregisters
 * and deletes it.
 */
#include "Animator/MotivoAnimation.h"

#include "Animator/Animator.h"
#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Utilities/Word.h"
#include "Scene/Transform.h"

#include <cmath>

namespace
{
// Owns the registered instance; null while none is installed.
MotivoAnimation* gInstalled = nullptr;

Matrix4x4f NodeMatrix(const motivo::math::xform& x)
{
    Quaternionf q{x.q.x, x.q.y, x.q.z, x.q.w};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Normalising keeps the rotation from adding scale: (0, 0, 0, 2) has length 2 and becomes (0,
    // 0, 0, 1). A zero or non-finite length gives the identity instead of a division that would
    // spread NaN.
    q = length > 0.0f && std::isfinite(length) ? Quaternionf{q.x / length, q.y / length, q.z / length, q.w / length} : Quaternionf::identity();
    Matrix4x4f m;
    m.MakePositionRotationScale({x.t.x, x.t.y, x.t.z}, q, {x.s.x, x.s.y, x.s.z});
    return m;
}

// Every index must name a node of the pose: a renderer's table made for another skeleton
// gives no matrices rather than reads past the pose.
bool FillFromPose(const motivo::SkeletonPose& pose, const int32_t* indices, int count, Matrix4x4f* out)
{
    // All indices are checked before the first write, so a refusal leaves out untouched.
    for (int k = 0; k < count; ++k)
        if (indices[k] < 0 || uint32_t(indices[k]) >= pose.m_Count)
            return false;
    for (int k = 0; k < count; ++k)
        out[k] = NodeMatrix(pose.m_X[indices[k]]);
    return true;
}

bool BoneMatrices(Animator& animator, const int32_t* indices, int count, Matrix4x4f* out, bool bindOnDemand)
{
    // When a global pose exists its result is final: indices that do not fit it return false and
    // do not fall back to the default pose.
    if (const motivo::SkeletonPose* pose = MotivoAnimation::GetGlobalSkeletonPose(animator))
        return FillFromPose(*pose, indices, count, out);
    const motivo::AvatarConstant* avatar = animator.GetAvatarConstant(bindOnDemand);
    const motivo::Skeleton* skeleton = avatar ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const motivo::SkeletonPose* defaults = avatar ? avatar->m_DefaultPose.Get() : nullptr;
    // An empty skeleton is refused because node 0 is written below.
    if (skeleton == nullptr || defaults == nullptr || skeleton->m_Count == 0)
        return false;
    // The default pose placed at the animator's transform.
    motivo::memory::MotivoAllocator allocator(kMemAnimation);
    motivo::SkeletonPose* local = motivo::CreateSkeletonPose(*skeleton, allocator);
    motivo::SkeletonPose* global = motivo::CreateSkeletonPose(*skeleton, allocator);
    bool filled = false;
    if (local != nullptr && global != nullptr && local->m_X.Get() != nullptr && global->m_X.Get() != nullptr)
    {
        // The defaults belong to the avatar, so the root is changed in a scratch copy.
        motivo::SkeletonPoseCopy(*defaults, *local);
        const Transform& transform = *animator.GetGameObject().GetComponent<Transform>();
        const Vector3f p = transform.GetPosition();
        const Quaternionf q = transform.GetRotation();
        const Vector3f s = transform.GetWorldScaleLossy();
        // Node 0 is overwritten, not combined with its default. This must come after the copy,
        // which would undo it, and before the global pass, which carries it down to the children.
        local->m_X[0].t = {p.x, p.y, p.z, 0.0f};
        local->m_X[0].q = {q.x, q.y, q.z, q.w};
        local->m_X[0].s = {s.x, s.y, s.z, 1.0f};
        motivo::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
        filled = FillFromPose(*global, indices, count, out);
    }
    // Both scratch poses are released whether or not filling worked; the matrices already lie in
    // out.
    motivo::DestroySkeletonPose(local, allocator);
    motivo::DestroySkeletonPose(global, allocator);
    return filled;
}
} // namespace

const motivo::SkeletonPose* MotivoAnimation::GetGlobalSkeletonPose(Animator& animator)
{
    return animator.GetGlobalSkeletonPose();
}

bool MotivoAnimation::GetBoneIndices(Animator& animator, const uint32_t* hashes, int count, int32_t* outIndices)
{
    // An animator that still has its transforms is refused without an error message.
    if (animator.GetHasTransformHierarchy())
        return false;
    const motivo::AvatarConstant* avatar = animator.GetAvatarConstant(true);
    const motivo::Skeleton* skeleton = avatar ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int k = 0; k < count; ++k)
    {
        // The search stops at the first unknown hash, with earlier entries already written, so
        // outIndices must not be used after a false result.
        outIndices[k] = motivo::SkeletonFindNodeIndex(*skeleton, hashes[k]);
        if (outIndices[k] == -1)
        {
            Avatar* asset = animator.GetAvatar();
            ErrorStringObject(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated "
                                           "in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                                           asset ? asset->GetName() : "")
                                  .c_str(),
                              asset ? asset->GetInstanceID() : 0);
            return false;
        }
    }
    return true;
}

bool MotivoAnimation::GetBoneMatrices(Animator& animator, const int32_t* indices, int count, Matrix4x4f* outMatrices)
{
    // Binding builds the animator's set, which only the main thread may do: a worker asking for
    // an unbound animator gets the avatar's default pose and leaves it unbound.
    return BoneMatrices(animator, indices, count, outMatrices, CurrentThreadIsMainThread());
}

// Job entry point: data must point to a SkinMatrixJob. The return value is 0 on every path, so it
// says nothing about success.
int MotivoAnimation::ComputeSkinningMatrices(void* data)
{
    SkinMatrixJob& job = *static_cast<SkinMatrixJob*>(data);
    if (job.animator == nullptr || job.bindPoseCount <= 0 || job.matrices == nullptr || job.bindPoses == nullptr)
        return 0;
    Animator& animator = *static_cast<Animator*>(job.animator);
    // The last argument is false because a job may run off the main thread, where the animator
    // must not be bound.
    if (!BoneMatrices(animator, job.skeletonIndices, job.bindPoseCount, job.matrices, false))
    {
        // The fallback equals skinning with identity bone and root matrices, so the output is
        // filled even without a usable pose.
        for (int k = 0; k < job.bindPoseCount; ++k)
            job.matrices[k] = job.bindPoses[k];
        return 0;
    }
    Matrix4x4f base;
    if (job.rootMatrix)
        base = *job.rootMatrix;
    else
        base.SetIdentity();
    // job.matrices is both input and output: the bone matrices just computed are replaced by the
    // skinning matrices.
    MultiplyMatrixArrayWithBase4x4NEON(&base, job.matrices, job.bindPoses, job.matrices, job.bindPoseCount);
    return 0;
}

// The cast is not checked at run time, so the component must really be an Animator.
bool MotivoAnimation::BindSkeleton(Component& animator, const uint32_t* boneNameHashes, int count, int32_t* outSkeletonIndices)
{
    return GetBoneIndices(static_cast<Animator&>(animator), boneNameHashes, count, outSkeletonIndices);
}

bool MotivoAnimation::GetSkeletonPoseMatrices(Component& animator, const int32_t* skeletonIndices, int count, Matrix4x4f* outWorldMatrices)
{
    return GetBoneMatrices(static_cast<Animator&>(animator), skeletonIndices, count, outWorldMatrices);
}

// One function serves all animators; which one to use comes from the job data, not from this
// argument.
SkinnedMeshAnimatorInterface::SkinMatrixJobFunction MotivoAnimation::GetSkinMatrixJob(Component&)
{
    return &MotivoAnimation::ComputeSkinningMatrices;
}

void InstallMotivoAnimation()
{
    // Removing first keeps a second install from leaking the earlier instance.
    RemoveMotivoAnimation();
    gInstalled = new MotivoAnimation();
    SetSkinnedMeshAnimatorInterface(gInstalled);
}

void RemoveMotivoAnimation()
{
    if (gInstalled == nullptr)
        return;
    // The interface is cleared just if it still points to this instance, so a replacement set
    // elsewhere survives. This precedes the delete, so no dangling pointer stays registered.
    if (GetSkinnedMeshAnimatorInterface() == gInstalled)
        SetSkinnedMeshAnimatorInterface(nullptr);
    delete gInstalled;
    gInstalled = nullptr;
}
