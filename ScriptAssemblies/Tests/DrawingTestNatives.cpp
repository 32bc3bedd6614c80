#include "DrawingTestNatives.h"

#include "Camera/RendererScene.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/MatrixStack.h"

#include <fstream>
#include <sstream>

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

std::string DrawingTest_BuiltinShaderSource(const std::string& file)
{
    std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + "/Builtin/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DrawingTest_ClearQueuedDraws()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
}

void DrawingTest_BeginDeviceFrame()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->BeginFrame();
}

void DrawingTest_EndDeviceFrame()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->EndFrame();
}
