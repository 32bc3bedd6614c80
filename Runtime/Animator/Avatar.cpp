/*
 * Holds a compiled avatar constant in the asset's own allocator, reads and writes it, and answers
 * questions about its human rig. Loading reserves memory, reads the constant, then the path table;
 * SetAsset replaces both with copies. Users keep pointers into the constant, so loading, replacing
 * and destruction each message them. The queries go through IsHuman or a null check before
 * touching the rig.
 */
#include "Animator/Avatar.h"
#include "Animator/StoredImageReservation.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Avatar/AvatarTransfer.h"
#include "Motivo/Memory/CopyBlob.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageIdentifier.h"

ORBEL_IMPLEMENT_CLASS(Avatar)

namespace
{
constexpr size_t kAvatarBlockSize = 4096;
constexpr int kLeftFoot = 5;
constexpr int kRightFoot = 6;
} // namespace

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Allocator(kAvatarBlockSize), m_Users(this)
{
}

Avatar::~Avatar()
{
    // Users drop their pointers into the constant before its memory goes.
    m_Users.SendMessageToAll(kOnDidModifyAvatar);
    m_Users.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

template<class TransferFunction> void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return; // the avatar holds no object references
    else
    {
        // The size goes first because reading needs it to reserve a block before the constant
        // arrives. The reservation is capped by the bytes left in the stream, so a wrong size in
        // the data cannot ask for more than that bounds.
        transfer.Transfer(m_AvatarSize, "m_AvatarSize");
        if constexpr (TransferFunction::IsReading())
            if (!m_Avatar)
                m_Allocator.AddBlock(CappedImageReservation(m_AvatarSize, transfer.GetReader().RemainingInRange()));
        motivo::AvatarConstantField field{&m_Avatar, &m_Allocator};
        transfer.Transfer(field, "m_Avatar");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            motivo::AcceptReadAvatarConstant(field, GetName());
        transfer.Transfer(m_TOS, "m_TOS");
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Avatar)

void Avatar::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    m_Users.SendMessageToAll(kOnDidModifyAvatar);
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (!m_Avatar || m_Avatar->m_Human.IsNull() || m_Avatar->m_Human->m_Skeleton.IsNull())
        return;
    const motivo::Skeleton& human = *m_Avatar->m_Human->m_Skeleton;
    const uint32_t n = human.m_Count;
    if (n == 0 || m_Avatar->m_HumanSkeletonIndexCount == n)
        return;
    // The count is set together with the array, and to 0 when the allocation fails, so the two
    // never disagree for readers that check an index against the count.
    int32_t* index = motivo::memory::AllocateArray<int32_t>(m_Allocator, n, 4);
    m_Avatar->m_HumanSkeletonIndexArray.Set(index);
    m_Avatar->m_HumanSkeletonIndexCount = index ? n : 0;
    if (!index)
        return;
    const motivo::Skeleton none;
    motivo::SkeletonBuildIndexArray(index, human, m_Avatar->m_AvatarSkeleton.IsNull() ? none : *m_Avatar->m_AvatarSkeleton);
}

bool Avatar::IsHuman() const
{
    return m_Avatar && motivo::AvatarConstantHasHuman(*m_Avatar);
}

bool Avatar::HasRootMotion() const
{
    return m_Avatar && m_Avatar->m_RootMotionBoneIndex != -1;
}

float Avatar::GetHumanScale() const
{
    return IsHuman() ? m_Avatar->m_Human->m_Scale : 1.0f;
}

float Avatar::GetFootHeight(int bone) const
{
    // A node of 0 or more also proves that the avatar is human, which is what allows the rig to be
    // dereferenced below.
    const int node = GetHumanSkeletonIndex(bone);
    if (node < 0)
        return 0.0f;
    const motivo::Skeleton& skeleton = *m_Avatar->m_Human->m_Skeleton;
    const int32_t axes = skeleton.m_Node[uint32_t(node)].m_AxesId;
    return axes < 0 ? 0.0f : skeleton.m_AxesArray[uint32_t(axes)].m_Length;
}

float Avatar::GetLeftFeetBottomHeight() const
{
    return GetFootHeight(kLeftFoot);
}

float Avatar::GetRightFeetBottomHeight() const
{
    return GetFootHeight(kRightFoot);
}

int Avatar::GetHumanSkeletonIndex(int bone) const
{
    if (bone < 0 || bone > 53 || !IsHuman())
        return -1;
    const motivo::Human& human = *m_Avatar->m_Human;
    if (bone < 24)
        return human.m_HumanBoneIndex[bone];
    // Hand bones are renumbered from 0 within their hand. With 15 bones a hand, bone 40 is past
    // the left hand's 24 to 38 and becomes 40 - 24 - 15 = 1 of the right hand. An absent hand
    // gives -1.
    const motivo::OffsetPtr<motivo::Hand>& hand = bone < 24 + motivo::kHandBoneCount ? human.m_LeftHand : human.m_RightHand;
    const int handBone = bone < 24 + motivo::kHandBoneCount ? bone - 24 : bone - 24 - motivo::kHandBoneCount;
    return hand.IsNull() ? -1 : hand->m_HandBoneIndex[handBone];
}

void Avatar::SetAsset(motivo::AvatarConstant& constant, const TOSMap& tos)
{
    m_Allocator.Reset();
    size_t length = 0;
    // A failed copy leaves the constant null and the size 0, which IsValid then reports.
    m_Avatar = motivo::memory::CopyBlob(constant, m_Allocator, &length);
    m_AvatarSize = m_Avatar ? uint32_t(length) : 0;
    m_TOS = tos;
    m_Users.SendMessageToAll(kOnDidModifyAvatar);
}
