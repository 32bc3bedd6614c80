/*
 * Loads a controller constant with its clip list and id-to-string table, and derives from the
 * constant and clips an animation set that is held until a clip changes. Loading builds the set
 * once; a clip-modified message drops it and tells dependents, and the next GetAnimationSet builds
 * it again. The constant and the set use separate allocators, so the set can be replaced while the
 * constant stays.
 */
#include "Animator/AnimatorController.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/StoredImageReservation.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerTransfer.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"

#include <cstdint>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AnimatorController, &AnimatorController::InitializeClass, nullptr, nullptr)

namespace
{
constexpr size_t kAnimatorControllerBlockSize = 4096;

void HandleClipModified(Object* receiver, int, MessageData&)
{
    // The cast holds because the handler is registered under this class's own kClassID.
    static_cast<AnimatorController*>(receiver)->OnClipModified();
}
} // namespace

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &HandleClipModified, 0);
}

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(kAnimatorControllerBlockSize), m_SetAllocator(kMemAnimation)
{
}

AnimatorController::~AnimatorController()
{
    // Animators drop their pointers into the constant and the set before their memory goes.
    NotifyDependents(kOnDidModifyAnimatorController);
    m_TOS.clear();
    DropAnimationSet();
    m_Controller = nullptr;
    m_Allocator.Reset();
}

template<class TransferFunction> void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // A remapping pass skips the constant and the strings and visits only the base class's data
    // and the clip list.
    if constexpr (!TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        // Reading over an existing constant adds no further block.
        if constexpr (TransferFunction::IsReading())
            if (!m_Controller)
                m_Allocator.AddBlock(CappedImageReservation(m_ControllerSize, transfer.GetReader().RemainingInRange()));
        motivo::ControllerConstantField field{&m_Controller, &m_Allocator};
        transfer.Transfer(field, "m_Controller");
        if constexpr (TransferFunction::IsReading())
            motivo::AcceptReadControllerConstant(field, GetName());
        transfer.Transfer(m_TOS, "m_TOS");
    }
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

void AnimatorController::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // A repeated call with a set in place neither updates the clip dependencies nor builds again.
    if (m_AnimationSet || !m_Controller)
        return;
    UpdateClipDependencies();
    BuildAnimationSet();
}

void AnimatorController::BuildAnimationSet()
{
    if (!m_Controller)
        return;
    const AnimationClips clips = GetAnimationClips();
    // The old pointer is overwritten without being destroyed, so callers must first make sure it
    // is null.
    m_AnimationSet = CreateAnimationSetBindings(*m_Controller, clips.data(), uint32_t(clips.size()), m_SetAllocator);
}

void AnimatorController::DropAnimationSet()
{
    DestroyAnimationSetBindings(m_AnimationSet, m_SetAllocator);
    m_AnimationSet = nullptr;
}

AnimationSetBindings* AnimatorController::GetAnimationSet()
{
    // Still returns null when there is no controller constant.
    if (!m_AnimationSet)
        BuildAnimationSet();
    return m_AnimationSet;
}

void AnimatorController::OnClipModified()
{
    // The changed clip has freed the muscle clip the set pointed at: nobody may bind from it.
    if (m_AnimationSet)
        DropAnimationSet();
    // Sent after the drop, so a dependent that asks for the set while handling this gets a newly
    // built one.
    NotifyDependents(kOnDidModifyAnimatorController);
}

std::string AnimatorController::StringFromID(uint32_t id) const
{
    const TOSMap::const_iterator found = m_TOS.lower_bound(id);
    // lower_bound gives the first key not below id: with keys 5 and 9, id 7 lands on 9, so the
    // equality test turns it into an empty string.
    return found != m_TOS.end() && found->first == id ? found->second : std::string();
}
