#pragma once

// The avatar asset: the compiled description of an animated hierarchy (the avatar constant,
// held in the asset's own chained allocator), the table mapping the constant's IDs back to
// transform paths, and the list of the objects that use it, which hear "OnDidModifyAvatar"
// whenever the constant changes or goes away.
#include "Motivo/Memory/ChainedAllocator.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/DependencyList.h"

#include <cstdint>
#include <map>
#include <string>

namespace motivo
{
struct AvatarConstant;
}

class Avatar : public NamedObject
{
    ORBEL_CLASS(Avatar, NamedObject, 90)
    typedef std::map<uint32_t, std::string> TOSMap;

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Tells every user the constant may have changed.
    void OnLoadedOrCreated(int awakeMode) override;
    // Rebuilds the human skeleton's index map when its length is not the human skeleton's.
    void CheckConsistency() override;

    motivo::AvatarConstant* GetAsset() const { return m_Avatar; }
    const TOSMap& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    bool IsValid() const { return m_Avatar != nullptr; }
    bool IsHuman() const;
    bool HasRootMotion() const;
    // The human's scale, 1 when not human.
    float GetHumanScale() const;
    // The axis length of the foot's limit frame; 0 when not human or the foot has none.
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;
    // The human skeleton node of human bone 0-53 (body 0-23, left hand 24-38, right hand
    // 39-53), -1 when not mapped or out of range.
    int GetHumanSkeletonIndex(int bone) const;

    // Adopts a copy of a constant built elsewhere (not in this avatar's allocator) as one
    // image, and a copy of its table; then tells every user.
    void SetAsset(motivo::AvatarConstant& constant, const TOSMap& tos);

    // The animators using this avatar link their nodes here.
    DependencyList& GetUsers() { return m_Users; }

private:
    float GetFootHeight(int bone) const;

    motivo::memory::ChainedAllocator m_Allocator;
    motivo::AvatarConstant* m_Avatar = nullptr;
    TOSMap m_TOS;
    uint32_t m_AvatarSize = 0;
    DependencyList m_Users;
};

ORBEL_DECLARE_CLASS_ENTRY(Avatar);
