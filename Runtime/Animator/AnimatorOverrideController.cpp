/*
 * Passes a base controller's compiled constant, names and clip list through on each call, putting
 * replacement clips into the list on the way; the one derived result kept here is the animation
 * set. Edits change the base reference or the entry list and end in AnnounceChange, which frees
 * the set and tells the users, and GetAnimationSet builds it again on the next request. The link
 * into the base's dependents brings the base's own changes back along the same path. A base has to
 * pass LeadsBackHere before it is attached.
 */
#include "Animator/AnimatorOverrideController.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimationSetBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"

#include <algorithm>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AnimatorOverrideController, &AnimatorOverrideController::InitializeClass, nullptr, nullptr)

namespace
{
const char* const kCyclicBase = "AnimatorOverrideController: the base controller leads back to this override controller; it is not used";

// The cast is unchecked; it holds because InitializeClass registers this handler under this
// class's own ID. Both messages lead to the same reaction, so neither argument is looked at.
void HandleModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->OnBaseOrClipModified();
}
} // namespace

template<class TransferFunction> void AnimationClipOverride::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_OriginalClip, "m_OriginalClip");
    transfer.Transfer(m_OverrideClip, "m_OverrideClip");
}

void AnimatorOverrideController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &HandleModified, 0);
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &HandleModified, 0);
}

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(kMemAnimation), m_ControllerLink(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // Animators drop their pointers into the set before it goes.
    NotifyDependents(kOnDidModifyAnimatorController);
    ClearAnimationSetBindings();
    m_ControllerLink.Detach();
}

// Just the base reference and the entries are transferred. The set, its allocator and the link to
// the base are run-time state, so OnLoadedOrCreated has to attach the link after a load.
template<class TransferFunction> void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

void AnimatorOverrideController::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    RuntimeAnimatorController* base = m_Controller.Resolve();
    // A transferred reference has not been through SetController, so the chain is checked here as
    // well.
    if (base != nullptr && LeadsBackHere(base))
    {
        ErrorStringObject(kCyclicBase, GetInstanceID());
        m_Controller = PPtr<RuntimeAnimatorController>();
        base = nullptr;
    }
    if (base != nullptr)
        m_ControllerLink.Attach(base->GetDependents());
    NotifyDependents(kOnDidModifyAnimatorController);
}

// Follows the bases of override controllers from base on; a chain that closes on itself
// without reaching this controller ends at its first repeat.
bool AnimatorOverrideController::LeadsBackHere(RuntimeAnimatorController* base) const
{
    std::vector<const RuntimeAnimatorController*> seen;
    // Seen from A, the bases B, A give true at the second step, while B, C, B give false once B
    // turns up again. A loop through this controller would make GetAsset and the other forwarding
    // calls recurse without end.
    for (RuntimeAnimatorController* current = base; current != nullptr;)
    {
        if (current == this)
            return true;
        if (std::find(seen.begin(), seen.end(), current) != seen.end())
            return false;
        seen.push_back(current);
        AnimatorOverrideController* next = current->Is<AnimatorOverrideController>() ? static_cast<AnimatorOverrideController*>(current) : nullptr;
        current = next != nullptr ? next->GetController() : nullptr;
    }
    return false;
}

motivo::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    return base != nullptr ? base->GetAsset() : nullptr;
}

AnimationSetBindings* AnimatorOverrideController::GetAnimationSet()
{
    // When no set could be built the pointer stays null, so the next call tries again and the
    // caller has to accept null.
    if (m_AnimationSetBindings == nullptr)
        BuildAnimationSetBindings();
    return m_AnimationSetBindings;
}

// Compares the references without resolving them, and the first match wins. The result points into
// m_Clips, so appending an entry can leave it dangling.
const AnimationClipOverride* AnimatorOverrideController::FindEntry(PPtr<AnimationClip> original) const
{
    for (const AnimationClipOverride& entry : m_Clips)
        if (entry.m_OriginalClip == original)
            return &entry;
    return nullptr;
}

RuntimeAnimatorController::AnimationClips AnimatorOverrideController::GetAnimationClips() const
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    AnimationClips clips = base != nullptr ? base->GetAnimationClips() : AnimationClips();
    // Clips are replaced in place, so count and order stay those of the base: Walk, Run with an
    // entry from Walk to Limp becomes Limp, Run. The base's list already holds its own
    // replacements; if the base is an override controller that turns Walk into Limp, an entry here
    // has to name Limp to take effect.
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* entry = FindEntry(clip))
            if (entry->m_OverrideClip.Resolve() != nullptr)
                clip = entry->m_OverrideClip;
    return clips;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    return base != nullptr ? base->StringFromID(id) : std::string();
}

