/*
 * Checks a procedural draw, passes it to the current device and then adds it to that device's
 * frame statistics. Both functions return before the device is touched when a check fails, and do
 * so without a message when there is no device. The direct draw knows its counts here, while the
 * indirect one hands over a buffer and an offset.
 */
#include "GfxDevice/ProceduralDrawing.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <climits>

void DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    if (instanceCount > 1 && !gGraphicsCaps.hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    // Counts come from scripts: negative ones draw nothing, and the product saturates.
    if (vertexCount < 0 || instanceCount < 0)
    {
        ErrorString("Graphics.DrawProcedural with a negative vertex or instance count");
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    device->DrawProcedural(topology, vertexCount, instanceCount);
    GfxDeviceStats& stats = device->GetFrameStats();
    // The product is taken in 64 bits because two valid ints can overflow one: 70000 vertices
    // times 70000 instances is 4900000000, which is stored as 2147483647. Zero instances add no
    // vertices but still count as a draw call.
    const int vertices = int(std::min<int64_t>(int64_t(vertexCount) * instanceCount, INT_MAX));
    ++stats.drawCalls;
    stats.triangles += vertices;
    stats.primitives += vertices;
    stats.vertices += vertices;
}

void DrawProceduralIndirect(int topology, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    if (!gGraphicsCaps.hasInstancing || !gGraphicsCaps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argsBuffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    device->DrawProceduralIndirect(topology, argsBuffer, argsOffset);
    GfxDeviceStats& stats = device->GetFrameStats();
    // The vertex count is not among the arguments, so each counter rises by just one.
    ++stats.drawCalls;
    ++stats.triangles;
    ++stats.primitives;
    ++stats.vertices;
}
