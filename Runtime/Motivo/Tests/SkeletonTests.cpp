/*
 * Exercises skeletons and poses: their creation, node search by ID, copies between poses, and
 * conversion between parent-relative and global transforms. MakeSkeleton builds small trees from
 * parent lists; MakeRandomRig fills a Rig with a random tree and a local pose. The round-trip test
 * then runs local to global and back, and checks the global positions against Matrix products
 * computed in double precision, apart from the library's own math. Parents come before their
 * children in these trees, which the reference loop relies on. Several tests fill poses with known
 * values first, so that an untouched node can be told from a written one.
 */
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace motivo;
using motivo::math::float4;
using motivo::math::xform;
using motivo_test::ExpectNear4;

namespace
{
// A skeleton made with the creator: parents and IDs as given.
Skeleton* MakeSkeleton(memory::Allocator& allocator, const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids)
{
    // The axes count is 0, so these skeletons carry no limit frames.
    Skeleton* skeleton = CreateSkeleton(uint32_t(parents.size()), 0, allocator);
    for (size_t i = 0; i < parents.size(); ++i)
    {
        skeleton->m_Node[uint32_t(i)].m_ParentId = parents[i];
        // An empty list gives the distinct IDs 100, 101, 102 and so on; otherwise ids needs at
        // least one entry per parent.
        skeleton->m_ID[uint32_t(i)] = ids.empty() ? uint32_t(100 + i) : ids[i];
    }
    return skeleton;
}

// Unit quaternion for a turn of angle radians about an axis of any length but zero, since the axis
// is divided by its length. For example (0, 0, 2) with angle pi gives (0, 0, 1, 0), up to
// rounding.
float4 Quat(float ax, float ay, float az, float angle)
{
    const float n = std::sqrt(ax * ax + ay * ay + az * az);
    const float s = std::sin(angle / 2.0f) / n;
    return {ax * s, ay * s, az * s, std::cos(angle / 2.0f)};
}

// Independent reference: each xform as a 4x4 matrix T R S in double precision; a world point is
// the product of the matrices from the root down applied to the point.
struct Matrix
{
    // Three rows of four: the left 3x3 block holds rotation and scale, column 3 the translation.
    // The bottom row 0 0 0 1 is implied and never stored.
    double m[3][4];
};

Matrix ToMatrix(const xform& x)
{
    const double qx = x.q.x, qy = x.q.y, qz = x.q.z, qw = x.q.w;
    // This form of the rotation matrix holds only for a unit quaternion; another length would mix
    // a false scale into the result.
    const double r[3][3] = {{1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qz * qw), 2 * (qx * qz + qy * qw)},
                            {2 * (qx * qy + qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qx * qw)},
                            {2 * (qx * qz - qy * qw), 2 * (qy * qz + qx * qw), 1 - 2 * (qx * qx + qy * qy)}};
    const double s[3] = {x.s.x, x.s.y, x.s.z};
    const double t[3] = {x.t.x, x.t.y, x.t.z};
    Matrix out;
    for (int i = 0; i < 3; ++i)
    {
        // Scaling the columns, not the rows, makes the scale act before the rotation, as T R S
        // asks.
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = r[i][j] * s[j];
        out.m[i][3] = t[i];
    }
    return out;
}

// Applies b first and then a, so the parent's matrix has to be the left argument.
Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // The implied bottom row of b is 1 in column 3 and 0 elsewhere, so a's translation
            // enters the sum in that column alone.
            double v = j == 3 ? a.m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                v += a.m[i][k] * b.m[k][j];
            out.m[i][j] = v;
        }
    return out;
}

// The pointers stay null until MakeRandomRig fills them from chain. local is the input, global is
// computed from it, and back is computed from global to be compared with local.
struct Rig
{
    memory::MotivoAllocator allocator{kMemAnimation};
    memory::ChainedAllocator chain{4096};
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* back = nullptr;
};

