/*
 * Passes a script's point to the camera, which does the conversion; both pointers must be valid.
 */
#include "CameraBindings.h"

#include "Camera/Camera.h"

Vector3f ScriptCamera_WorldToScreenPoint(Camera* self, const Vector3f* position)
{
    return self->WorldToScreenPoint(*position);
}
