#pragma once

#include <cstddef>
#include <cstdint>

class VertexChannelBinding;
class GfxDeviceGLESBase;

// GL buffer objects of the vertex-buffer layer, reported to the tracked allocations under the
// buffer name with bits 30 and 31 set.
void RegisterGLBufferAllocation(unsigned buffer, size_t size, const void* owner);
void UnregisterGLBufferAllocation(unsigned buffer);

// Attribute locations of the device: 0 position, 1 colour, 2 normal, 3 to 10 texture
// coordinates 0 to 7. The shader input (binding target) each location reads.
enum { kAttributeLocationCount = 11 };
int ShaderInputOfAttributeLocation(int location);
// The mesh channel an input reads through the binding, or -1 when the binding does not want
// it or its channel is not in availableChannels.
int SourceChannelForInput(const VertexChannelBinding& binding, int input, uint32_t availableChannels);
// Whether the draw's colour input is fed by the colour channel.
bool BindingTakesVertexColor(const VertexChannelBinding& binding, uint32_t availableChannels);

// GL mode of a topology (quads are drawn as triangles).
unsigned GLDrawModeOfTopology(int topology);

// The device of the vertex-buffer layer's draws.
GfxDeviceGLESBase& GetGLESDevice();

// Checks of what a draw would make GL read: a topology in 0 to 5, an index range inside the
// indices held, and (for client-memory vertices) every index below the vertex count. Each
// refusal logs an error; nothing is drawn then.
bool CheckDrawTopology(int topology);
bool CheckIndexRange(uint32_t firstIndexByte, uint32_t indexCount, uint32_t indicesHeld);
bool CheckIndicesBelow(const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount);

// The GL draw of a streaming chunk in its render mode: strips of vertices from vertex 0,
// quads through the bound quad index buffer, the rest from the indices.
void DrawChunkElements(int renderMode, uint32_t vertexCount, uint32_t indexCount, uint32_t quadIndexCount, const void* indices);
