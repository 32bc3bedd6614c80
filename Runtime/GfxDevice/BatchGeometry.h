#pragma once

#include <cstddef>
#include <cstdint>

class VertexData;
struct Matrix4x4f;

// How several small meshes are merged into one index and vertex stream.

// Appends count indices after the written ones (written grows by what was added): lists are
// copied; a strip joins the strips before it with two degenerate triangles (the last written
// index, then its first index) and repeats its last index once more when its count is odd.
void AppendBatchIndices(uint16_t* destination, size_t& written, const uint16_t* indices, size_t count, bool strip);

// The same for meshes whose vertices are copied after those merged: every index is moved by
// (vertices already merged - the first vertex of the source) in 16-bit arithmetic. written is
// the number of indices already in the destination; answers the number of indices added.
size_t AppendOffsetBatchIndices(uint16_t* destination, size_t written, const uint16_t* indices, size_t count, uint32_t firstVertex,
                                uint32_t verticesMerged, bool strip);

// Indices a mesh of count indices adds to a batch, joins included.
size_t BatchIndicesNeeded(size_t count, bool strip, size_t written);

// Writes vertices firstVertex to firstVertex + vertexCount - 1 of the data transformed by the
// matrix, with the channels of the mask packed in channel order (positions as points, normals
// and tangents as directions, the rest copied). Answers the vertices written: 0, with an error,
// when the data lacks a channel of the mask, holds one in a format other than floats (colours
// packed), or has fewer vertices.
uint32_t CopyBatchVertices(void* destination, const VertexData& data, uint32_t channelMask, uint32_t firstVertex, uint32_t vertexCount,
                           const Matrix4x4f& matrix);

// Sprite vertices (position and UV, 20 bytes each) transformed into the destination with the
// colour (normal and tangent when the mask has them), and the indices moved by vertexOffset.
// The mask must hold position, colour and the first UV, and neither the second UV nor a
// tangent without a normal; false, with an error, otherwise, and for an index at or past the
// sprite's vertex count.
bool BatchSpriteGeometry(void* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask, const Matrix4x4f& matrix,
                         const void* spriteVertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t color,
                         uint32_t vertexOffset);
