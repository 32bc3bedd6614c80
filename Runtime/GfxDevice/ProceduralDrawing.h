#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

// Draws of vertices a program makes itself, as the scripts' Graphics.DrawProcedural and
// DrawProceduralIndirect ask for them. Each is counted as one draw call. Devices without
// instancing refuse an instance count of 2 or more ("Can't do instanced Graphics.DrawProcedural"),
// devices without instancing and compute shaders every indirect draw ("Can't do indirect
// Graphics.DrawProcedural"), and an argument buffer without a handle is refused too; a refused
// draw draws and counts nothing, and so do negative counts.
void DrawProcedural(int topology, int vertexCount, int instanceCount);
void DrawProceduralIndirect(int topology, ComputeBufferID argsBuffer, uint32_t argsOffset);
