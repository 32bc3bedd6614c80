/*
 * Lays down the stored form of a controller constant and checks a constant after it has been read.
 * One TransferFields template per record names the fields in stored order, and the same body
 * serves writing, reading and type tree building, so the three cannot drift apart.
 * ControllerConstantField::Transfer starts the walk at the root and leaves its result in
 * readError; AcceptReadControllerConstant then passes that, together with
 * ValidateControllerConstant, to the shared acceptance step. Validation depends on its order,
 * since later checks dereference what earlier ones have proved.
 */
#include "Motivo/Controller/ControllerTransfer.h"

#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Math/xform.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Memory/RecordTransfer.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Logging/LogAssert.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/Transfer.h"

#include <new>
#include <type_traits>

namespace motivo
{
// The stored type name is the C++ identifier turned into text, so renaming one of these structs
// also changes the name its records are stored under.
#define MOTIVO_RECORD_TYPE_NAME(T) \
    template<> const char* RecordTypeName<T>() { return #T; }
MOTIVO_RECORD_TYPE_NAME(LayerConstant)
MOTIVO_RECORD_TYPE_NAME(SkeletonMask)
MOTIVO_RECORD_TYPE_NAME(SkeletonMaskElement)
MOTIVO_RECORD_TYPE_NAME(StateMachineConstant)
MOTIVO_RECORD_TYPE_NAME(StateConstant)
MOTIVO_RECORD_TYPE_NAME(LeafInfoConstant)
MOTIVO_RECORD_TYPE_NAME(TransitionConstant)
MOTIVO_RECORD_TYPE_NAME(ConditionConstant)
MOTIVO_RECORD_TYPE_NAME(BlendTreeConstant)
MOTIVO_RECORD_TYPE_NAME(BlendTreeNodeConstant)
MOTIVO_RECORD_TYPE_NAME(Blend2dDataConstant)
MOTIVO_RECORD_TYPE_NAME(MotionNeighborList)
MOTIVO_RECORD_TYPE_NAME(ValueArrayConstant)
MOTIVO_RECORD_TYPE_NAME(ValueConstant)
MOTIVO_RECORD_TYPE_NAME(ValueArray)
MOTIVO_RECORD_TYPE_NAME(HumanPoseMask)
#undef MOTIVO_RECORD_TYPE_NAME
// The one-dimensional data is recorded under the 2D record's type name.
template<> const char* RecordTypeName<Blend1dData>() { return "Blend2dDataConstant"; }
template<> const char* RecordTypeName<Vector2Value>() { return "Vector2f"; }

// These specialisations must come before anything that instantiates the templates for
// Vector2Value, because C++ does not allow specialising after an implicit instantiation. The
// stored size has to agree with the x and y moved by its TransferFields: 3 records take 24 bytes.
template<> constexpr bool kBytewiseRecord<Vector2Value> = true;
template<> constexpr size_t kStoredRecordSize<Vector2Value> = 8;
template<> constexpr uint32_t kRecordMetaFlags<Vector2Value> = 0x200000;

// ---- The fields of each record, in their stored order

template<class TF> void TransferFields(TF& t, HumanPoseMask& r, ConstantTransferContext&)
{
    t.Transfer(r.word0, "word0");
    t.Transfer(r.word1, "word1");
}

template<class TF> void TransferFields(TF& t, Vector2Value& r, ConstantTransferContext&)
{
    t.Transfer(r.x, "x");
    t.Transfer(r.y, "y");
}

template<class TF> void TransferFields(TF& t, SkeletonMaskElement& r, ConstantTransferContext&)
{
    t.Transfer(r.m_PathHash, "m_PathHash");
    t.Transfer(r.m_Weight, "m_Weight");
}

template<class TF> void TransferFields(TF& t, SkeletonMask& r, ConstantTransferContext& c)
{
    // One call covers both the count and the elements, which is why m_Count has no line of its
    // own.
    TransferArray(t, r.m_Count, r.m_Data, "m_Data", c);
}

template<class TF> void TransferFields(TF& t, LayerConstant& r, ConstantTransferContext& c)
{
    t.Transfer(r.m_StateMachineIndex, "m_StateMachineIndex");
    t.Transfer(r.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
    TransferRecord(t, r.m_BodyMask, "m_BodyMask", c);
    TransferLink(t, r.m_SkeletonMask, "m_SkeletonMask", c);
    t.Transfer(r.m_Binding, "m_Binding");
    // The cast is part of the stored field name, not code. Names identify fields in stored data,
    // as the registered renames show, so this text must stay exactly as it is.
    t.Transfer(r.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    t.Transfer(r.m_DefaultWeight, "m_DefaultWeight");
    t.Transfer(r.m_IKPass, "m_IKPass");
    t.Transfer(r.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
    // Closes the record on an alignment boundary after the flags. Writer and reader share this
    // line, so moving it or adding a field behind it changes the stored layout.
    t.Align();
}

template<class TF> void TransferFields(TF& t, ConditionConstant& r, ConstantTransferContext&)
{
    t.Transfer(r.m_ConditionMode, "m_ConditionMode");
    t.Transfer(r.m_EventID, "m_EventID");
    t.Transfer(r.m_EventThreshold, "m_EventThreshold");
    t.Transfer(r.m_ExitTime, "m_ExitTime");
}

template<class TF> void TransferFields(TF& t, TransitionConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_ConditionConstantCount, r.m_ConditionConstantArray, "m_ConditionConstantArray", c);
    t.Transfer(r.m_DestinationState, "m_DestinationState");
    t.Transfer(r.m_ID, "m_ID");
    t.Transfer(r.m_UserID, "m_UserID");
    t.Transfer(r.m_TransitionDuration, "m_TransitionDuration");
    t.Transfer(r.m_TransitionOffset, "m_TransitionOffset");
    t.Transfer(r.m_Atomic, "m_Atomic");
    t.Transfer(r.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    t.Align();
}

template<class TF> void TransferFields(TF& t, LeafInfoConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_IDCount, r.m_IDArray, "m_IDArray", c);
    t.Transfer(r.m_IndexOffset, "m_IndexOffset");
}

template<class TF> void TransferFields(TF& t, MotionNeighborList& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_NeighborCount, r.m_NeighborArray, "m_NeighborArray", c);
}

template<class TF> void TransferFields(TF& t, Blend1dData& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_ChildThresholdCount, r.m_ChildThresholdArray, "m_ChildThresholdArray", c);
}

template<class TF> void TransferFields(TF& t, Blend2dDataConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_ChildPositionCount, r.m_ChildPositionArray, "m_ChildPositionArray", c);
    TransferArray(t, r.m_ChildMagnitudeCount, r.m_ChildMagnitudeArray, "m_ChildMagnitudeArray", c);
    TransferArray(t, r.m_ChildPairVectorCount, r.m_ChildPairVectorArray, "m_ChildPairVectorArray", c);
    TransferArray(t, r.m_ChildPairAvgMagInvCount, r.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray", c);
    TransferArray(t, r.m_ChildNeighborListCount, r.m_ChildNeighborListArray, "m_ChildNeighborListArray", c);
}

template<class TF> void TransferFields(TF& t, BlendTreeNodeConstant& r, ConstantTransferContext& c)
{
    // The version belongs to the type tree. The branch is discarded at compile time for the other
    // transfers, so they need no SetVersion member.
    if constexpr (TF::IsBuildingTypeTree())
        t.SetVersion(2);
    t.Transfer(r.m_BlendType, "m_BlendType");
    t.Transfer(r.m_BlendEventID, "m_BlendEventID");
    t.Transfer(r.m_BlendEventYID, "m_BlendEventYID");
    TransferArray(t, r.m_ChildCount, r.m_ChildIndices, "m_ChildIndices", c);
    // Both links are transferred whatever the blend type is; ValidateBlendTree later insists on
    // the one that m_BlendType calls for.
    TransferLink(t, r.m_Blend1dData, "m_Blend1dData", c);
    TransferLink(t, r.m_Blend2dData, "m_Blend2dData", c);
    t.Transfer(r.m_ClipID, "m_ClipID");
    t.Transfer(r.m_ClipIndex, "m_ClipIndex");
    t.Transfer(r.m_Duration, "m_Duration");
    t.Transfer(r.m_CycleOffset, "m_CycleOffset");
    t.Transfer(r.m_Mirror, "m_Mirror");
    t.Align();
}

template<class TF> void TransferFields(TF& t, BlendTreeConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_NodeCount, r.m_NodeArray, "m_NodeArray", c);
}

template<class TF> void TransferFields(TF& t, StateConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_TransitionConstantCount, r.m_TransitionConstantArray, "m_TransitionConstantArray", c);
    TransferArray(t, r.m_LeafInfoCount, r.m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray", c);
    // Both per-motion-set arrays share one count: a stream that stores another count for the
    // second keeps the shorter one in memory and fails the read.
    uint32_t leafInfoCount = r.m_LeafInfoCount;
    // Transferred through a local copy so that a read cannot overwrite m_LeafInfoCount before the
    // two counts are compared.
    TransferArray(t, leafInfoCount, r.m_LeafInfoArray, "m_LeafInfoArray", c);
    if constexpr (TF::IsReading())
        if (leafInfoCount != r.m_LeafInfoCount)
        {
            c.Fail("m_LeafInfoArray");
            // The count may only shrink, because the shared value must not exceed the length of
            // either array: stored counts of 3 and 2 leave 2, while 3 and 4 leave 3. Both cases
            // are marked as failed.
            if (leafInfoCount < r.m_LeafInfoCount)
                r.m_LeafInfoCount = leafInfoCount;
        }
    TransferArray(t, r.m_BlendTreeCount, r.m_BlendTreeConstantArray, "m_BlendTreeConstantArray", c);
    t.Transfer(r.m_NameID, "m_NameID");
    t.Transfer(r.m_PathID, "m_PathID");
    t.Transfer(r.m_TagID, "m_TagID");
    t.Transfer(r.m_Speed, "m_Speed");
    t.Transfer(r.m_CycleOffset, "m_CycleOffset");
    t.Transfer(r.m_IKOnFeet, "m_IKOnFeet");
    t.Transfer(r.m_Loop, "m_Loop");
    t.Transfer(r.m_Mirror, "m_Mirror");
    t.Align();
}

template<class TF> void TransferFields(TF& t, StateMachineConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_StateConstantCount, r.m_StateConstantArray, "m_StateConstantArray", c);
    TransferArray(t, r.m_AnyStateTransitionConstantCount, r.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray", c);
    t.Transfer(r.m_DefaultState, "m_DefaultState");
    t.Transfer(r.m_MotionSetCount, "m_MotionSetCount");
}

template<class TF> void TransferFields(TF& t, ValueConstant& r, ConstantTransferContext&)
{
    // The value record describes its own fields, so its stored order is set by its Transfer
    // member.
    r.Transfer(t);
}

template<class TF> void TransferFields(TF& t, ValueArrayConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_Count, r.m_ValueArray, "m_ValueArray", c);
}

