// The layouts of an animator's memory images: every record of the tree rooted at its avatar
// memory, fields in declaration order, each offset pointer's target appended behind the image.
#include "Motivo/Clip/ClipBlobValues.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Serialization/Blob/BlobWriter.h"

namespace motivo
{
// The pivot, its weight and the first-evaluation flag belong together: EvaluateHumanPivot uses the
// stored pivot only once m_FirstEval is clear, so an image needs all three to continue the same
// motion.
void AvatarMemory::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_ControllerMemory, "m_ControllerMemory");
    writer.Transfer(m_AvatarX, "m_AvatarX");
    writer.Transfer(m_LeftFootX, "m_LeftFootX");
    writer.Transfer(m_RightFootX, "m_RightFootX");
    writer.Transfer(m_Pivot, "m_Pivot");
    writer.Transfer(m_PivotWeight, "m_PivotWeight");
    writer.Transfer(m_FirstEval, "m_FirstEval");
    writer.Transfer(m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
}

void ControllerMemory::Transfer(BlobWriter& writer)
{
    // Each count goes ahead of the arrays it sizes. State machines and layers are counted apart,
    // so the two must not be swapped: the blending states and the weights both hold one entry per
    // layer.
    writer.Transfer(m_StateMachineCount, "m_StateMachineCount");
    writer.TransferArray(m_StateMachineMemory, m_StateMachineCount, "m_StateMachineMemory");
    writer.Transfer(m_LayerCount, "m_LayerCount");
    writer.TransferArray(m_InteruptedTransitionsBlendingStateArray, m_LayerCount, "m_InteruptedTransitionsBlendingStateArray");
    writer.TransferArray(m_LayerWeights, m_LayerCount, "m_LayerWeights");
    writer.Transfer(m_Values, "m_Values");
}

// One such record per layer holds what a blend out of an interrupted transition starts from:
// values with their mask, root motion and human pose.
void BlendingState::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_DynamicValuesBlending, "m_DynamicValuesBlending");
    writer.Transfer(m_DynamicValuesBlendingMask, "m_DynamicValuesBlendingMask");
    writer.Transfer(m_MotionBlending, "m_MotionBlending");
    writer.Transfer(m_HumanPoseBlending, "m_HumanPoseBlending");
    writer.Transfer(m_BlendFactor, "m_BlendFactor");
}

void StateMachineMemory::Transfer(BlobWriter& writer)
{
    // Sizes only the auto weight array that follows; the remaining fields are single values.
    writer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    writer.TransferArray(m_MotionSetAutoWeightArray, m_MotionSetCount, "m_MotionSetAutoWeightArray");
    writer.Transfer(m_CurrentStateIndex, "m_CurrentStateIndex");
    writer.Transfer(m_NextStateIndex, "m_NextStateIndex");
    writer.Transfer(m_TransitionId, "m_TransitionId");
    writer.Transfer(m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
    writer.Transfer(m_NextStatePreviousTime, "m_NextStatePreviousTime");
    writer.Transfer(m_CurrentStateDuration, "m_CurrentStateDuration");
    writer.Transfer(m_NextStateDuration, "m_NextStateDuration");
    writer.Transfer(m_ExitStateDuration, "m_ExitStateDuration");
    writer.Transfer(m_TransitionTime, "m_TransitionTime");
    writer.Transfer(m_TransitionDuration, "m_TransitionDuration");
    writer.Transfer(m_TransitionOffset, "m_TransitionOffset");
    writer.Transfer(m_InInterruptedTransition, "m_InInterruptedTransition");
    writer.Transfer(m_InTransition, "m_InTransition");
    writer.Transfer(m_ActiveGotoState, "m_ActiveGotoState");
}

// FootSpeed measures from the previous feet placements and EvaluateHumanPivot corrects m_DX from
// them, so these fields must keep their places in the record.
void RootMotionRecord::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_DX, "m_DX");
    writer.Transfer(m_MotionX, "m_MotionX");
    writer.Transfer(m_MotionStartX, "m_MotionStartX");
    writer.Transfer(m_MotionStopX, "m_MotionStopX");
    writer.Transfer(m_PrevRootX, "m_PrevRootX");
    writer.Transfer(m_PrevLeftFootX, "m_PrevLeftFootX");
    writer.Transfer(m_PrevRightFootX, "m_PrevRightFootX");
    writer.Transfer(m_TargetX, "m_TargetX");
    writer.Transfer(m_GravityWeight, "m_GravityWeight");
}

// The sizes are checked when compiling, so a field added to a record stops the build until its
// Transfer and the number here are brought in line. The check has limits: two fields of one type
// swapped, or a small field that fits into padding, leave the size the same, so compare the order
// by hand.
static_assert(sizeof(AvatarMemory) == 192 && alignof(AvatarMemory) == 16, "the avatar memory image keeps its layout");
static_assert(sizeof(ControllerMemory) == 40, "the controller memory image keeps its layout");
static_assert(sizeof(StateMachineMemory) == 60, "the state machine memory image keeps its layout");
// 36 is not a multiple of 8, so no member may need 8-byte alignment; a raw 64-bit pointer would
// raise the size to at least 40. The 60 bytes above follow the same rule.
static_assert(sizeof(BlendingState) == 36, "the blending state image keeps its layout");
static_assert(sizeof(ValueArray) == 72 && sizeof(ValueMask) == 72, "value arrays keep their layout");
static_assert(sizeof(RootMotionRecord) == 400, "the root motion image keeps its layout");
// Poses, values and masks are targets of the blending state's pointers, so a change to their size
// alters the image as well.
static_assert(sizeof(HumanPose) == 832, "the human pose image keeps its layout");
} // namespace motivo
