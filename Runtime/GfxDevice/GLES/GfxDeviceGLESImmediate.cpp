// Immediate mode of both GLES devices: vertices gathered one by one and drawn as one
// primitive, cut into pieces that 16-bit quad indices always cover.
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GfxDeviceGLESImmediate.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES20/VertexAttributesGLES2.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "VertexData/VertexData.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
// Vertices of one immediate draw at most before it is cut (a whole primitive always ends there).
const size_t kMaxImmediateVertices = 2043;
// Quads of the index buffers: 1024 on ES 2.0, 512 from the ES 3.0 pool.
const int kQuadIndexBufferQuadsGLES2 = 1024;
const int kQuadIndexBufferQuadsGLES3 = 512;

// The cast truncates, so 0.5 becomes 127 (from 127.5). Clamping comes first because a float far
// outside the byte range has no defined conversion.
uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

// A range test: it relies on kPrimitiveTriangles and kPrimitiveLines enclosing the modes drawn
// here, so a mode numbered outside them draws nothing.
bool IsImmediateMode(int mode) { return mode >= kPrimitiveTriangles && mode <= kPrimitiveLines; }

// DrawImmediate asks only for modes other than quads, which it draws indexed, so the default
// stands for plain triangles.
GLenum DrawMode(int mode)
{
    switch (mode)
    {
        case kPrimitiveTriangleStrip: return GL_TRIANGLE_STRIP;
        case kPrimitiveLines: return GL_LINES;
        default: return GL_TRIANGLES;
    }
}
}

const uint16_t* GetQuadIndexTable()
{
    // Built on the first call and shared from then on. The largest index is 2048 * 4 - 1 = 8191,
    // which fits 16 bits; quad 1 has base 4 and gives 5, 6, 4, 6, 7, 4.
    static const uint16_t* table = [] {
        static uint16_t indices[kQuadIndexTableQuads * 6];
        for (int q = 0; q < kQuadIndexTableQuads; ++q)
        {
            const uint16_t base = static_cast<uint16_t>(q * 4);
            uint16_t* quad = indices + q * 6;
            quad[0] = base + 1; quad[1] = base + 2; quad[2] = base;
            quad[3] = base + 2; quad[4] = base + 3; quad[5] = base;
        }
        return indices;
    }();
    return table;
}

ImmediateModeGLES::ImmediateModeGLES()
{
    // Until a setter is called, vertices carry a zero normal, zero texture coordinates and opaque
    // white.
    std::memset(&current, 0, sizeof(current));
    std::memset(current.color, 255, sizeof(current.color));
}

ImmediateModeGLES::~ImmediateModeGLES()
{
    // glDeleteBuffers needs a current context and the pool buffer needs the buffer manager, so
    // this object has to go before either of them.
    if (quadIndexBuffer)
        GLES_CHK(glDeleteBuffers(1, &quadIndexBuffer));
    if (quadIndexPoolBuffer)
        GetBufferManager().ReleaseBuffer(quadIndexPoolBuffer);
}

void GfxDeviceGLESBase::ImmediateBegin(int topology)
{
    // The current normal, colour and texture coordinates are not reset: they carry over from one
    // primitive to the next.
    m_Immediate->mode = IsImmediateMode(topology) ? topology : -1;
    m_Immediate->vertices.clear();
}

void GfxDeviceGLESBase::ImmediateVertex(float x, float y, float z)
{
    ImmediateModeGLES& immediate = *m_Immediate;
    const size_t count = immediate.vertices.size();
    // The cut waits for a whole primitive: quads go out at 2044 vertices (511 quads, within the
    // 512 of the ES 3.0 index buffer), triangles at 2046. It comes before the new vertex is
    // stored, so that vertex opens the next batch. A higher limit needs larger index buffers too.
    if (count > kMaxImmediateVertices && count % (immediate.mode == kPrimitiveTriangles ? 3 : 4) == 0)
    {
        const int mode = immediate.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
    }
    immediate.current.position[0] = x;
    immediate.current.position[1] = y;
    immediate.current.position[2] = z;
    // The whole current vertex is copied, so normal, colour and coordinates must be set before the
    // position they belong to.
    immediate.vertices.push_back(immediate.current);
}

