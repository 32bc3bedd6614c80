#pragma once

// A controller that plays another controller's state machines (its base) with some of the base's
// clips replaced. It answers with the base's compiled constant and names, and with the clips
// the base plays after substitution; the animation set over those clips is built on first use
// and dropped whenever the base, a clip or an override changes. Entries are kept in insertion
// order and never removed, only overwritten.
#include "Animator/RuntimeAnimatorController.h"
#include "Motivo/Memory/Allocator.h"
#include "Transfer/SerializeTraits.h"

#include <string>
#include <vector>

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    DECLARE_SERIALIZE(AnimationClipOverride)
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
    ORBEL_CLASS(AnimatorOverrideController, RuntimeAnimatorController, 221)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    typedef std::vector<AnimationClipOverride> Overrides;

    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    // Users hear of it first; then the set goes and the object leaves its base's users.
    ~AnimatorOverrideController() override;
    static void InitializeClass();

    // Joins its base's users (a base chain that leads back here is dropped with an error), then
    // tells its own users.
    void OnLoadedOrCreated(int awakeMode) override;

    // The base's; null or empty without a base.
    motivo::ControllerConstant* GetAsset() override;
    AnimationSetBindings* GetAnimationSet() override;
    // The base's clips, each replaced by its entry's override when that resolves.
    AnimationClips GetAnimationClips() const override;
    std::string StringFromID(uint32_t id) const override;
    // The base's clips, each replaced by its entry's override as stored (also 0 or gone).
    AnimationClips GetAnimationClipsToRegister() const override;

    RuntimeAnimatorController* GetController() const { return m_Controller.Resolve(); }
    // Refuses (with an error) a base whose chain of bases leads back to this controller.
    void SetController(PPtr<RuntimeAnimatorController> controller);
    // The first base clip of that name (byte comparison); 0 when none or without a base.
    PPtr<AnimationClip> FindOriginalClipByName(const std::string& name) const;
    // Without an entry for the base clip of that name: none. effective: the override when it
    // resolves, else the base clip; else the override as stored.
    PPtr<AnimationClip> GetClipByName(const std::string& name, bool effective) const;
    // Nothing when no base clip has the name; else the entry's override (appended when new).
    void SetClipByName(const std::string& name, PPtr<AnimationClip> clip);
    PPtr<AnimationClip> GetClipForOriginal(PPtr<AnimationClip> original, bool effective) const;
    void SetClipForOriginal(PPtr<AnimationClip> original, PPtr<AnimationClip> clip);
    const Overrides& GetOverrides() const { return m_Clips; }

    // A base without compiled data leaves the entries and no set.
    void BuildAnimationSetBindings();
    void ClearAnimationSetBindings();
    // The set goes, then the users hear of the change.
    void OnBaseOrClipModified();

private:
    bool LeadsBackHere(RuntimeAnimatorController* base) const;
    const AnimationClipOverride* FindEntry(PPtr<AnimationClip> original) const;
    void AnnounceChange();

    PPtr<RuntimeAnimatorController> m_Controller;
    Overrides m_Clips;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    motivo::memory::MotivoAllocator m_Allocator;
    DependencyNode m_ControllerLink;
};

ORBEL_DECLARE_CLASS_ENTRY(AnimatorOverrideController);
