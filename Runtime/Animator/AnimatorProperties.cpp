// The animator's script properties that read or write its runtime set or its avatar, and its
// statistics text.
#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animator/Avatar.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include "Foundation/Utilities/Word.h"

// The flag lives in the avatar input, so without a runtime set there is nothing to read and the
// answer is false.
bool Animator::GetLayersAffectMassCenter() const
{
    return m_AvatarMemory != nullptr && m_AvatarInput != nullptr && m_AvatarInput->m_LayersAffectMassCenter;
}

// Without the runtime records the value is dropped, not remembered: a caller that sets it too
// early reads false afterwards and has to set it again.
void Animator::SetLayersAffectMassCenter(bool affect)
{
    if (m_AvatarMemory != nullptr && m_AvatarInput != nullptr)
        m_AvatarInput->m_LayersAffectMassCenter = affect;
}

// Reads what the output's root motion record holds at the moment and computes nothing; 0 stands
// for a missing record.
float Animator::GetGravityWeight() const
{
    return m_AvatarOutput != nullptr && m_AvatarOutput->m_RootMotion != nullptr ? m_AvatarOutput->m_RootMotion->m_GravityWeight : 0.0f;
}

// Asks the avatar alone, so unlike the properties above it does not depend on the runtime records.
bool Animator::IsHuman() const
{
    const Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->IsHuman();
}

bool Animator::HasRootMotion() const
{
    const Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->HasRootMotion();
}

// The fallback of 1 is neutral for a caller that multiplies by it.
float Animator::GetHumanScale() const
{
    const Avatar* avatar = GetAvatar();
    return avatar != nullptr ? avatar->GetHumanScale() : 1.0f;
}

std::string Animator::GetStats()
{
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    if (!IsBound() || controller == nullptr)
        return "Not initialized";
    // This is the list after substitution, so under an override controller the replacing clips are
    // counted.
    const RuntimeAnimatorController::AnimationClips clips = controller->GetAnimationClips();
    AnimationClipStats sum;
    for (const PPtr<AnimationClip>& entry : clips)
    {
        // A clip that does not resolve adds no curves but still counts as an entry: three entries
        // with one gone print a clip count of 3 and the curves of two. A clip listed twice is
        // added twice.
        AnimationClip* clip = entry.Resolve();
        if (clip == nullptr)
            continue;
        AnimationClipStats stats;
        clip->GetStats(stats);
        sum.size += stats.size;
        sum.positionCurves += stats.positionCurves;
        sum.rotationCurves += stats.rotationCurves;
        sum.scaleCurves += stats.scaleCurves;
        sum.muscleCurves += stats.muscleCurves;
        sum.genericCurves += stats.genericCurves;
        sum.pptrCurves += stats.pptrCurves;
        sum.totalCurves += stats.totalCurves;
        sum.constantCurves += stats.constantCurves;
        sum.denseCurves += stats.denseCurves;
        sum.streamedCurves += stats.streamedCurves;
    }
    // Shares in single precision; a total of 0 prints what the formatter makes of the quotient.
    const float total = float(sum.totalCurves);
    std::string text = FormatString("Clip Count: %d\n", int(clips.size()));
    text += FormatString("Curves Pos: %d Rot: %d Scale: %d Muscles: %d Generic: %d PPtr: %d\n", sum.positionCurves, sum.rotationCurves,
                         sum.scaleCurves, sum.muscleCurves, sum.genericCurves, sum.pptrCurves);
    // Each share is a part of the summed total: 50 constant curves out of 200 print as 25.0%.
    text += FormatString("Curves Count: %d Constant: %d (%.1f%%) Dense: %d (%.1f%%) Stream: %d (%.1f%%)\n", sum.totalCurves, sum.constantCurves,
                         double(float(sum.constantCurves) / total * 100.0f), sum.denseCurves, double(float(sum.denseCurves) / total * 100.0f),
                         sum.streamedCurves, double(float(sum.streamedCurves) / total * 100.0f));
    return text;
}
