#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

// Data of the "OnAnimatorMoveBuiltin" message: the animation's root motion of one frame. A
// handler that moves the body sets hasBeenHandled, and the animator leaves the Transform alone.
struct AnimatorMoveData
{
    Vector3f deltaPosition;
    Quaternionf rotation;
    float gravityWeight;
    bool hasBeenHandled;
};
