#include "Camera/CameraModule.h"

#include "Camera/Camera.h"

void RegisterCameraClasses()
{
    RegisterClass_Camera();
}
