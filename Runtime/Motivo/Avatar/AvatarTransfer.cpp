/*
 * Moves an avatar constant to and from serialized data and checks the result of a read. One
 * TransferFields template per record lists its fields for reading, writing and type tree building
 * alike, so the order and names there are the stored layout. AvatarConstantField::Transfer starts
 * at the root and keeps the first problem it learns of in readError. AcceptReadAvatarConstant then
 * hands that error on together with ValidateAvatarConstant, which checks the links, counts and
 * indexes between the records. The checks belong after the read, because they compare records that
 * are stored apart.
 */
#include "Motivo/Avatar/AvatarTransfer.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Memory/RecordTransfer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Serialization/SerializedFile/SerializedFile.h"

namespace motivo
{
// The name is the C++ type's own spelling, so renaming a struct also changes its record type name.
#define MOTIVO_RECORD_TYPE_NAME(T) \
    template<> const char* RecordTypeName<T>() { return #T; }
MOTIVO_RECORD_TYPE_NAME(Skeleton)
MOTIVO_RECORD_TYPE_NAME(SkeletonPose)
MOTIVO_RECORD_TYPE_NAME(Node)
MOTIVO_RECORD_TYPE_NAME(Axes)
MOTIVO_RECORD_TYPE_NAME(Limit)
MOTIVO_RECORD_TYPE_NAME(Human)
MOTIVO_RECORD_TYPE_NAME(Hand)
MOTIVO_RECORD_TYPE_NAME(Handle)
MOTIVO_RECORD_TYPE_NAME(Collider)
#undef MOTIVO_RECORD_TYPE_NAME

// Stored element sizes: the file packs what memory pads.
template<> constexpr bool kBytewiseRecord<Node> = true;
// Two 4-byte ids. These sizes must follow the field lists below: a field added there without a
// change here makes the two disagree.
template<> constexpr size_t kStoredRecordSize<Node> = 8;
// Five four-float values (m_PreQ, m_PostQ, m_Sgn and the two limits) take 80 bytes, and m_Length
// and m_Type add 8.
template<> constexpr size_t kStoredRecordSize<Axes> = 88;
// An xform takes 48 bytes and the two ids 8.
template<> constexpr size_t kStoredRecordSize<Handle> = 56;
// An xform of 48 bytes, then four motion and type words and four limits of 4 bytes each.
template<> constexpr size_t kStoredRecordSize<Collider> = 80;

template<class TF> void TransferFields(TF& t, Node& r, ConstantTransferContext&)
{
    t.Transfer(r.m_ParentId, "m_ParentId");
    t.Transfer(r.m_AxesId, "m_AxesId");
}

template<class TF> void TransferFields(TF& t, Limit& r, ConstantTransferContext&)
{
    TransferFloat4(t, r.m_Min, "m_Min");
    TransferFloat4(t, r.m_Max, "m_Max");
}

template<class TF> void TransferFields(TF& t, Axes& r, ConstantTransferContext& c)
{
    TransferFloat4(t, r.m_PreQ, "m_PreQ");
    TransferFloat4(t, r.m_PostQ, "m_PostQ");
    TransferFloat4(t, r.m_Sgn, "m_Sgn");
    // The limit is a record nested in place, so its 32 bytes lie between m_Sgn and m_Length.
    TransferRecord(t, r.m_Limit, "m_Limit", c);
    t.Transfer(r.m_Length, "m_Length");
    t.Transfer(r.m_Type, "m_Type");
}

template<class TF> void TransferFields(TF& t, Skeleton& r, ConstantTransferContext& c)
{
    // m_Node and m_ID share one count: a stream storing another count for m_ID keeps the
    // shorter one in memory and fails the read.
    uint32_t nodeCount = r.m_Count;
    // The local count keeps the length of m_Node apart, as the next call puts the length of m_ID
    // into m_Count.
    TransferArray(t, nodeCount, r.m_Node, "m_Node", c);
    TransferArray(t, r.m_Count, r.m_ID, "m_ID", c);
    // With 5 nodes and 3 IDs m_Count is already 3 and stays; with 3 nodes and 5 IDs it is lowered
    // to 3. Either way a loop up to m_Count stays inside both arrays, even though the read is
    // reported as failed.
    if constexpr (TF::IsReading())
        if (nodeCount != r.m_Count)
        {
            c.Fail("m_ID");
            if (nodeCount < r.m_Count)
                r.m_Count = nodeCount;
        }
    // The axes have a count of their own because nodes refer to them by m_AxesId, and a node may
    // have none.
    TransferArray(t, r.m_AxesCount, r.m_AxesArray, "m_AxesArray", c);
}

template<class TF> void TransferFields(TF& t, SkeletonPose& r, ConstantTransferContext& c)
{
    // The pose carries its own count, which PoseFits later compares with the skeleton's.
    TransferArray(t, r.m_Count, r.m_X, "m_X", c);
}

template<class TF> void TransferFields(TF& t, Hand& r, ConstantTransferContext& c)
{
    TransferFixedArray(t, r.m_HandBoneIndex, "m_HandBoneIndex", c);
}

template<class TF> void TransferFields(TF& t, Handle& r, ConstantTransferContext&)
{
    TransferXForm(t, r.m_X, "m_X");
    t.Transfer(r.m_ParentHumanIndex, "m_ParentHumanIndex");
    t.Transfer(r.m_ID, "m_ID");
}

template<class TF> void TransferFields(TF& t, Collider& r, ConstantTransferContext&)
{
    TransferXForm(t, r.m_X, "m_X");
    t.Transfer(r.m_Type, "m_Type");
    t.Transfer(r.m_XMotionType, "m_XMotionType");
    t.Transfer(r.m_YMotionType, "m_YMotionType");
    t.Transfer(r.m_ZMotionType, "m_ZMotionType");
    t.Transfer(r.m_MinLimitX, "m_MinLimitX");
    t.Transfer(r.m_MaxLimitX, "m_MaxLimitX");
    t.Transfer(r.m_MaxLimitY, "m_MaxLimitY");
    t.Transfer(r.m_MaxLimitZ, "m_MaxLimitZ");
}

// The field list follows the struct, but the counts are not fields of their own here: each goes
// along with its array, unlike in Human::Transfer for the blob.
template<class TF> void TransferFields(TF& t, Human& r, ConstantTransferContext& c)
{
    TransferXForm(t, r.m_RootX, "m_RootX");
    TransferLink(t, r.m_Skeleton, "m_Skeleton", c);
    TransferLink(t, r.m_SkeletonPose, "m_SkeletonPose", c);
    TransferLink(t, r.m_LeftHand, "m_LeftHand", c);
    TransferLink(t, r.m_RightHand, "m_RightHand", c);
    TransferArray(t, r.m_HandlesCount, r.m_Handles, "m_Handles", c);
    TransferArray(t, r.m_ColliderCount, r.m_ColliderArray, "m_ColliderArray", c);
    // The three per-bone arrays have a fixed length in the struct, so there is no count member to
    // keep in step.
    TransferFixedArray(t, r.m_HumanBoneIndex, "m_HumanBoneIndex", c);
    TransferFixedArray(t, r.m_HumanBoneMass, "m_HumanBoneMass", c);
    TransferFixedArray(t, r.m_ColliderIndex, "m_ColliderIndex", c);
    t.Transfer(r.m_Scale, "m_Scale");
    t.Transfer(r.m_ArmTwist, "m_ArmTwist");
    t.Transfer(r.m_ForeArmTwist, "m_ForeArmTwist");
    t.Transfer(r.m_UpperLegTwist, "m_UpperLegTwist");
    t.Transfer(r.m_LegTwist, "m_LegTwist");
    t.Transfer(r.m_ArmStretch, "m_ArmStretch");
    t.Transfer(r.m_LegStretch, "m_LegStretch");
    t.Transfer(r.m_FeetSpacing, "m_FeetSpacing");
    t.Transfer(r.m_HasLeftHand, "m_HasLeftHand");
    t.Transfer(r.m_HasRightHand, "m_HasRightHand");
}

template<class TF> void TransferFields(TF& t, AvatarConstant& r, ConstantTransferContext& c)
{
    TransferLink(t, r.m_AvatarSkeleton, "m_AvatarSkeleton", c);
    TransferLink(t, r.m_AvatarSkeletonPose, "m_AvatarSkeletonPose", c);
    TransferLink(t, r.m_DefaultPose, "m_DefaultPose", c);
    // The IDs have their own count although they belong to the avatar nodes;
    // ValidateAvatarConstant makes sure that the two agree.
    TransferArray(t, r.m_SkeletonNameIDCount, r.m_SkeletonNameIDArray, "m_SkeletonNameIDArray", c);
    TransferLink(t, r.m_Human, "m_Human", c);
    // The human ends on its two bools: the stream is aligned behind the record.
    t.Align();
    TransferArray(t, r.m_HumanSkeletonIndexCount, r.m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray", c);
    TransferArray(t, r.m_HumanSkeletonReverseIndexCount, r.m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray", c);
    t.Transfer(r.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    TransferXForm(t, r.m_RootMotionBoneX, "m_RootMotionBoneX");
    TransferLink(t, r.m_RootMotionSkeleton, "m_RootMotionSkeleton", c);
    TransferLink(t, r.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose", c);
    TransferArray(t, r.m_RootMotionSkeletonIndexCount, r.m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray", c);
}

namespace
{
// Accepts -1 or an index below count. With a count of 0 only -1 passes, and other negative values
// such as -2 are refused. The sign is tested before the cast, which would otherwise hide it.
bool IndexOrNone(int32_t index, uint32_t count)
{
    return index == -1 || (index >= 0 && uint32_t(index) < count);
}

// Returns null when the skeleton holds together, otherwise the name of the field at fault. The
// name argument tells the caller's skeletons apart when the node arrays themselves are missing.
const char* ValidateSkeleton(const Skeleton& skeleton, const char* name)
{
    // Tested before the loop, which reads m_Node for every index below m_Count.
    if (skeleton.m_Count && (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull()))
        return name;
    if (skeleton.m_AxesCount && skeleton.m_AxesArray.IsNull())
        return "m_AxesArray";
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const Node& node = skeleton.m_Node[i];
        // Node 0 alone has no parent; every other parent comes before its child.
        if (i == 0 ? node.m_ParentId != -1 : (node.m_ParentId < 0 || uint32_t(node.m_ParentId) >= i))
            return "m_ParentId";
        // An id of -1 is a node without a limit frame; any other must lie inside m_AxesArray.
        if (!IndexOrNone(node.m_AxesId, skeleton.m_AxesCount))
            return "m_AxesId";
    }
    return nullptr;
}

// A missing skeleton counts as empty, so the index checks that use this number then accept nothing
// but -1.
uint32_t NodeCount(const OffsetPtr<Skeleton>& skeleton)
{
    return skeleton.IsNull() ? 0 : skeleton->m_Count;
}

// A pose holds one xform per node of its skeleton (no pose is allowed).
bool PoseFits(const OffsetPtr<SkeletonPose>& pose, uint32_t nodeCount)
{
    // A skeleton of 21 nodes with a pose of 20 fails, since code that walks the nodes would read
    // past the pose. An empty pose may leave m_X null.
    return pose.IsNull() || (pose->m_Count == nodeCount && (nodeCount == 0 || !pose->m_X.IsNull()));
}

// targetCount is the size of what the entries point into, not of the array itself. A null array
// passes only with a count of 0.
bool IndexArrayFits(const OffsetPtr<int32_t>& array, uint32_t count, uint32_t targetCount)
{
    if (count && array.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!IndexOrNone(array[i], targetCount))
            return false;
    return true;
}

template<size_t N> bool FixedIndexesFit(const int32_t (&indexes)[N], uint32_t targetCount)
{
    for (int32_t index : indexes)
        if (!IndexOrNone(index, targetCount))
            return false;
    return true;
}

// The skeleton is checked first because its node count bounds the bone and hand indexes that
// follow. A human without a skeleton is accepted as long as it maps no bones.
const char* ValidateHuman(const Human& human)
{
    if (!human.m_Skeleton.IsNull())
        if (const char* error = ValidateSkeleton(*human.m_Skeleton, "m_Skeleton"))
            return error;
    const uint32_t nodes = NodeCount(human.m_Skeleton);
    if (!PoseFits(human.m_SkeletonPose, nodes))
        return "m_SkeletonPose";
    // A count without its array would send readers through a null link.
    if ((human.m_HandlesCount && human.m_Handles.IsNull()) || (human.m_ColliderCount && human.m_ColliderArray.IsNull()))
        return "m_ColliderArray";
    if (!FixedIndexesFit(human.m_HumanBoneIndex, nodes))
        return "m_HumanBoneIndex";
    // These indexes point into m_ColliderArray, so the collider count is the bound here and not
    // the node count.
    if (!FixedIndexesFit(human.m_ColliderIndex, human.m_ColliderCount))
        return "m_ColliderIndex";
    // A missing hand is fine; a present one must map into the human skeleton, not the avatar's.
    for (const OffsetPtr<Hand>* hand : {&human.m_LeftHand, &human.m_RightHand})
        if (!hand->IsNull() && !FixedIndexesFit((*hand)->m_HandBoneIndex, nodes))
            return "m_HandBoneIndex";
    return nullptr;
}
} // namespace

template<class TransferFunction> void AvatarConstantField::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapping())
        return; // the constant holds no object references
    else
    {
        // The version is recorded only while the type tree is built; reading and writing do not
        // set it here.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(3);
        // A null result means the transfer met no error. The end-of-data test below runs only
        // then, so it cannot replace a more exact field name.
        readError = TransferConstantRoot(transfer, *constant, *allocator, "m_Avatar");
        // Data that ends inside the constant left fields at their defaults: not the avatar stored.
        if constexpr (TransferFunction::IsReading())
            if (!readError && transfer.GetReader().IsPastEnd())
                readError = "m_Avatar";
    }
}

// The template's body is in this source file, so each transfer type used elsewhere needs its line
// here or the program will not link.
template void AvatarConstantField::Transfer(BinaryWriteTransfer&);
template void AvatarConstantField::Transfer(BinaryReadTransfer&);
template void AvatarConstantField::Transfer(ReferenceRemapTransfer&);
template void AvatarConstantField::Transfer(TypeTreeBuilder&);

// Stops at the first mismatch and returns its field name, or null when all the checks pass. Each
// skeleton is checked before the poses and index arrays measured against it, so the node counts
// used as bounds belong to sound node arrays.
const char* ValidateAvatarConstant(const AvatarConstant& constant)
{
    if (!constant.m_AvatarSkeleton.IsNull())
        if (const char* error = ValidateSkeleton(*constant.m_AvatarSkeleton, "m_AvatarSkeleton"))
            return error;
    const uint32_t nodes = NodeCount(constant.m_AvatarSkeleton);
    if (!PoseFits(constant.m_AvatarSkeletonPose, nodes))
        return "m_AvatarSkeletonPose";
    if (!PoseFits(constant.m_DefaultPose, nodes))
        return "m_DefaultPose";
    // One name ID per node: the avatar root search reads them by node index.
    if (constant.m_SkeletonNameIDCount != 0 && (constant.m_SkeletonNameIDCount != nodes || constant.m_SkeletonNameIDArray.IsNull()))
        return "m_SkeletonNameIDArray";
    // Stays 0 without a human, and the reverse map may then hold nothing but -1.
    uint32_t humanNodes = 0;
    if (const Human* human = constant.m_Human.Get())
    {
        if (const char* error = ValidateHuman(*human))
            return error;
        humanNodes = NodeCount(human->m_Skeleton);
    }
    // The two maps run in opposite directions: entries of this one are avatar nodes, while those
    // of the reverse one are human nodes. Each is therefore bounded by the other skeleton's count.
    if (!IndexArrayFits(constant.m_HumanSkeletonIndexArray, constant.m_HumanSkeletonIndexCount, nodes))
        return "m_HumanSkeletonIndexArray";
    if (!IndexArrayFits(constant.m_HumanSkeletonReverseIndexArray, constant.m_HumanSkeletonReverseIndexCount, humanNodes))
        return "m_HumanSkeletonReverseIndexArray";
    // The root-motion bone is a node of the avatar skeleton, and -1 means there is none.
    if (!IndexOrNone(constant.m_RootMotionBoneIndex, nodes))
        return "m_RootMotionBoneIndex";
    if (const Skeleton* rootMotion = constant.m_RootMotionSkeleton.Get())
    {
        if (const char* error = ValidateSkeleton(*rootMotion, "m_RootMotionSkeleton"))
            return error;
        // The root-motion skeleton is one chain: each node the child of the one before.
        for (uint32_t i = 1; i < rootMotion->m_Count; ++i)
            if (rootMotion->m_Node[i].m_ParentId != int32_t(i - 1))
                return "m_RootMotionSkeleton";
    }
    // Measured against the root-motion skeleton's own node count. Without that skeleton the count
    // is 0, so a pose with any entries is refused.
    if (!PoseFits(constant.m_RootMotionSkeletonPose, NodeCount(constant.m_RootMotionSkeleton)))
        return "m_RootMotionSkeletonPose";
    // The entries lead back to avatar nodes, so the avatar's count is the bound, not the chain's
    // length.
    if (!IndexArrayFits(constant.m_RootMotionSkeletonIndexArray, constant.m_RootMotionSkeletonIndexCount, nodes))
        return "m_RootMotionSkeletonIndexArray";
    return nullptr;
}

// To be called once Transfer has run on the field, as it passes on the readError left there along
// with the constant.
bool AcceptReadAvatarConstant(AvatarConstantField& field, const char* avatarName)
{
    return AcceptReadConstant(*field.constant, field.readError, &ValidateAvatarConstant, "Avatar", avatarName);
}

void RegisterAvatarConstantFieldRenames()
{
    // The conversions are tied to AvatarConstant by name. Human also has fields called m_Skeleton
    // and m_SkeletonPose, and those must keep their names.
    RegisterFieldNameConversion("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldNameConversion("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}
} // namespace motivo