template<class TF> void TransferFields(TF& t, ValueArray& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_BoolCount, r.m_BoolValues, "m_BoolValues", c);
    TransferArray(t, r.m_IntCount, r.m_IntValues, "m_IntValues", c);
    TransferArray(t, r.m_FloatCount, r.m_FloatValues, "m_FloatValues", c);
    TransferArray(t, r.m_PositionCount, r.m_PositionValues, "m_PositionValues", c);
    TransferArray(t, r.m_QuaternionCount, r.m_QuaternionValues, "m_QuaternionValues", c);
    TransferArray(t, r.m_ScaleCount, r.m_ScaleValues, "m_ScaleValues", c);
}

template<class TF> void TransferFields(TF& t, ControllerConstant& r, ConstantTransferContext& c)
{
    TransferArray(t, r.m_LayerCount, r.m_LayerArray, "m_LayerArray", c);
    TransferArray(t, r.m_StateMachineCount, r.m_StateMachineArray, "m_StateMachineArray", c);
    TransferLink(t, r.m_Values, "m_Values", c);
    TransferLink(t, r.m_DefaultValues, "m_DefaultValues", c);
}

namespace
{
// ---- Validation

bool InRange(uint32_t index, uint32_t count)
{
    // Both sides are unsigned, so a single comparison is enough, and a count of 0 rejects every
    // index.
    return index < count;
}

// Returns the name of the first field that breaks a rule, or null. Children must have a higher
// index than their parent, which rules out cycles and lets a walk down the tree end. In a tree of
// 5 nodes, node 2 may name 3 or 4 as children; 1, 2 and 5 are refused.
const char* ValidateBlendTree(const BlendTreeConstant& tree)
{
    if (tree.m_NodeCount && tree.m_NodeArray.IsNull())
        return "m_NodeArray";
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
        if (!node)
            return "m_NodeArray";
        if (node->m_ChildCount && node->m_ChildIndices.IsNull())
            return "m_ChildIndices";
        for (uint32_t c = 0; c < node->m_ChildCount; ++c)
            if (node->m_ChildIndices[c] <= i || !InRange(node->m_ChildIndices[c], tree.m_NodeCount))
                return "m_ChildIndices";
        // Leaves and nodes without children blend nothing, so no blend data is demanded of them.
        if (node->IsLeaf() || node->m_ChildCount == 0)
            continue;
        const uint32_t n = node->m_ChildCount;
        if (node->m_BlendType == kBlend1d)
        {
            const Blend1dData* data = node->m_Blend1dData.Get();
            if (!data || data->m_ChildThresholdCount != n)
                return "m_ChildThresholdArray";
            continue;
        }
        const Blend2dDataConstant* data = node->m_Blend2dData.Get();
        if (!data || data->m_ChildPositionCount != n || data->m_ChildMagnitudeCount != n)
            return "m_ChildPositionArray";
        // The products are taken in 64 bits. With n = 65536 a 32-bit product would wrap to 0, and
        // an empty pair array would match.
        if (data->m_ChildPairVectorCount != uint64_t(n) * n || data->m_ChildPairAvgMagInvCount != uint64_t(n) * n)
            return "m_ChildPairVectorArray";
        if (data->m_ChildNeighborListCount != n)
            return "m_ChildNeighborListArray";
        for (uint32_t c = 0; c < n; ++c)
        {
            // Neighbours are numbered among this node's children, not among the tree's nodes: with
            // 3 children the valid values are 0 to 2.
            const MotionNeighborList& list = data->m_ChildNeighborListArray[c];
            for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
                if (!InRange(list.m_NeighborArray[k], n))
                    return "m_NeighborArray";
        }
    }
    return nullptr;
}

