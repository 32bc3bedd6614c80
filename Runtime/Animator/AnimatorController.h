#pragma once

// The controller asset: the compiled state machines (the controller constant, in the asset's
// chained allocator), the names behind its IDs, its clips, and once awake the animation set
// over those clips, in an allocator of its own so that it can be rebuilt whenever a clip
// changes without touching the constant.
#include "Animator/RuntimeAnimatorController.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Memory/ChainedAllocator.h"

#include <map>

class AnimatorController : public RuntimeAnimatorController
{
    ORBEL_CLASS(AnimatorController, RuntimeAnimatorController, 91)
    typedef std::map<uint32_t, std::string> TOSMap;

    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    // Users hear of it first; then the names, the constant and the set go.
    ~AnimatorController() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();

    // Builds the animation set once after a read.
    void OnLoadedOrCreated(int awakeMode) override;

    motivo::ControllerConstant* GetAsset() override { return m_Controller; }
    // The set, built again here by the first user to ask after a clip changed.
    AnimationSetBindings* GetAnimationSet() override;
    AnimationClips GetAnimationClips() const override { return m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    AnimationClips GetAnimationClipsToRegister() const override { return GetAnimationClips(); }

    // A clip it plays changed: the set, which points into the clips' muscle clips, is dropped
    // before the users hear of it and rebind; it is built again when next asked for. Not at
    // once: a clip being destroyed tells its users from inside the object table's lock, and
    // building resolves the other clips' references, which may load, under the persistent
    // manager's lock, the order a loading thread takes the two locks the other way round in.
    void OnClipModified();

    const TOSMap& GetTOS() const { return m_TOS; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }

private:
    void BuildAnimationSet();
    void DropAnimationSet();

    AnimationClips m_AnimationClips;
    motivo::memory::ChainedAllocator m_Allocator;
    motivo::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    motivo::memory::MotivoAllocator m_SetAllocator;
    AnimationSetBindings* m_AnimationSet = nullptr;
    TOSMap m_TOS;
};

ORBEL_DECLARE_CLASS_ENTRY(AnimatorController);
