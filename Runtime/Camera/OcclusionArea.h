#pragma once

#include "Foundation/Math/Vector3.h"
#include "Scene/GameObject.h"

// A box (centre and size, in the game object's space) that marks a region of the scene for the
// occlusion data baked ahead of time; at run time it only keeps its values.
class OcclusionArea : public Component
{
    ORBEL_CLASS(OcclusionArea, Component, 192)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    OcclusionArea(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void Reset() override;

    Vector3f m_Size = {0.0f, 0.0f, 0.0f};
    Vector3f m_Center = {0.0f, 0.0f, 0.0f};
    bool m_IsViewVolume = false;
};

ORBEL_DECLARE_CLASS_ENTRY(OcclusionArea);