// Serves both a state's own transitions and the any-state ones. stateCount is that of the owning
// machine, so in a machine without states any transition fails.
const char* ValidateTransitions(const OffsetPtr<OffsetPtr<TransitionConstant>>& transitions, uint32_t count, uint32_t stateCount)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant* transition = transitions[i].Get();
        if (!transition)
            return "m_TransitionConstantArray";
        if (!InRange(transition->m_DestinationState, stateCount))
            return "m_DestinationState";
        for (uint32_t k = 0; k < transition->m_ConditionConstantCount; ++k)
            if (transition->m_ConditionConstantArray[k].IsNull())
                return "m_ConditionConstantArray";
    }
    return nullptr;
}

const char* ValidateStateMachine(const StateMachineConstant& machine)
{
    if (machine.m_StateConstantCount && !InRange(machine.m_DefaultState, machine.m_StateConstantCount))
        return "m_DefaultState";
    if (const char* error = ValidateTransitions(machine.m_AnyStateTransitionConstantArray, machine.m_AnyStateTransitionConstantCount, machine.m_StateConstantCount))
        return error;
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant* state = machine.m_StateConstantArray[s].Get();
        if (!state)
            return "m_StateConstantArray";
        if (const char* error = ValidateTransitions(state->m_TransitionConstantArray, state->m_TransitionConstantCount, machine.m_StateConstantCount))
            return error;
        // With this equality, one range check of a layer's motion set index against
        // m_MotionSetCount also covers the per-motion-set arrays of each state.
        if (state->m_LeafInfoCount != machine.m_MotionSetCount)
            return "m_LeafInfoArray";
        // The trees are checked before the motion sets below, because GetLeafCount is called on
        // them there and should only see trees whose child indexes hold.
        for (uint32_t t = 0; t < state->m_BlendTreeCount; ++t)
        {
            const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[t].Get();
            if (!tree)
                return "m_BlendTreeConstantArray";
            if (const char* error = ValidateBlendTree(*tree))
                return error;
        }
        for (uint32_t m = 0; m < state->m_LeafInfoCount; ++m)
        {
            // -1 marks a motion set without a tree. Anything lower is refused, and the value is
            // cast to unsigned only once it is known not to be negative.
            const int32_t tree = state->m_BlendTreeConstantIndexArray[m];
            if (tree < -1 || (tree >= 0 && !InRange(uint32_t(tree), state->m_BlendTreeCount)))
                return "m_BlendTreeConstantIndexArray";
            const LeafInfoConstant& leaves = state->m_LeafInfoArray[m];
            // One ID per leaf: a motion set whose tree has 4 leaves needs 4 IDs, and one with tree
            // -1 needs none.
            const uint32_t expected = tree >= 0 ? GetLeafCount(*state->m_BlendTreeConstantArray[uint32_t(tree)]) : 0;
            if (leaves.m_IDCount != expected)
                return "m_IDArray";
        }
    }
    return nullptr;
}

