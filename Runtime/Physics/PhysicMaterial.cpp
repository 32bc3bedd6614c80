#include "Physics/PhysicMaterial.h"

#include "ObjectModel/ClassRegistry.h"

ORBEL_IMPLEMENT_CLASS(PhysicMaterial)

PhysicMaterial::~PhysicMaterial() = default;
