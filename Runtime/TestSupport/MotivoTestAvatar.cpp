/*
 * Builds one small but fully linked avatar in memory taken from the caller's allocator. The avatar
 * skeleton comes first, because the human and root-motion skeletons copy their node IDs from it
 * and the index arrays are built by comparing the finished skeletons. Each pose is filled from a
 * different base value, and other fields get distinctive numbers, so that a mixed-up or lost field
 * shows in a comparison. Nothing is freed here: all the blocks stay with the allocator.
 */
#include "TestSupport/MotivoTestAvatar.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/MotivoTestMath.h"

#include <new>

using namespace motivo;

namespace motivo_test
{
namespace
{
template<class T> T* New(memory::Allocator& allocator)
{
    // Requests an alignment of at least 4, even for types that need less.
    return new (allocator.Allocate(sizeof(T), alignof(T) < 4 ? 4 : alignof(T))) T();
}

int32_t* Indexes(memory::Allocator& allocator, uint32_t count)
{
    return static_cast<int32_t*>(allocator.Allocate(count * sizeof(int32_t), 4));
}

void FillPose(SkeletonPose& pose, float base)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        // Only the x translation depends on the base and the node: base 10 gives node 2 an x of
        // 12. The rotation is a unit quaternion (0.36 + 0.64 = 1), and the scale differs in y so
        // that swapped axes are noticed.
        pose.m_X[i].t = {base + float(i), 0.5f, -0.25f, 0.0f};
        pose.m_X[i].q = {0.0f, 0.6f, 0.0f, 0.8f};
        pose.m_X[i].s = {1.0f, 2.0f, 1.0f, 1.0f};
    }
}
} // namespace

AvatarConstant* BuildTestAvatarConstant(memory::Allocator& allocator)
{
    AvatarConstant* avatar = New<AvatarConstant>(allocator);
    const char* paths[4] = {"", "Hips", "Hips/Spine", "Hips/Spine/Head"};
    const char* names[4] = {"", "Hips", "Spine", "Head"};
    Skeleton* skeleton = CreateSkeleton(4, 2, allocator);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Each node's parent is the one before it, which makes a single chain; node 0 gets -1, no
        // parent.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = NameChecksum(paths[i]);
    }
    // Nodes 2 and 3 refer to the two axes entries requested from CreateSkeleton. Only entry 1 is
    // given values, so one entry stays as created and one differs.
    skeleton->m_Node[2].m_AxesId = 0;
    skeleton->m_Node[3].m_AxesId = 1;
    skeleton->m_AxesArray[1].m_Length = 0.3f;
    skeleton->m_AxesArray[1].m_Limit.m_Min = {-1.0f, -0.5f, -0.25f, 0.0f};
    skeleton->m_AxesArray[1].m_Type = 1;
    avatar->m_AvatarSkeleton.Set(skeleton);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    // The bases 1, 10, 20 and 30 used in this function are far enough apart that no two poses of
    // three or four nodes share an x value.
    FillPose(*pose, 1.0f);
    avatar->m_AvatarSkeletonPose.Set(pose);
    SkeletonPose* defaultPose = CreateSkeletonPose(*skeleton, allocator);
    FillPose(*defaultPose, 10.0f);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_SkeletonNameIDCount = 4;
    uint32_t* nameIDs = static_cast<uint32_t*>(allocator.Allocate(4 * sizeof(uint32_t), 4));
    // These checksums are of the bare names, while the skeleton's IDs are of the full paths: node
    // 3 has "Head" here and "Hips/Spine/Head" there.
    for (uint32_t i = 0; i < 4; ++i)
        nameIDs[i] = NameChecksum(names[i]);
    avatar->m_SkeletonNameIDArray.Set(nameIDs);

    Human* human = New<Human>(allocator);
    Skeleton* humanSkeleton = CreateSkeleton(3, 1, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        humanSkeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        // Shifted by one to leave out the root: human nodes 0, 1 and 2 carry the IDs of avatar
        // nodes 1, 2 and 3.
        humanSkeleton->m_ID[i] = skeleton->m_ID[i + 1];
    }
    humanSkeleton->m_Node[2].m_AxesId = 0;
    humanSkeleton->m_AxesArray[0].m_Length = 0.125f;
    human->m_Skeleton.Set(humanSkeleton);
    SkeletonPose* humanPose = CreateSkeletonPose(*humanSkeleton, allocator);
    FillPose(*humanPose, 20.0f);
    human->m_SkeletonPose.Set(humanPose);
    Hand* hand = New<Hand>(allocator);
    hand->m_HandBoneIndex[0] = 2;
    human->m_LeftHand.Set(hand);
    human->m_HasLeftHand = true;
    human->m_HandlesCount = 1;
    Handle* handle = new (allocator.Allocate(sizeof(Handle), 16)) Handle();
    handle->m_ID = 77;
    human->m_Handles.Set(handle);
    human->m_ColliderCount = 2;
    // The allocator returns raw storage, so each collider is constructed in place before a field
    // is set.
    Collider* colliders = static_cast<Collider*>(allocator.Allocate(2 * sizeof(Collider), 16));
    new (&colliders[0]) Collider();
    new (&colliders[1]) Collider();
    colliders[1].m_MaxLimitZ = 45.0f;
    human->m_ColliderArray.Set(colliders);
    // The values are nodes of the three-node human skeleton, so they have to stay within 0 to 2.
    human->m_HumanBoneIndex[0] = 0;
    human->m_HumanBoneIndex[7] = 1;
    human->m_HumanBoneIndex[10] = 2;
    human->m_ColliderIndex[0] = 1;
    human->m_Scale = 1.75f;
    human->m_ArmStretch = 0.2f;
    avatar->m_Human.Set(human);

    avatar->m_HumanSkeletonIndexCount = 3;
    int32_t* index = Indexes(allocator, 3);
    // One entry per human node, hence 3; the reverse array has one per avatar node, hence 4. The
    // reverse call takes the forward array as input, so the order of the two matters.
    SkeletonBuildIndexArray(index, *humanSkeleton, *skeleton);
    avatar->m_HumanSkeletonIndexArray.Set(index);
    avatar->m_HumanSkeletonReverseIndexCount = 4;
    int32_t* reverse = Indexes(allocator, 4);
    SkeletonBuildReverseIndexArray(reverse, index, *humanSkeleton, *skeleton);
    avatar->m_HumanSkeletonReverseIndexArray.Set(reverse);

    avatar->m_RootMotionBoneIndex = 1;
    avatar->m_RootMotionBoneX.t = {0.0f, 1.0f, 0.0f, 0.0f};
    Skeleton* rootMotion = CreateSkeleton(3, 0, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        rootMotion->m_Node[i].m_ParentId = int32_t(i) - 1;
        // Not shifted, unlike the human skeleton: these are the root, Hips and Spine, and the head
        // is left out.
        rootMotion->m_ID[i] = skeleton->m_ID[i];
    }
    avatar->m_RootMotionSkeleton.Set(rootMotion);
    SkeletonPose* rootMotionPose = CreateSkeletonPose(*rootMotion, allocator);
    FillPose(*rootMotionPose, 30.0f);
    avatar->m_RootMotionSkeletonPose.Set(rootMotionPose);
    avatar->m_RootMotionSkeletonIndexCount = 3;
    int32_t* rootMotionIndex = Indexes(allocator, 3);
    SkeletonBuildIndexArray(rootMotionIndex, *rootMotion, *skeleton);
    avatar->m_RootMotionSkeletonIndexArray.Set(rootMotionIndex);
    return avatar;
}
} // namespace motivo_test
