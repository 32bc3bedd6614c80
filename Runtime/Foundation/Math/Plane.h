#pragma once

#include "Foundation/Math/Vector3.h"

// The points p with Dot(m_Normal, p) + m_Distance = 0 (scripts' Plane, shared as raw bytes).
struct Plane
{
    Vector3f m_Normal;
    float m_Distance;
};

static_assert(sizeof(Plane) == 16, "Plane is shared with scripts as raw bytes");
