#pragma once

#include "ObjectModel/NamedObject.h"

// The asset that describes how surfaces touch: friction, bounciness and how two materials
// combine.
class PhysicMaterial : public NamedObject
{
    ORBEL_CLASS(PhysicMaterial, NamedObject, 134)
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~PhysicMaterial() override;
};

ORBEL_DECLARE_CLASS_ENTRY(PhysicMaterial);
