#pragma once
// Native side of the camera members of scripts.
#include "Foundation/Math/Vector3.h"

class Camera;

// Screen pixels (origin bottom left) and the distance in front of the camera in world units.
Vector3f ScriptCamera_WorldToScreenPoint(Camera* self, const Vector3f* position);
