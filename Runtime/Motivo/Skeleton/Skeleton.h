#pragma once

// A rig as the runtime sees it: a flat array of nodes, each naming its parent by a lower index
// and carrying the 32-bit ID of its transform path, with optional limit frames; and poses of
// such a skeleton, one xform per node, local (to the parent node) or global (to the root space).
#include "Motivo/Math/xform.h"
#include "Motivo/OffsetPtr.h"

#include <cstdint>

class BlobWriter;

namespace motivo
{
namespace memory
{
class Allocator;
}

struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;

    void Transfer(BlobWriter& writer);
};

// Angle range per axis; the minimum lies above the maximum until a builder sets them.
struct Limit
{
    math::float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    math::float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};

    void Transfer(BlobWriter& writer);
};

// The limit frame of a node (radians).
struct Axes
{
    math::float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;

    void Transfer(BlobWriter& writer);
};

// m_Count counts both m_Node and m_ID. Node 0 is the root; every other node's parent has a
// lower index. IDs are meant to be unique (searches take the first match).
struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    void Transfer(BlobWriter& writer);
};

struct alignas(16) SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;

    void Transfer(BlobWriter& writer);
};

// Creation and release. A failed allocation leaves its pointer null (counts as requested).
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
// count = the skeleton's node count, every xform the identity.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

// The first min(source, destination) xforms.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
// destination[index[i]] = source[i] for i < count; entries of -1 (no such node) are skipped.
void SkeletonPoseCopyIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index);
// The first node with the ID, -1 when none.
int32_t SkeletonFindNodeIndex(const Skeleton& skeleton, uint32_t id);
// output[i] = the first destination node with source node i's ID, or -1.
void SkeletonBuildIndexArray(int32_t* output, const Skeleton& source, const Skeleton& destination);
// output[j] = the last source node i with index[i] = j, or -1.
void SkeletonBuildReverseIndexArray(int32_t* output, const int32_t* index, const Skeleton& source, const Skeleton& destination);
// Each source xform to the first destination node with the same ID; unmatched ones skipped.
void SkeletonPoseCopyByID(const Skeleton& sourceSkeleton, const SkeletonPose& source, const Skeleton& destinationSkeleton, SkeletonPose& destination);

// Local to global and back over the whole skeleton (at least one node).
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local);
// The global xform of node and of its ancestors up to and including stop (or the root when
// stop is not on the chain); stop itself is composed from its parent's stored global xform.
void SkeletonPoseComputeGlobalNode(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop);
// The same walk on rotations only; translations and scales of global are not touched.
void SkeletonPoseComputeGlobalQNode(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node, int32_t stop);
// The local xforms of node and its ancestors up to and including stop (or the root).
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop);
void SkeletonPoseComputeLocalQChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node, int32_t stop);
} // namespace motivo
