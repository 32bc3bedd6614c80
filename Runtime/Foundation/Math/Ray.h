#pragma once

#include "Foundation/Math/Vector3.h"

// A half-line as an origin and a unit direction (scripts' Ray, shared as raw bytes).
struct Ray
{
    Vector3f m_Origin;
    Vector3f m_Direction;
};

static_assert(sizeof(Ray) == 24, "Ray is shared with scripts as raw bytes");
