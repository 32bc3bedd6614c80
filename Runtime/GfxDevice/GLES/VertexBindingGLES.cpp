/*
 * Small helpers shared by the code that draws from GL vertex and index buffers. They turn engine
 * values (attribute locations, channel bindings, topologies, render modes) into what GL expects,
 * and report buffer sizes to the allocation tracker. The three checks run before a draw, log an
 * error and answer false on bad input, and leave it to the caller to skip the draw. No state is
 * kept here.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/VertexBindingGLES.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GpuProgram.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryManager.h"

namespace
{
const void* BufferAllocationKey(unsigned buffer)
{
    // The high bits keep small GL names apart from ordinary addresses: buffer 5 becomes key
    // 0xC0000005. The result is a lookup key and does not point to memory.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(0xC0000000u | buffer));
}
}

void RegisterGLBufferAllocation(unsigned buffer, size_t size, const void* owner)
{
    // A buffer that gets a bigger store is registered again under the same name, so the old entry
    // goes first and the new size replaces it.
    UnregisterTrackedAllocation(BufferAllocationKey(buffer));
    RegisterTrackedAllocation(BufferAllocationKey(buffer), size, owner, "", __LINE__);
}

void UnregisterGLBufferAllocation(unsigned buffer)
{
    UnregisterTrackedAllocation(BufferAllocationKey(buffer));
}

int ShaderInputOfAttributeLocation(int location)
{
    // Input 4 is passed over: location 3 reads input 5 and location 10 reads input 12.
    switch (location)
    {
        case 0: return 1;
        case 1: return 2;
        case 2: return 3;
        default: return location + 2;   // texture coordinates: inputs 5 to 12
    }
}

int SourceChannelForInput(const VertexChannelBinding& binding, int input, uint32_t availableChannels)
{
    // The range test comes first because shifting by a negative or too large input is undefined.
    if (input < 0 || input >= VertexChannelBinding::kInputCount || !(binding.targetMask & (1u << input)))
        return -1;
    const int channel = binding.sourceForTarget[input];
    if (channel >= kShaderChannelCount || !(availableChannels & (1u << channel)))
        return -1;
    return channel;
}

bool BindingTakesVertexColor(const VertexChannelBinding& binding, uint32_t availableChannels)
{
    return SourceChannelForInput(binding, 2, availableChannels) == kShaderChannelColor;
}

unsigned GLDrawModeOfTopology(int topology)
{
    static const GLenum kModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};
    return topology >= 0 && topology <= kPrimitivePoints ? kModes[topology] : GL_TRIANGLES;
}

GfxDeviceGLESBase& GetGLESDevice() { return static_cast<GfxDeviceGLESBase&>(GetGfxDevice()); }

bool CheckDrawTopology(int topology)
{
    if (topology >= kPrimitiveTriangles && topology <= kPrimitivePoints)
        return true;
    ErrorStringMsg("Vertex buffer draw refused: unknown topology %d", topology);
    return false;
}

bool CheckIndexRange(uint32_t firstIndexByte, uint32_t indexCount, uint32_t indicesHeld)
{
    // The sum is made in 64 bits so that a huge count cannot wrap and pass. With 6 indices held,
    // byte 6 and count 3 pass (3 + 3); byte 7 fails, as it splits a 16-bit index.
    if (firstIndexByte % 2 == 0 && uint64_t(firstIndexByte) / 2 + indexCount <= indicesHeld)
        return true;
    ErrorStringMsg("Vertex buffer draw refused: indices %u to %u are past the %u indices of the buffer", firstIndexByte / 2,
                   unsigned(firstIndexByte / 2 + indexCount), indicesHeld);
    return false;
}

bool CheckIndicesBelow(const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount)
{
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
        {
            ErrorStringMsg("Vertex buffer draw refused: index %u is past the %u vertices", unsigned(indices[i]), vertexCount);
            return false;
        }
    return true;
}

void DrawChunkElements(int renderMode, uint32_t vertexCount, uint32_t indexCount, uint32_t quadIndexCount, const void* indices)
{
    // Quads pass a null pointer, which GL takes as offset 0 in the bound element buffer. For the
    // other indexed modes the caller decides whether the value is a client address or an offset.
    switch (renderMode)
    {
        case kDrawTriangleStrip: GLES_CHK(glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(vertexCount))); break;
        case kDrawQuads: GLES_CHK(glDrawElements(GL_TRIANGLES, GLsizei(quadIndexCount), GL_UNSIGNED_SHORT, nullptr)); break;
        case kDrawIndexedTriangleStrip: GLES_CHK(glDrawElements(GL_TRIANGLE_STRIP, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices)); break;
        case kDrawIndexedLines: GLES_CHK(glDrawElements(GL_LINES, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices)); break;
        case kDrawIndexedPoints: GLES_CHK(glDrawElements(GL_POINTS, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices)); break;
        default: GLES_CHK(glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices)); break;
    }
}
