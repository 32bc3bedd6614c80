#pragma once

#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <vector>

class DataBufferGLES30;

enum
{
    kImmediateTexCoords = 16,
    kQuadIndexTableQuads = 2048,
};

// One immediate-mode vertex as it is drawn (stride 220).
struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[kImmediateTexCoords][3];
};
static_assert(sizeof(ImmediateVertexGLES) == 220, "immediate vertices are 220 bytes");

// Indices of quads drawn as two triangles each: quad q is (4q+1, 4q+2, 4q, 4q+2, 4q+3, 4q).
const uint16_t* GetQuadIndexTable();

// The immediate-mode buffers of a device: the current vertex, the vertices of the primitive
// being gathered, and the index buffer quads are drawn with.
struct ImmediateModeGLES
{
    ImmediateModeGLES();
    ~ImmediateModeGLES();
    ImmediateModeGLES(const ImmediateModeGLES&) = delete;
    ImmediateModeGLES& operator=(const ImmediateModeGLES&) = delete;

    ImmediateVertexGLES current;
    std::vector<ImmediateVertexGLES, LabelledAllocator<ImmediateVertexGLES, kMemImmediateGeometry>> vertices;
    int mode = 0;                                     // -1 after an unknown mode: nothing is drawn
    unsigned quadIndexBuffer = 0;                     // ES 2.0
    DataBufferGLES30* quadIndexPoolBuffer = nullptr;  // ES 3.0
};