// Gives the number of default value slots an entry of this type can index. Triggers share the bool
// slots. An unknown type yields UINT32_MAX, which the caller reads as a sign to skip the range
// check.
uint32_t SlotCount(const ValueArray& values, uint32_t type)
{
    switch (type)
    {
        case kFloatType: return values.m_FloatCount;
        case kIntType: return values.m_IntCount;
        case kBoolType:
        case kTriggerType: return values.m_BoolCount;
        case kPositionType: return values.m_PositionCount;
        case kQuaternionType: return values.m_QuaternionCount;
        case kScaleType: return values.m_ScaleCount;
        default: return UINT32_MAX;
    }
}
} // namespace

template<class TransferFunction> void ControllerConstantField::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapping())
        return; // the constant holds no object references
    else
    {
        // The first field that failed, or null, is kept here instead of being acted on, so that
        // the owner can finish its transfer and decide afterwards.
        readError = TransferConstantRoot(transfer, *constant, *allocator, "m_Controller");
    }
}

// The template body is visible only in this translation unit, so a further transfer type needs its
// own instantiation line here or the program will not link.
template void ControllerConstantField::Transfer(BinaryWriteTransfer&);
template void ControllerConstantField::Transfer(BinaryReadTransfer&);
template void ControllerConstantField::Transfer(ReferenceRemapTransfer&);
template void ControllerConstantField::Transfer(TypeTreeBuilder&);