RuntimeAnimatorController::AnimationClips AnimatorOverrideController::GetAnimationClipsToRegister() const
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    AnimationClips clips = base != nullptr ? base->GetAnimationClips() : AnimationClips();
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* entry = FindEntry(clip))
            clip = entry->m_OverrideClip;
    return clips;
}

void AnimatorOverrideController::AnnounceChange()
{
    ClearAnimationSetBindings();
    NotifyDependents(kOnDidModifyAnimatorController);
}

void AnimatorOverrideController::SetController(PPtr<RuntimeAnimatorController> controller)
{
    // Setting the reference already held costs nothing: the set survives and no user is told.
    if (controller == m_Controller)
        return;
    RuntimeAnimatorController* base = controller.Resolve();
    // Checked before any member changes, so a refusal leaves the old base, its link and the set as
    // they were.
    if (base != nullptr && LeadsBackHere(base))
    {
        ErrorStringObject(kCyclicBase, GetInstanceID());
        return;
    }
    // The old base must stop reporting here before the new one is linked. The entries are kept
    // across the switch; those whose original the new base does not play match nothing.
    m_ControllerLink.Detach();
    m_Controller = controller;
    if (base != nullptr)
        m_ControllerLink.Attach(base->GetDependents());
    AnnounceChange();
}

PPtr<AnimationClip> AnimatorOverrideController::FindOriginalClipByName(const std::string& name) const
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    if (base == nullptr)
        return PPtr<AnimationClip>();
    // A base clip that no longer resolves has no name to match.
    for (const PPtr<AnimationClip>& reference : base->GetAnimationClips())
        if (AnimationClip* clip = reference.Resolve())
            if (name == clip->GetName())
                return reference;
    return PPtr<AnimationClip>();
}

PPtr<AnimationClip> AnimatorOverrideController::GetClipByName(const std::string& name, bool effective) const
{
    const PPtr<AnimationClip> original = FindOriginalClipByName(name);
    // The original has to resolve before the lookup, since an empty reference would otherwise
    // match an entry whose original is empty too.
    const AnimationClipOverride* entry = original.Resolve() != nullptr ? FindEntry(original) : nullptr;
    if (entry == nullptr)
        return PPtr<AnimationClip>();
    if (!effective)
        return entry->m_OverrideClip;
    // With an entry from Walk to Limp this gives Limp, and Walk once Limp no longer resolves.
    return entry->m_OverrideClip.Resolve() != nullptr ? entry->m_OverrideClip : entry->m_OriginalClip;
}

void AnimatorOverrideController::SetClipByName(const std::string& name, PPtr<AnimationClip> clip)
{
    const PPtr<AnimationClip> original = FindOriginalClipByName(name);
    if (original.Resolve() == nullptr)
        return;
    // FindEntry is const, but the entry lies in this object's own m_Clips and this method may
    // change it, so the cast is legal.
    AnimationClipOverride* entry = const_cast<AnimationClipOverride*>(FindEntry(original));
    // An empty clip does not remove the entry; it stores an empty override, and GetAnimationClips
    // then leaves the base clip in place.
    if (entry != nullptr)
        entry->m_OverrideClip = clip;
    else
        m_Clips.push_back({original, clip});
    AnnounceChange();
}

// The lookup goes by name, so the clip passed in need not be one of the base's: the first base
// clip with the same name decides.
PPtr<AnimationClip> AnimatorOverrideController::GetClipForOriginal(PPtr<AnimationClip> original, bool effective) const
{
    AnimationClip* clip = original.Resolve();
    return clip != nullptr ? GetClipByName(clip->GetName(), effective) : PPtr<AnimationClip>();
}

void AnimatorOverrideController::SetClipForOriginal(PPtr<AnimationClip> original, PPtr<AnimationClip> clip)
{
    if (AnimationClip* originalClip = original.Resolve())
        SetClipByName(originalClip->GetName(), clip);
}

void AnimatorOverrideController::BuildAnimationSetBindings()
{
    // Frees an earlier set first, so that a direct call while one is alive does not lose it.
    ClearAnimationSetBindings();
    motivo::ControllerConstant* constant = GetAsset();
    // Without a compiled base the entries stay: they apply again once the base resolves.
    if (constant == nullptr)
        return;
    UpdateClipDependencies();
    const AnimationClips clips = GetAnimationClips();
    m_AnimationSetBindings = CreateAnimationSetBindings(*constant, clips.data(), uint32_t(clips.size()), m_Allocator);
}

void AnimatorOverrideController::ClearAnimationSetBindings()
{
    // The set has to go back to the allocator it was built from. The null stored afterwards is
    // what makes GetAnimationSet build again.
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    m_AnimationSetBindings = nullptr;
}

void AnimatorOverrideController::OnBaseOrClipModified()
{
    AnnounceChange();
}