// A random tree of n nodes: every parent below its node, rotations, translations, and scales
// of 0.5 to 2, per axis or the same on all three.
void MakeRandomRig(Rig& rig, std::mt19937& random, uint32_t n, bool uniformScale)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), scale(0.5f, 2.0f), angle(-3.0f, 3.0f);
    std::vector<int32_t> parents(n, -1);
    // Drawing from 0 to i - 1 keeps each parent's index below its child's, so one ascending pass
    // meets parents first. Node 0 keeps -1 and is the only root; node 1 always hangs under it.
    for (uint32_t i = 1; i < n; ++i)
        parents[i] = int32_t(std::uniform_int_distribution<uint32_t>(0, i - 1)(random));
    rig.skeleton = MakeSkeleton(rig.chain, parents, {});
    rig.local = CreateSkeletonPose(*rig.skeleton, rig.chain);
    rig.global = CreateSkeletonPose(*rig.skeleton, rig.chain);
    rig.back = CreateSkeletonPose(*rig.skeleton, rig.chain);
    for (uint32_t i = 0; i < n; ++i)
    {
        xform& x = rig.local->m_X[i];
        x.t = {unit(random), unit(random), unit(random), 0.0f};
        // The offset on z gives an all-zero draw the axis (0, 0, 0.01), where Quat would otherwise
        // divide by zero.
        x.q = Quat(unit(random), unit(random), unit(random) + 0.01f, angle(random));
        x.s = {scale(random), scale(random), scale(random), 1.0f};
        // All three scales are drawn before y and z are overwritten, so both kinds of rig take the
        // same number of scale draws.
        if (uniformScale)
            x.s.y = x.s.z = x.s.x;
    }
}
} // namespace

TEST(Skeleton, CreatorsGiveDefaultRecords)
{
    memory::ChainedAllocator chain(4096);
    Skeleton* skeleton = CreateSkeleton(3, 2, chain);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->m_Count, 3u);
    EXPECT_EQ(skeleton->m_AxesCount, 2u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(skeleton->m_Node[i].m_ParentId, -1);
        EXPECT_EQ(skeleton->m_Node[i].m_AxesId, -1);
    }
    // The second entry is checked rather than the first, so the alignment has to hold for the
    // stride of the array and not just for its start.
    const Axes& axes = skeleton->m_AxesArray[1];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&axes) % 16, 0u);
    ExpectNear4(axes.m_PreQ, {0, 0, 0, 1}, 0.0f);
    ExpectNear4(axes.m_Sgn, {1, 1, 1, 1}, 0.0f);
    // The default minimum lies above the default maximum, so a new frame starts with an inverted
    // range.
    ExpectNear4(axes.m_Limit.m_Min, {1, 1, 1, 1}, 0.0f);
    ExpectNear4(axes.m_Limit.m_Max, {-1, -1, -1, -1}, 0.0f);
    EXPECT_EQ(axes.m_Length, 1.0f);
    EXPECT_EQ(axes.m_Type, 3u);

    SkeletonPose* pose = CreateSkeletonPose(*skeleton, chain);
    ASSERT_EQ(pose->m_Count, 3u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pose->m_X.Get()) % 16, 0u);
    ExpectNear4(pose->m_X[2].q, {0, 0, 0, 1}, 0.0f);
    ExpectNear4(pose->m_X[2].s, {1, 1, 1, 1}, 0.0f);

    // Zero counts still give a skeleton, but its arrays are null, and a search has to report -1
    // without reading them.
    Skeleton* empty = CreateSkeleton(0, 0, chain);
    EXPECT_TRUE(empty->m_Node.IsNull());
    EXPECT_TRUE(empty->m_ID.IsNull());
    EXPECT_TRUE(empty->m_AxesArray.IsNull());
    EXPECT_EQ(SkeletonFindNodeIndex(*empty, 5), -1);

    // The pose is created and destroyed with the same allocator; the skeleton it was sized from
    // stays in the chain.
    memory::MotivoAllocator heap(kMemAnimation);
    SkeletonPose* own = CreateSkeletonPose(*skeleton, heap);
    DestroySkeletonPose(own, heap);     // frees both blocks (checked by the leak sanitizer)
    DestroySkeletonPose(nullptr, heap); // ignored
}