void GfxDeviceGLESBase::ImmediateNormal(float x, float y, float z)
{
    float* normal = m_Immediate->current.normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}

void GfxDeviceGLESBase::ImmediateColor(float r, float g, float b, float a)
{
    uint8_t* color = m_Immediate->current.color;
    color[0] = ColorByte(r);
    color[1] = ColorByte(g);
    color[2] = ColorByte(b);
    color[3] = ColorByte(a);
}

void GfxDeviceGLESBase::ImmediateTexCoordAll(float x, float y, float z)
{
    // Limited by the array in the vertex as well as by the device, which may report more than 16
    // sets.
    const int units = std::min(gGraphicsCaps.maxTexCoords, int(kImmediateTexCoords));
    for (int unit = 0; unit < units; ++unit)
    {
        float* coord = m_Immediate->current.texCoords[unit];
        coord[0] = x;
        coord[1] = y;
        coord[2] = z;
    }
}

void GfxDeviceGLESBase::ImmediateTexCoord(int unit, float x, float y, float z)
{
    // A refused unit leaves the current vertex as it was. Units 8 to 15 have room in the vertex
    // but are not accepted here.
    if (unit < 0 || unit >= 8)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* coord = m_Immediate->current.texCoords[unit];
    coord[0] = x;
    coord[1] = y;
    coord[2] = z;
}

void GfxDeviceGLESBase::ImmediateEnd()
{
    // DrawImmediate returns at once on an empty list, so a second call without new vertices draws
    // nothing.
    DrawImmediate();
    m_Immediate->vertices.clear();
}

