#pragma once

// The avatar constant: the skeleton of a whole animated hierarchy with its poses, the human rig
// of a humanoid (its own skeleton, hands, handles and colliders), the index maps between the
// two skeletons and the root-motion skeleton. Built once per avatar asset, read-only after.
#include "Motivo/Math/xform.h"
#include "Motivo/OffsetPtr.h"
#include "Motivo/Skeleton/Skeleton.h"

#include <cstdint>

class BlobWriter;

namespace motivo
{
enum
{
    kHandBoneCount = 15,
};

// The human skeleton node of each hand bone, -1 when not mapped.
struct Hand
{
    int32_t m_HandBoneIndex[kHandBoneCount];

    Hand();
    void Transfer(BlobWriter& writer);
};

struct Handle
{
    math::xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;

    void Transfer(BlobWriter& writer);
};

// The human collider record (not the physics component).
struct Collider
{
    math::xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    void Transfer(BlobWriter& writer);
};

// A new Human holds the default record (HumanInit): bone and collider indexes -1, the default
// mass fractions, scale 1, twists 0.5, stretches 0.05, no hands.
struct Human
{
    math::xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    int32_t m_HumanBoneIndex[24];
    float m_HumanBoneMass[24];
    int32_t m_ColliderIndex[24];
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();
    void Transfer(BlobWriter& writer);
};

struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    void Transfer(BlobWriter& writer);
};

// The default Human record.
void HumanInit(Human& human);
// A human rig counts when its skeleton has a node.
bool AvatarConstantHasHuman(const AvatarConstant& constant);
} // namespace motivo
