#pragma once

#include <cstdint>

struct BlendShapeData;
struct MeshBlendShape;

// Weights at or below this do not move vertices.
const float kBlendShapeEpsilon = 1e-4f;

// What ApplyBlendShapes mixes: interleaved source vertices (position, three floats, at offset 0;
// normal and tangent, three floats each, at their offsets when they are updated) and one weight
// per blend-shape channel, in channel order.
struct BlendShapeVertexInput
{
    const void* source = nullptr;
    int stride = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool updateNormals = false;
    bool updateTangents = false;
    uint32_t vertexCount = 0;
    const float* weights = nullptr;
    int weightCount = 0;
    const BlendShapeData* shapes = nullptr;
};

// Copies the source (stride x vertex count bytes) into destination, then adds every channel
// whose weight is above kBlendShapeEpsilon with its in-between frames. Weights past the last
// channel are ignored; a weight past the last frame's full weight applies that frame fully.
void ApplyBlendShapes(const BlendShapeVertexInput& input, void* destination);
// Adds one frame's offsets scaled by weight (limited to 1) to destination.
void ApplyBlendShapeFrame(const MeshBlendShape& frame, float weight, const BlendShapeVertexInput& input, void* destination);
