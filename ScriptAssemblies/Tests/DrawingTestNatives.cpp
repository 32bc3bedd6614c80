#include "DrawingTestNatives.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/MatrixStack.h"

void DrawingTest_DeviceProjectionMatrix(Matrix4x4f* matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->GetProjectionMatrix(*matrix);
}

void DrawingTest_SetDeviceProjectionMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetProjectionMatrix(*matrix);
}

int DrawingTest_MatrixStackDepth(int stack)
{
    switch (stack)
    {
    case 0: return GetViewMatrixStack().GetDepth();
    case 1: return GetWorldMatrixStack().GetDepth();
    default: return GetProjectionMatrixStack().GetDepth();
    }
}
