#pragma once

// The base of everything an animator can play: it hands out the compiled constant, the
// animation set and the clips, and keeps two link lists, its users (animators and override
// controllers, told of every change) and the clips it plays (which tell it of theirs).
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"
#include "Scene/DependencyList.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationClip;
struct AnimationSetBindings;
struct MessageIdentifier;
namespace motivo
{
struct ControllerConstant;
}

class RuntimeAnimatorController : public NamedObject
{
    ORBEL_ABSTRACT_CLASS(RuntimeAnimatorController, NamedObject, 93)
    typedef std::vector<PPtr<AnimationClip>> AnimationClips;

    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    // Users hear "OnDidModifyAnimatorController" before anything goes.
    ~RuntimeAnimatorController() override;

    // Null before the controller is loaded.
    virtual motivo::ControllerConstant* GetAsset() = 0;
    virtual AnimationSetBindings* GetAnimationSet() = 0;
    // In clip-index order.
    virtual AnimationClips GetAnimationClips() const = 0;
    virtual std::string StringFromID(uint32_t id) const = 0;
    // Links every clip of GetAnimationClipsToRegister that resolves, after dropping the old links.
    virtual void UpdateClipDependencies();
    virtual AnimationClips GetAnimationClipsToRegister() const = 0;

    // Last user first.
    void NotifyDependents(const MessageIdentifier& message);
    DependencyList& GetDependents() { return m_Dependents; }
    DependencyList& GetClipDependencies() { return m_ClipDependencies; }

private:
    DependencyList m_Dependents;
    DependencyList m_ClipDependencies;
};

ORBEL_DECLARE_CLASS_ENTRY(RuntimeAnimatorController);
