/*
 * Builds skeletons and poses from an allocator, maps nodes between skeletons by ID, and converts
 * poses between local and global space. The conversions rely on a parent having a lower index than
 * its child: going to global space the parent is computed first, going to local space the child
 * is. The ranged variants update just a stretch of one chain and trust the stored global values
 * above it. Indexes are not checked against the counts.
 */
#include "Motivo/Skeleton/Skeleton.h"

#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/Allocator.h"

#include "Serialization/Blob/BlobWriter.h"

#include <new>

namespace motivo
{
void Node::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_ParentId, "m_ParentId");
    writer.Transfer(m_AxesId, "m_AxesId");
}

void Limit::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_Min, "m_Min");
    writer.Transfer(m_Max, "m_Max");
}

void Axes::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_PreQ, "m_PreQ");
    writer.Transfer(m_PostQ, "m_PostQ");
    writer.Transfer(m_Sgn, "m_Sgn");
    writer.Transfer(m_Limit, "m_Limit");
    writer.Transfer(m_Length, "m_Length");
    writer.Transfer(m_Type, "m_Type");
}

// The counts are handed over before the arrays they measure, and m_Count serves both m_Node and
// m_ID.
void Skeleton::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_Count, "m_Count");
    writer.TransferArray(m_Node, m_Count, "m_Node");
    writer.TransferArray(m_ID, m_Count, "m_ID");
    writer.Transfer(m_AxesCount, "m_AxesCount");
    writer.TransferArray(m_AxesArray, m_AxesCount, "m_AxesArray");
}

void SkeletonPose::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_Count, "m_Count");
    writer.TransferArray(m_X, m_Count, "m_X");
}

namespace
{
// The allocator returns raw memory, so the elements are constructed in place: a Node starts with
// parent -1, an ID at 0. A failed allocation gives null, which the callers store as a null link.
template<class T> T* NewArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    T* elements = memory::AllocateArray<T>(allocator, count, alignment);
    if (elements)
        for (uint32_t i = 0; i < count; ++i)
            new (&elements[i]) T();
    return elements;
}

int32_t Parent(const Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node[uint32_t(node)].m_ParentId;
}
} // namespace

Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Skeleton), 4);
    if (!memory)
        return nullptr;
    // The constructor runs before any link is set, so an array that is not requested keeps the
    // default link. All nodes start as roots without axes; the caller fills in parents and IDs.
    Skeleton* skeleton = new (memory) Skeleton();
    skeleton->m_Count = nodeCount;
    skeleton->m_AxesCount = axesCount;
    if (nodeCount > 0)
    {
        skeleton->m_Node.Set(NewArray<Node>(allocator, nodeCount, 4));
        skeleton->m_ID.Set(NewArray<uint32_t>(allocator, nodeCount, 4));
    }
    if (axesCount > 0)
        skeleton->m_AxesArray.Set(NewArray<Axes>(allocator, axesCount, 16));
    return skeleton;
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(SkeletonPose), 16);
    if (!memory)
        return nullptr;
    SkeletonPose* pose = new (memory) SkeletonPose();
    pose->m_Count = skeleton.m_Count;
    if (skeleton.m_Count > 0)
        pose->m_X.Set(NewArray<math::xform>(allocator, skeleton.m_Count, 16));
    return pose;
}

// Takes the allocator the pose was created with. A null pose is accepted, and so is one whose
// array was never allocated.
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (!pose)
        return;
    // The array goes first, since its link is stored inside the pose released next.
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = source.m_X[i];
}

void SkeletonPoseCopyIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index)
{
    // When two entries name the same destination node, the later source wins.
    for (uint32_t i = 0; i < count; ++i)
        if (index[i] >= 0)
            destination.m_X[uint32_t(index[i])] = source.m_X[i];
}

// A linear search, so the functions that call it per source node cost source count times
// destination count.
int32_t SkeletonFindNodeIndex(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        if (skeleton.m_ID[i] == id)
            return int32_t(i);
    return -1;
}

// output needs room for source.m_Count entries. The result can be passed to
// SkeletonPoseCopyIndexed, which skips the -1 entries.
void SkeletonBuildIndexArray(int32_t* output, const Skeleton& source, const Skeleton& destination)
{
    for (uint32_t i = 0; i < source.m_Count; ++i)
        output[i] = SkeletonFindNodeIndex(destination, source.m_ID[i]);
}

