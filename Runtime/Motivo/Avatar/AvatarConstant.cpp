/*
 * Sets up the default human record and streams a finished avatar constant, with the records it
 * holds, into a BlobWriter. AvatarConstant::Transfer is the root of the walk, and Human, Hand,
 * Handle and Collider each pass their own members. Members are passed in the order the structs
 * declare them, with each count ahead of the array it sizes. The two must change together when a
 * field is added or moved.
 */
#include "Motivo/Avatar/AvatarConstant.h"

#include "Motivo/Human/HumanTables.h"

#include "Serialization/Blob/BlobWriter.h"

namespace motivo
{
namespace
{
// Taking the array by reference keeps its length in the type, so N cannot disagree with the
// member. Elements go out one by one with no count before them: m_HumanBoneIndex becomes 24 "data"
// entries.
template<class T, size_t N> void TransferFixed(BlobWriter& writer, T (&elements)[N])
{
    for (T& element : elements)
        writer.Transfer(element, "data");
}
} // namespace

Hand::Hand()
{
    // m_HandBoneIndex has no initialiser in the struct, so a new hand gets its values from this
    // call alone.
    HandConstruct(*this);
}

Human::Human()
{
    // The human's mass fractions divide the default masses by their sum.
    float total = 0.0f;
    // The sum must be complete before the first division below, hence two passes. If the defaults
    // added up to 80, a bone of mass 2 would get 0.025.
    for (int b = 0; b < 24; ++b)
        total += HumanBoneDefaultMass(b);
    for (int b = 0; b < 24; ++b)
    {
        // Index 0 is a real node, so an unmapped bone needs -1.
        m_HumanBoneIndex[b] = -1;
        m_ColliderIndex[b] = -1;
        m_HumanBoneMass[b] = HumanBoneDefaultMass(b) / total;
    }
}

// Replaces the whole record, so counts and links go back to their defaults along with the numbers.
void HumanInit(Human& human)
{
    human = Human();
}

bool AvatarConstantHasHuman(const AvatarConstant& constant)
{
    // The tests run from the outer link inwards, since each one guards the next access. A human
    // whose skeleton has no nodes counts as no human, and callers may dereference both m_Human and
    // m_Skeleton after a true result.
    const Human* human = constant.m_Human.Get();
    return human && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
}

void Hand::Transfer(BlobWriter& writer)
{
    TransferFixed(writer, m_HandBoneIndex);
}

void Handle::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_X, "m_X");
    writer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
    writer.Transfer(m_ID, "m_ID");
}

void Collider::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_X, "m_X");
    writer.Transfer(m_Type, "m_Type");
    writer.Transfer(m_XMotionType, "m_XMotionType");
    writer.Transfer(m_YMotionType, "m_YMotionType");
    writer.Transfer(m_ZMotionType, "m_ZMotionType");
    writer.Transfer(m_MinLimitX, "m_MinLimitX");
    writer.Transfer(m_MaxLimitX, "m_MaxLimitX");
    writer.Transfer(m_MaxLimitY, "m_MaxLimitY");
    writer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
}

void Human::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_RootX, "m_RootX");
    writer.Transfer(m_Skeleton, "m_Skeleton");
    writer.Transfer(m_SkeletonPose, "m_SkeletonPose");
    writer.Transfer(m_LeftHand, "m_LeftHand");
    writer.Transfer(m_RightHand, "m_RightHand");
    writer.Transfer(m_HandlesCount, "m_HandlesCount");
    // The length comes from the count member just passed, so both must describe the same
    // allocation.
    writer.TransferArray(m_Handles, m_HandlesCount, "m_Handles");
    writer.Transfer(m_ColliderCount, "m_ColliderCount");
    writer.TransferArray(m_ColliderArray, m_ColliderCount, "m_ColliderArray");
    TransferFixed(writer, m_HumanBoneIndex);
    TransferFixed(writer, m_HumanBoneMass);
    TransferFixed(writer, m_ColliderIndex);
    writer.Transfer(m_Scale, "m_Scale");
    writer.Transfer(m_ArmTwist, "m_ArmTwist");
    writer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
    writer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
    writer.Transfer(m_LegTwist, "m_LegTwist");
    writer.Transfer(m_ArmStretch, "m_ArmStretch");
    writer.Transfer(m_LegStretch, "m_LegStretch");
    writer.Transfer(m_FeetSpacing, "m_FeetSpacing");
    writer.Transfer(m_HasLeftHand, "m_HasLeftHand");
    writer.Transfer(m_HasRightHand, "m_HasRightHand");
}

void AvatarConstant::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
    writer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
    writer.Transfer(m_DefaultPose, "m_DefaultPose");
    writer.Transfer(m_SkeletonNameIDCount, "m_SkeletonNameIDCount");
    writer.TransferArray(m_SkeletonNameIDArray, m_SkeletonNameIDCount, "m_SkeletonNameIDArray");
    // The human is reached through a link and may be absent, as AvatarConstantHasHuman allows for.
    writer.Transfer(m_Human, "m_Human");
    writer.Transfer(m_HumanSkeletonIndexCount, "m_HumanSkeletonIndexCount");
    writer.TransferArray(m_HumanSkeletonIndexArray, m_HumanSkeletonIndexCount, "m_HumanSkeletonIndexArray");
    writer.Transfer(m_HumanSkeletonReverseIndexCount, "m_HumanSkeletonReverseIndexCount");
    writer.TransferArray(m_HumanSkeletonReverseIndexArray, m_HumanSkeletonReverseIndexCount, "m_HumanSkeletonReverseIndexArray");
    writer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    writer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
    writer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
    writer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
    writer.Transfer(m_RootMotionSkeletonIndexCount, "m_RootMotionSkeletonIndexCount");
    writer.TransferArray(m_RootMotionSkeletonIndexArray, m_RootMotionSkeletonIndexCount, "m_RootMotionSkeletonIndexArray");
}
} // namespace motivo
