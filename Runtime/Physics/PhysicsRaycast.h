#pragma once

#include "ObjectModel/ModuleInterfaces.h"

// The ray queries of physics for the modules below this one (installed as IRaycast).
class PhysicsRaycast final : public IRaycast
{
};