void SkeletonBuildReverseIndexArray(int32_t* output, const int32_t* index, const Skeleton& source, const Skeleton& destination)
{
    // Clears all destination.m_Count entries first, because the loop below writes only the matched
    // ones. With four destination nodes, index {2, -1, 2} gives {-1, -1, 2, -1}.
    for (uint32_t j = 0; j < destination.m_Count; ++j)
        output[j] = -1;
    // Only -1 is treated as unmatched; any other entry must be a valid destination index.
    for (uint32_t i = 0; i < source.m_Count; ++i)
        if (index[i] != -1)
            output[index[i]] = int32_t(i);
}

void SkeletonPoseCopyByID(const Skeleton& sourceSkeleton, const SkeletonPose& source, const Skeleton& destinationSkeleton, SkeletonPose& destination)
{
    // Does in one pass what an index array and an indexed copy do together; a prepared index array
    // saves the searches when the same pair is copied repeatedly.
    for (uint32_t i = 0; i < sourceSkeleton.m_Count; ++i)
    {
        const int32_t j = SkeletonFindNodeIndex(destinationSkeleton, sourceSkeleton.m_ID[i]);
        if (j >= 0)
            destination.m_X[uint32_t(j)] = source.m_X[i];
    }
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    // Node 0 has no parent, so its global xform is its local one. It is read without a test of the
    // count, hence the need for at least one node.
    global.m_X[0] = local.m_X[0];
    // Ascending order means the parent's global xform is ready when its child needs it. It also
    // lets local and global be the same pose, as node i is read before it is overwritten.
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        global.m_X[i] = math::xformCompose(global.m_X[uint32_t(Parent(skeleton, int32_t(i)))], local.m_X[i]);
}

void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local)
{
    // Runs from the last node down to 1. When both poses are the same object, a child must be
    // converted while its parent still holds a global value; ascending order would break that.
    for (uint32_t i = skeleton.m_Count; i-- > 1;)
        local.m_X[i] = math::xformInvCompose(global.m_X[uint32_t(Parent(skeleton, int32_t(i)))], global.m_X[i]);
    local.m_X[0] = global.m_X[0];
}

// Recurses to the ancestors first and composes on the way back. On a chain 0, 1, 2, 3 with node 3
// and stop 2, it composes 2 from the stored global of 1, then 3 from 2; that global of 1 must be
// current.
void SkeletonPoseComputeGlobalNode(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop)
{
    const int32_t parent = Parent(skeleton, node);
    if (parent == -1)
    {
        global.m_X[uint32_t(node)] = local.m_X[uint32_t(node)];
        return;
    }
    // Parents have lower indexes, so the walk toward the root ends.
    if (node != stop)
        SkeletonPoseComputeGlobalNode(skeleton, local, global, parent, stop);
    global.m_X[uint32_t(node)] = math::xformCompose(global.m_X[uint32_t(parent)], local.m_X[uint32_t(node)]);
}

void SkeletonPoseComputeGlobalQNode(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop)
{
    const int32_t parent = Parent(skeleton, node);
    if (parent == -1)
    {
        global.m_X[uint32_t(node)].q = local.m_X[uint32_t(node)].q;
        return;
    }
    if (node != stop)
        SkeletonPoseComputeGlobalQNode(skeleton, local, global, parent, stop);
    // Normalised at every node so that rounding errors do not grow along the chain.
    global.m_X[uint32_t(node)].q = math::normalize(math::quatMul(global.m_X[uint32_t(parent)].q, local.m_X[uint32_t(node)].q));
}

// Walks from the node toward the root. Passing the same index as node and stop converts one node,
// which is how the two-bone solver writes back a changed global rotation.
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop)
{
    for (;;)
    {
        const int32_t parent = Parent(skeleton, node);
        if (parent == -1)
        {
            local.m_X[uint32_t(node)] = global.m_X[uint32_t(node)];
            return;
        }
        // The child is converted before its parent, so this too works when both poses are the same
        // object.
        local.m_X[uint32_t(node)] = math::xformInvCompose(global.m_X[uint32_t(parent)], global.m_X[uint32_t(node)]);
        if (node == stop)
            return;
        node = parent;
    }
}

void SkeletonPoseComputeLocalQChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop)
{
    for (;;)
    {
        const int32_t parent = Parent(skeleton, node);
        if (parent == -1)
        {
            local.m_X[uint32_t(node)].q = global.m_X[uint32_t(node)].q;
            return;
        }
        // The conjugate of the parent's rotation undoes the product formed in
        // SkeletonPoseComputeGlobalQNode. Translations and scales of local are left alone.
        local.m_X[uint32_t(node)].q = math::normalize(math::quatMul(math::quatConj(global.m_X[uint32_t(parent)].q), global.m_X[uint32_t(node)].q));
        if (node == stop)
            return;
        node = parent;
    }
}
} // namespace motivo
