/*
 * Relinks a controller's clips on request and passes messages to its users, with a last one from
 * the destructor while the links still stand.
 */
#include "Animator/RuntimeAnimatorController.h"

#include "Animation/AnimationClip.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageIdentifier.h"

ORBEL_IMPLEMENT_CLASS(RuntimeAnimatorController)

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Dependents(this), m_ClipDependencies(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // Sent before the lists are cleared, since a cleared m_Dependents would reach nobody.
    m_Dependents.SendMessageToAll(kOnDidModifyAnimatorController);
    m_ClipDependencies.Clear();
    m_Dependents.Clear();
}

void RuntimeAnimatorController::UpdateClipDependencies()
{
    const AnimationClips clips = GetAnimationClipsToRegister();
    m_ClipDependencies.Clear();
    // An upper bound: a reference that does not resolve adds no link.
    m_ClipDependencies.Reserve(int(clips.size()));
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference.Resolve())
            clip->LinkUser(m_ClipDependencies);
}

void RuntimeAnimatorController::NotifyDependents(const MessageIdentifier& message)
{
    m_Dependents.SendMessageToAll(message);
}
