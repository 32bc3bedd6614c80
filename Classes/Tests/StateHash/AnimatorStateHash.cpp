/*
 * Folds the state of the live Animator objects into a hash, either into a hasher the caller passes
 * in or as a number of its own. Each animator adds its own playback fields first, then its avatar
 * memory, then its controller's state machines, layer weights and values, stopping at the first of
 * the two memories that is absent.
 */
#include "AnimatorStateHash.h"

#include "Animator/Animator.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

void HashAnimators(StateHasher& hasher, const GameObjectOrder& order)
{
    ForEachLiveObject<Animator>(order.LiveInstanceIDs(Animator::kClassID), [&](Animator& animator) {
        // The animator is identified by its place in the given order, not by its instance ID.
        hasher.AddInt(order.PlaceOf(animator));
        hasher.AddFloat(animator.GetSpeed());
        hasher.AddInt(animator.m_RecorderMode);
        hasher.AddVector(animator.GetDeltaPosition());
        hasher.AddQuaternion(animator.GetDeltaRotation());
        const motivo::AvatarMemory* memory = animator.GetAvatarMemory();
        // The 0 or 1 goes in before the null check, so a missing memory still leaves a mark; the
        // return ends this animator's callback only.
        hasher.AddInt(memory ? 1 : 0);
        if (memory == nullptr)
            return;
        hasher.AddBytes(&memory->m_AvatarX, sizeof(memory->m_AvatarX));
        hasher.AddInt(int32_t(memory->m_FirstEval) | int32_t(memory->m_SkeletonPoseOutputReady) << 1);
        const motivo::ControllerMemory* controller = memory->m_ControllerMemory.Get();
        hasher.AddInt(controller ? 1 : 0);
        if (controller == nullptr)
            return;
        for (uint32_t i = 0; i < controller->m_StateMachineCount; ++i)
        {
            const motivo::StateMachineMemory& machine = *controller->m_StateMachineMemory[i];
            hasher.AddInt(int32_t(machine.m_CurrentStateIndex));
            hasher.AddInt(int32_t(machine.m_NextStateIndex));
            hasher.AddInt(int32_t(machine.m_TransitionId));
            for (float value : {machine.m_CurrentStatePreviousTime, machine.m_NextStatePreviousTime, machine.m_CurrentStateDuration,
                                machine.m_NextStateDuration, machine.m_ExitStateDuration, machine.m_TransitionTime, machine.m_TransitionDuration,
                                machine.m_TransitionOffset})
                hasher.AddFloat(value);
            // Three flags share one integer, one bit each: in a transition with an active goto
            // state but not interrupted gives 2 + 4 = 6.
            hasher.AddInt(int32_t(machine.m_InInterruptedTransition) | int32_t(machine.m_InTransition) << 1 | int32_t(machine.m_ActiveGotoState) << 2);
        }
        hasher.AddBytes(controller->m_LayerWeights.Get(), controller->m_LayerCount * sizeof(float));
        if (const motivo::ValueArray* values = controller->m_Values.Get())
        {
            // Lengths are in bytes: a bool counts as one, while 5 ints make 20.
            hasher.AddBytes(values->m_BoolValues.Get(), values->m_BoolCount);
            hasher.AddBytes(values->m_IntValues.Get(), values->m_IntCount * sizeof(int32_t));
            hasher.AddBytes(values->m_FloatValues.Get(), values->m_FloatCount * sizeof(float));
        }
    });
}

uint64_t HashAnimatorStatePart()
{
    StateHasher hasher;
    HashAnimators(hasher, GameObjectOrder());
    return hasher.Value();
}