// State machines are checked before layers, because a layer's check dereferences its machine and
// reads the motion set count from it.
const char* ValidateControllerConstant(const ControllerConstant& constant)
{
    if ((constant.m_LayerCount && constant.m_LayerArray.IsNull()) || (constant.m_StateMachineCount && constant.m_StateMachineArray.IsNull()))
        return "m_LayerArray";
    for (uint32_t s = 0; s < constant.m_StateMachineCount; ++s)
    {
        const StateMachineConstant* machine = constant.m_StateMachineArray[s].Get();
        if (!machine)
            return "m_StateMachineArray";
        if (const char* error = ValidateStateMachine(*machine))
            return error;
    }
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant* layer = constant.m_LayerArray[l].Get();
        if (!layer)
            return "m_LayerArray";
        // A layer without a state machine is valid; its motion set index then has nothing to refer
        // to and is not checked.
        if (layer->m_StateMachineIndex == kNoStateMachine)
            continue;
        if (!InRange(layer->m_StateMachineIndex, constant.m_StateMachineCount))
            return "m_StateMachineIndex";
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer->m_StateMachineIndex];
        if (!InRange(layer->m_StateMachineMotionSetIndex, machine.m_MotionSetCount))
            return "m_StateMachineMotionSetIndex";
    }
    const ValueArrayConstant* values = constant.m_Values.Get();
    const ValueArray* defaults = constant.m_DefaultValues.Get();
    if (values)
        for (uint32_t i = 0; i < values->m_Count; ++i)
        {
            const ValueConstant& entry = values->m_ValueArray[i];
            // Without defaults the slot count is 0, so an entry of whatever type fails. With
            // m_FloatCount 3, a float entry may hold index 0 to 2, and 3 is refused.
            const uint32_t slots = defaults ? SlotCount(*defaults, entry.m_Type) : 0;
            if (slots != UINT32_MAX && !InRange(entry.m_Index, slots))
                return "m_Values";
        }
    return nullptr;
}

// The conversions are bound to a record type. That matters for m_ID: in StateConstant it becomes
// m_PathID, while TransitionConstant still stores a field of its own under that name.
void RegisterControllerConstantFieldRenames()
{
    RegisterFieldNameConversion("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldNameConversion("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldNameConversion("StateConstant", "m_ID", "m_PathID");
}
// Expects the field object that went through Transfer, since its readError is what tells a partly
// read constant from a whole one.
bool AcceptReadControllerConstant(ControllerConstantField& field, const char* assetName)
{
    return AcceptReadConstant(*field.constant, field.readError, &ValidateControllerConstant, "Animator controller", assetName);
}
} // namespace motivo