TEST(Skeleton, SearchesAndIndexMaps)
{
    memory::ChainedAllocator chain(4096);
    // Source IDs 7, 8, 9, 8; destination IDs 9, 7, 7, 5.
    Skeleton* source = MakeSkeleton(chain, {-1, 0, 1, 1}, {7, 8, 9, 8});
    Skeleton* destination = MakeSkeleton(chain, {-1, 0, 0, 2}, {9, 7, 7, 5});
    EXPECT_EQ(SkeletonFindNodeIndex(*destination, 7), 1); // the lower of two matches
    EXPECT_EQ(SkeletonFindNodeIndex(*destination, 8), -1);

    int32_t index[4];
    // Entry i is the destination node for source node i: ID 7 goes to node 1, the first of two
    // matches, 9 goes to node 0, and 8 has no match at either of its places.
    SkeletonBuildIndexArray(index, *source, *destination);
    EXPECT_EQ(std::vector<int32_t>(index, index + 4), (std::vector<int32_t>{1, -1, 0, -1}));

    // Two source nodes onto destination node 2: the later one stays.
    const int32_t twice[4] = {2, -1, 2, 0};
    int32_t reverse[4];
    // Entry i is now the source node for destination node i. Source nodes 0 and 2 both claim
    // destination 2, which ends as 2; source 3 claims destination 0; nobody claims 1 and 3, so
    // they read -1.
    SkeletonBuildReverseIndexArray(reverse, twice, *source, *destination);
    EXPECT_EQ(std::vector<int32_t>(reverse, reverse + 4), (std::vector<int32_t>{3, -1, 2, -1}));

    SkeletonPose* from = CreateSkeletonPose(*source, chain);
    SkeletonPose* to = CreateSkeletonPose(*destination, chain);
    for (uint32_t i = 0; i < 4; ++i)
        from->m_X[i].t = {float(i + 1), 0, 0, 0};
    // Destination node 2 also has ID 7 but keeps its default translation, because just the first
    // match is written.
    SkeletonPoseCopyByID(*source, *from, *destination, *to);
    EXPECT_EQ(to->m_X[0].t.x, 3.0f); // ID 9
    EXPECT_EQ(to->m_X[1].t.x, 1.0f); // ID 7 (first match only)
    EXPECT_EQ(to->m_X[2].t.x, 0.0f);
    EXPECT_EQ(to->m_X[3].t.x, 0.0f);

    // A shorter destination takes only its own count.
    Skeleton* two = MakeSkeleton(chain, {-1, 0}, {});
    SkeletonPose* short2 = CreateSkeletonPose(*two, chain);
    // This copy goes by position: the IDs here are 100 and 101, none of which the source has.
    SkeletonPoseCopy(*from, *short2);
    EXPECT_EQ(short2->m_X[1].t.x, 2.0f);
}

// The index array of a human skeleton holds -1 for nodes the avatar skeleton lacks: those are
// skipped instead of written in front of the pose (the sanitizer sees any such write).
TEST(Skeleton, IndexedCopySkipsUnmatchedNodes)
{
    memory::MotivoAllocator heap(kMemAnimation);
    memory::ChainedAllocator chain(4096);
    Skeleton* skeleton = MakeSkeleton(chain, {-1, 0, 1}, {});
    SkeletonPose* source = CreateSkeletonPose(*skeleton, chain);
    SkeletonPose* destination = CreateSkeletonPose(*skeleton, heap);
    for (uint32_t i = 0; i < 3; ++i)
        source->m_X[i].t = {float(i + 1), 0, 0, 0};
    // Source node 0 is dropped, node 1 lands on destination 0 with x = 2, and node 2 lands on 2
    // with x = 3. Destination 1 gets nothing and keeps 0.
    const int32_t index[3] = {-1, 0, 2};
    SkeletonPoseCopyIndexed(*source, *destination, 3, index);
    EXPECT_EQ(destination->m_X[0].t.x, 2.0f);
    EXPECT_EQ(destination->m_X[1].t.x, 0.0f);
    EXPECT_EQ(destination->m_X[2].t.x, 3.0f);
    DestroySkeletonPose(destination, heap);
}

