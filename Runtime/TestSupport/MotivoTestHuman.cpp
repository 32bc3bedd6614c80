#include "TestSupport/MotivoTestHuman.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

using namespace motivo;
using motivo::math::float4;

namespace motivo_test
{
namespace
{
struct FigureNode
{
    int32_t parent;
    int32_t bone; // body bone, -1 for the root
    float x, y, z;
    char part; // 'l' leg, 'a' arm, 'b' body: which proportion scales it
};

// Node 0 is the hierarchy's root at the origin, the hips 1 high, the feet 0.08 above ground.
const FigureNode kNodes[] = {
    {-1, -1, 0, 0, 0, 'b'},     {0, 0, 0, 1, 0, 'b'},                                      // 1 hips
    {1, 1, 0.1f, 0.95f, 0, 'l'}, {2, 3, 0.1f, 0.5f, 0.02f, 'l'},                           // 2, 3 left leg
    {3, 5, 0.1f, 0.08f, 0, 'l'}, {4, 19, 0.1f, 0.02f, 0.1f, 'l'},                          // 4, 5 left foot, toes
    {1, 2, -0.1f, 0.95f, 0, 'l'}, {6, 4, -0.1f, 0.5f, 0.02f, 'l'},                         // 6, 7 right leg
    {7, 6, -0.1f, 0.08f, 0, 'l'}, {8, 20, -0.1f, 0.02f, 0.1f, 'l'},                        // 8, 9
    {1, 7, 0, 1.1f, 0, 'b'},     {10, 8, 0, 1.3f, 0, 'b'},                                 // 10 spine, 11 chest
    {11, 9, 0, 1.5f, 0, 'b'},    {12, 10, 0, 1.6f, 0, 'b'},                                // 12 neck, 13 head
    {11, 11, 0.05f, 1.45f, 0, 'b'}, {14, 13, 0.2f, 1.45f, 0, 'a'},                         // 14 shoulder, 15 upper arm
    {15, 15, 0.5f, 1.45f, -0.02f, 'a'}, {16, 17, 0.75f, 1.45f, 0, 'a'},                    // 16 forearm, 17 hand
    {11, 12, -0.05f, 1.45f, 0, 'b'}, {18, 14, -0.2f, 1.45f, 0, 'a'},                       // 18, 19
    {19, 16, -0.5f, 1.45f, -0.02f, 'a'}, {20, 18, -0.75f, 1.45f, 0, 'a'},                  // 20, 21
    {13, 21, 0.03f, 1.65f, 0.05f, 'b'}, {13, 22, -0.03f, 1.65f, 0.05f, 'b'}, {13, 23, 0, 1.58f, 0.05f, 'b'},
};
} // namespace

HumanFigure::HumanFigure(const HumanFigureProportions& proportions, const std::vector<int32_t>& unmapped)
    : allocator(std::make_unique<memory::ChainedAllocator>(1 << 17))
{
    const uint32_t n = uint32_t(sizeof(kNodes) / sizeof(kNodes[0]));
    skeleton = CreateSkeleton(n, n, *allocator);
    global = CreateSkeletonPose(*skeleton, *allocator);
    for (uint32_t i = 0; i < n; ++i)
    {
        const FigureNode& node = kNodes[i];
        skeleton->m_Node[i].m_ParentId = node.parent;
        skeleton->m_Node[i].m_AxesId = int32_t(i);
        skeleton->m_ID[i] = 1000 + i;
        // Legs scale down from the hips, arms out from the shoulders.
        float4 p{node.x, node.y, node.z, 0.0f};
        if (node.part == 'l')
            p = {node.x, 1.0f - (1.0f - node.y) * proportions.legs, node.z * proportions.legs, 0.0f};
        else if (node.part == 'a')
            p = {node.x > 0 ? 0.05f + (node.x - 0.05f) * proportions.arms : -0.05f + (node.x + 0.05f) * proportions.arms, node.y,
                 node.z * proportions.arms, 0.0f};
        // The whole figure scales about the ground point under the hips; the legs' own scale
        // lifts the upper body so that the feet stay at the ground.
        const float lift = (proportions.legs - 1.0f) * 1.0f;
        global->m_X[i].t = float4{p.x * proportions.height, (p.y + lift) * proportions.height, p.z * proportions.height, 0.0f};
    }
    global->m_X[0].t = float4{};
    human = HumanCreate(skeleton, CreateSkeletonPose(*skeleton, *allocator), 0, n, *allocator);
    for (uint32_t i = 0; i < n; ++i)
    {
        if (kNodes[i].bone < 0)
            continue;
        bool skip = false;
        for (int32_t b : unmapped)
            skip = skip || b == kNodes[i].bone;
        if (!skip)
            human->m_HumanBoneIndex[kNodes[i].bone] = int32_t(i);
    }
    HumanAdjustMass(*human);
    HumanSetupAxes(*human, *global);
    HumanSetupCollider(*human, *global);
    for (SkeletonPose*& pose : poses)
        pose = CreateSkeletonPose(*skeleton, *allocator);
}

HumanFigure::~HumanFigure() = default;

int32_t HumanFigure::Node(int32_t bone) const { return human->m_HumanBoneIndex[bone]; }

AvatarConstant* HumanFigure::MakeAvatar()
{
    const uint32_t n = skeleton->m_Count;
    Skeleton* avatarSkeleton = CreateSkeleton(n + 1, 0, *allocator);
    avatarSkeleton->m_ID[0] = 1;
    for (uint32_t i = 0; i < n; ++i)
    {
        avatarSkeleton->m_Node[i + 1].m_ParentId = skeleton->m_Node[i].m_ParentId + 1;
        avatarSkeleton->m_ID[i + 1] = skeleton->m_ID[i];
    }
    SkeletonPose* pose = CreateSkeletonPose(*avatarSkeleton, *allocator);
    for (uint32_t i = 0; i < n; ++i)
        pose->m_X[i + 1] = human->m_SkeletonPose->m_X[i];
    return BuildAvatarConstant(avatarSkeleton, pose, pose, human, nullptr, -1, motivo::math::xform(), *allocator);
}
} // namespace motivo_test