void GfxDeviceGLESBase::DrawImmediate()
{
    ImmediateModeGLES& immediate = *m_Immediate;
    const int count = static_cast<int>(immediate.vertices.size());
    const int mode = immediate.mode;
    if (count == 0 || !IsImmediateMode(mode))
        return;
    const GraphicsCaps& caps = gGraphicsCaps;
    const int stride = static_cast<int>(sizeof(ImmediateVertexGLES));
    const uint8_t* data = reinterpret_cast<const uint8_t*>(immediate.vertices.data());
    const bool quads = mode == kPrimitiveQuads;
    DataBufferGLES30* vertexBuffer = nullptr;

    if (!m_IsES3)
    {
        ResetVertexAttributesGLES2();
        if (quads && !immediate.quadIndexBuffer)
        {
            // Made at the first quad draw and kept until the destructor: 1024 * 6 indices of 2
            // bytes, 12288 bytes.
            GLES_CHK(glGenBuffers(1, &immediate.quadIndexBuffer));
            GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immediate.quadIndexBuffer));
            GLES_CHK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexBufferQuadsGLES2 * 6 * sizeof(uint16_t), GetQuadIndexTable(), GL_STATIC_DRAW));
            GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
        }
        // Client memory: the vertex array itself.
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? immediate.quadIndexBuffer : 0));
        // Locations 0 for position, 1 for colour, 2 for normal and 3 upwards for texture
        // coordinates match the attribute table in GlslGpuProgramGLES.cpp; the two have to change
        // together.
        uint32_t enabled = (1u << 0) | (1u << 1) | (1u << 2);
        GLES_CHK(glEnableVertexAttribArray(0));
        // With no array buffer bound these pointers are client addresses, read at the draw, so the
        // vertex list must not grow or be cleared before it.
        GLES_CHK(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, data + offsetof(ImmediateVertexGLES, position)));
        GLES_CHK(glEnableVertexAttribArray(2));
        GLES_CHK(glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, data + offsetof(ImmediateVertexGLES, normal)));
        GLES_CHK(glEnableVertexAttribArray(1));
        GLES_CHK(glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, data + offsetof(ImmediateVertexGLES, color)));
        for (int unit = 0; unit < std::min(caps.maxTexImageUnits, int(kImmediateTexCoords)) && unit + 3 < caps.maxVertexAttribs; ++unit)
        {
            GLES_CHK(glEnableVertexAttribArray(unit + 3));
            GLES_CHK(glVertexAttribPointer(unit + 3, 3, GL_FLOAT, GL_FALSE, stride, data + offsetof(ImmediateVertexGLES, texCoords) + unit * 12));
            enabled |= 1u << (unit + 3);
        }
        m_State.enabledAttributes = enabled;
    }
    else
    {
        // Large primitives go through a pool buffer, small ones are drawn from client memory.
        const size_t bytes = static_cast<size_t>(count) * stride;
        uintptr_t base = reinterpret_cast<uintptr_t>(data);
        unsigned bufferName = 0;
        // At 220 bytes each, 9 vertices (1980 bytes) stay in client memory and 10 (2200 bytes)
        // take the buffer. In a buffer the attribute positions are offsets from 0, otherwise they
        // are addresses.
        if (bytes >= 2048)
        {
            vertexBuffer = GetBufferManager().AcquireBuffer(bytes, kBufferDynamicVertex);
            vertexBuffer->EnsureStorage(bytes);
            vertexBuffer->UploadSubData(0, bytes, data);
            base = 0;
            bufferName = vertexBuffer->GetBuffer();
        }
        VertexLayoutGLES3 layout;
        layout.SetAttribute(0, bufferName, base + offsetof(ImmediateVertexGLES, position), kChannelFormatFloat, 3, stride);
        layout.SetAttribute(2, bufferName, base + offsetof(ImmediateVertexGLES, normal), kChannelFormatFloat, 3, stride);
        layout.SetAttribute(1, bufferName, base + offsetof(ImmediateVertexGLES, color), kChannelFormatColor, 4, stride);
        for (int unit = 0; unit < 8 && unit + 3 < caps.maxVertexAttribs; ++unit)
            layout.SetAttribute(unit + 3, bufferName, base + offsetof(ImmediateVertexGLES, texCoords) + unit * 12, kChannelFormatFloat, 3, stride);
        ApplyVertexLayoutGLES3(layout);
        if (quads)
        {
            if (!immediate.quadIndexPoolBuffer)
            {
                immediate.quadIndexPoolBuffer = GetBufferManager().AcquireBuffer(kQuadIndexBufferQuadsGLES3 * 6 * sizeof(uint16_t), kBufferStaticIndex);
                immediate.quadIndexPoolBuffer->Upload(kQuadIndexBufferQuadsGLES3 * 6 * sizeof(uint16_t), GetQuadIndexTable());
            }
            // In ES 3.0 the index buffer binding belongs to the bound vertex array object, so it
            // is set after the layout is applied.
            GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immediate.quadIndexPoolBuffer->GetBuffer()));
        }
    }

    SetCurrentTopology(m_State, mode);
    BeforeDrawCall(true);
    const uint64_t start = GetTicks();
    // The integer division drops an unfinished quad: 7 vertices give 6 indices. The null pointer
    // means offset 0 in the bound index buffer.
    if (quads)
        GLES_CHK(glDrawElements(GL_TRIANGLES, (count / 4) * 6, GL_UNSIGNED_SHORT, nullptr));
    else
        GLES_CHK(glDrawArrays(DrawMode(mode), 0, count));
    m_FrameStats.AddDraw(mode, count, count, GetTicks() - start);

    // With a buffer left bound, GL would take client addresses passed later as offsets into it.
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    if (m_IsES3)
    {
        if (quads)
            immediate.quadIndexPoolBuffer->RecordUse();
        if (vertexBuffer)
        {
            vertexBuffer->RecordUse();
            // The buffer goes back to the pool only after the draw that reads it has been issued.
            GetBufferManager().ReleaseBuffer(vertexBuffer);
        }
    }
    else
        ResetVertexAttributesGLES2();
}