TEST(Skeleton, LocalAndGlobalPosesRoundTripOnRandomRigs)
{
    // The seed is fixed and one generator runs through all the cases, so adding or reordering
    // cases changes the rigs of those that follow.
    std::mt19937 random(1234);
    for (uint32_t n : {1u, 2u, 7u, 40u})
    for (bool uniform : {true, false})
    {
        SCOPED_TRACE(testing::Message() << n << (uniform ? " nodes, uniform scales" : " nodes, scales per axis"));
        Rig rig;
        MakeRandomRig(rig, random, n, uniform);
        SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        // With uniform scales every global position is the matrix product of its chain applied
        // to the origin (per-axis scales under rotations would shear, which xforms do not hold).
        std::vector<Matrix> world(n);
        for (uint32_t i = 0; i < n && uniform; ++i)
        {
            const int32_t parent = rig.skeleton->m_Node[i].m_ParentId;
            // The parent's matrix is already in world, because its index is lower than i.
            world[i] = parent < 0 ? ToMatrix(rig.local->m_X[i]) : Multiply(world[uint32_t(parent)], ToMatrix(rig.local->m_X[i]));
            const xform& g = rig.global->m_X[i];
            EXPECT_NEAR(g.t.x, world[i].m[0][3], 1e-3);
            EXPECT_NEAR(g.t.y, world[i].m[1][3], 1e-3);
            EXPECT_NEAR(g.t.z, world[i].m[2][3], 1e-3);
        }
        SkeletonPoseComputeLocal(*rig.skeleton, *rig.global, *rig.back);
        for (uint32_t i = 0; i < n; ++i)
        {
            SCOPED_TRACE(i);
            const xform& a = rig.local->m_X[i];
            const xform& b = rig.back->m_X[i];
            ExpectNear4({b.t.x, b.t.y, b.t.z, 0}, {a.t.x, a.t.y, a.t.z, 0}, 1e-3f);
            // q and -q are the same rotation, so the sign of the dot product first turns b.q to
            // the side of a.q; with a dot of -1 it is negated.
            ExpectNear4(b.q * math::sgn(math::dot(a.q, b.q)), a.q, 1e-4f);
            ExpectNear4({b.s.x, b.s.y, b.s.z, 0}, {a.s.x, a.s.y, a.s.z, 0}, 1e-4f);
        }
        if (n == 1)
        {
            // A lone root has no parent to combine with, so its values must come through exactly,
            // without a tolerance.
            EXPECT_EQ(rig.global->m_X[0].t.x, rig.local->m_X[0].t.x);
            EXPECT_EQ(rig.back->m_X[0].q.w, rig.local->m_X[0].q.w);
        }
    }
}

TEST(Skeleton, AZeroParentScaleGivesTheLargestFloat)
{
    memory::ChainedAllocator chain(4096);
    Skeleton* skeleton = MakeSkeleton(chain, {-1, 0}, {});
    SkeletonPose* global = CreateSkeletonPose(*skeleton, chain);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, chain);
    global->m_X[0].s = {0.0f, 1.0f, 1.0f, 1.0f};
    global->m_X[1].t = {2.0f, 0.0f, 0.0f, 0.0f};
    global->m_X[1].s = {0.5f, 1.0f, 1.0f, 1.0f};
    SkeletonPoseComputeLocal(*skeleton, *global, *local);
    // Twice the largest float overflows to infinity, so the expected translation is infinite. The
    // scale, half the largest float or about 1.7e38, stays finite, which the last check confirms.
    EXPECT_FLOAT_EQ(local->m_X[1].t.x, 2.0f * 3.40282347e+38f);
    EXPECT_FLOAT_EQ(local->m_X[1].s.x, 0.5f * 3.40282347e+38f);
    EXPECT_FALSE(std::isinf(local->m_X[1].s.x));
}

