#pragma once

#include <cstdint>

enum { kVertexLayoutAttributesGLES3 = 11 };

// An attribute layout of the ES 3.0 device, bound at once or recorded in a vertex array
// object. Formats are the vertex data's channel formats; offsets are addresses for client
// memory (buffer 0), so they are pointer-sized.
struct VertexLayoutGLES3
{
    uint32_t attributeMask = 0;                         // bit i: location i
    unsigned buffers[kVertexLayoutAttributesGLES3] = {};
    uintptr_t offsets[kVertexLayoutAttributesGLES3] = {};
    uint8_t formats[kVertexLayoutAttributesGLES3] = {};
    uint8_t components[kVertexLayoutAttributesGLES3] = {};
    uint16_t strides[kVertexLayoutAttributesGLES3] = {};
    unsigned vertexArray = 0;

    void SetAttribute(int location, unsigned buffer, uintptr_t offset, int format, int componentCount, int stride);
};

// Binds the layout's attributes on vertex array 0: arrays are enabled and disabled only on
// change of the device's enabled mask, buffers bound when they change.
void ApplyVertexLayoutGLES3(const VertexLayoutGLES3& layout);
// Disables every attribute location and forgets which were enabled.
void ResetVertexAttributesGLES3();