// Node and chain walks on the chain 0 - 1 - 2 - 3 with a side node 4 under 1.
TEST(Skeleton, NodeAndChainWalksTouchOnlyTheirNodes)
{
    memory::ChainedAllocator chain(4096);
    Skeleton* skeleton = MakeSkeleton(chain, {-1, 0, 1, 2, 1}, {});
    SkeletonPose* local = CreateSkeletonPose(*skeleton, chain);
    for (uint32_t i = 0; i < 5; ++i)
    {
        local->m_X[i].t = {1.0f, 0.0f, 0.0f, 0.0f};
        local->m_X[i].q = Quat(0, 0, 1, 0.3f);
        local->m_X[i].s = {1.0f, 2.0f, 1.0f, 1.0f};
    }
    SkeletonPose* full = CreateSkeletonPose(*skeleton, chain);
    SkeletonPoseComputeGlobal(*skeleton, *local, *full);

    const float4 marker{99.0f, 99.0f, 99.0f, 99.0f};
    struct Case
    {
        const char* what;
        // The walk climbs from node to stop, both included, or on to the root if stop is not met
        // on the way.
        int32_t node, stop;
        std::vector<int> recomputed; // nodes given their full global xform
    };
    const Case cases[] = {
        {"up to the root when the stop is off the chain", 3, 4, {0, 1, 2, 3}},
        {"from the stop's stored parent", 3, 2, {2, 3}},
        {"stop equal to the node", 3, 3, {3}},
        {"the root alone", 0, 0, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SkeletonPose* global = CreateSkeletonPose(*skeleton, chain);
        for (uint32_t i = 0; i < 5; ++i)
            global->m_X[i] = full->m_X[i];
        // Nodes the walk must compute are spoilt first, except stored parents it reads.
        for (int i : c.recomputed)
            global->m_X[uint32_t(i)].t = marker;
        SkeletonPoseComputeGlobalNode(*skeleton, *local, *global, c.node, c.stop);
        for (uint32_t i = 0; i < 5; ++i)
            ExpectNear4(global->m_X[i].t, full->m_X[i].t, 1e-5f);

        SkeletonPose* back = CreateSkeletonPose(*skeleton, chain);
        // Here every node starts as the marker, so a write outside the walk shows too. With node 3
        // and stop 2, nodes 0, 1 and 4 must still read 99.
        for (uint32_t i = 0; i < 5; ++i)
            back->m_X[i].t = marker;
        SkeletonPoseComputeLocalChain(*skeleton, *full, *back, c.node, c.stop);
        for (uint32_t i = 0; i < 5; ++i)
        {
            const bool onChain = std::find(c.recomputed.begin(), c.recomputed.end(), int(i)) != c.recomputed.end();
            ExpectNear4(back->m_X[i].t, onChain ? local->m_X[i].t : marker, 1e-5f);
        }
    }

    // The rotation-only walks leave translations and scales as they were.
    SkeletonPose* rotations = CreateSkeletonPose(*skeleton, chain);
    // Node 4 is not above node 3, so the walk reaches the root and adds four turns of 0.3, giving
    // 1.2 radians about z.
    SkeletonPoseComputeGlobalQNode(*skeleton, *local, *rotations, 3, 4);
    ExpectNear4(rotations->m_X[3].q, full->m_X[3].q, 1e-5f);
    ExpectNear4(rotations->m_X[3].t, {0, 0, 0, 0}, 0.0f);
    ExpectNear4(rotations->m_X[3].s, {1, 1, 1, 1}, 0.0f);
    SkeletonPose* localRotations = CreateSkeletonPose(*skeleton, chain);
    // Stopping at node 1 leaves node 0 at the identity, although its local rotation is 0.3
    // radians.
    SkeletonPoseComputeLocalQChain(*skeleton, *full, *localRotations, 3, 1);
    ExpectNear4(localRotations->m_X[2].q, local->m_X[2].q, 1e-5f);
    ExpectNear4(localRotations->m_X[0].q, {0, 0, 0, 1}, 0.0f);
    ExpectNear4(localRotations->m_X[2].t, {0, 0, 0, 0}, 0.0f);
}
