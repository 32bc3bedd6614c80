/*
 * Stores vertex attribute layouts and applies them to GL. SetAttribute gathers locations one at a
 * time into a mask and parallel arrays, and ApplyVertexLayoutGLES3 walks these and issues the GL
 * calls. The mask of enabled arrays lives in the current DeviceStateGLES and is shared with
 * ResetVertexAttributesGLES3, so that a later apply knows which arrays are already on.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "VertexData/VertexData.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace
{
GLenum GLTypeOf(int format)
{
    switch (format)
    {
        case kChannelFormatFloat16: return GL_HALF_FLOAT;
        case kChannelFormatColor: return GL_UNSIGNED_BYTE;
        case kChannelFormatByte: return GL_BYTE;
        default: return GL_FLOAT;
    }
}

int AttributeLimit() { return std::min(gGraphicsCaps.maxVertexAttribs, int(kVertexLayoutAttributesGLES3)); }
}

// A location outside 0 to 10 is ignored, and setting one again replaces its values. Strides are
// kept in 16 bits, so they must stay below 65536.
void VertexLayoutGLES3::SetAttribute(int location, unsigned buffer, uintptr_t offset, int format, int componentCount, int stride)
{
    if (location < 0 || location >= kVertexLayoutAttributesGLES3)
        return;
    attributeMask |= 1u << location;
    buffers[location] = buffer;
    offsets[location] = offset;
    formats[location] = static_cast<uint8_t>(format);
    components[location] = static_cast<uint8_t>(componentCount);
    strides[location] = static_cast<uint16_t>(stride);
}

void ApplyVertexLayoutGLES3(const VertexLayoutGLES3& layout)
{
    DeviceStateGLES* state = GetCurrentGLESState();
    uint32_t enabled = state ? state->enabledAttributes : ~0u;
    // Puts GL in step with bound, which starts at 0; attributes in client memory (buffer 0) then
    // need no bind.
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    unsigned bound = 0;
    for (int location = 0; location < AttributeLimit(); ++location)
    {
        const uint32_t bit = 1u << location;
        if (!(layout.attributeMask & bit))
        {
            if (enabled & bit)
                GLES_CHK(glDisableVertexAttribArray(location));
            enabled &= ~bit;
            continue;
        }
        if (!(enabled & bit))
            GLES_CHK(glEnableVertexAttribArray(location));
        enabled |= bit;
        // The pointer call below takes the array buffer bound at that moment, so the bind has to
        // come first.
        if (layout.buffers[location] != bound)
        {
            bound = layout.buffers[location];
            GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, bound));
        }
        // Byte formats are normalised on ES 3.0; floats never are.
        const int format = layout.formats[location];
        const bool normalized = format == kChannelFormatColor || format == kChannelFormatByte;
        GLES_CHK(glVertexAttribPointer(location, layout.components[location], GLTypeOf(format), normalized ? GL_TRUE : GL_FALSE,
                                       layout.strides[location], reinterpret_cast<const void*>(layout.offsets[location])));
    }
    if (state)
        state->enabledAttributes = enabled & layout.attributeMask;
}

void ResetVertexAttributesGLES3()
{
    // Covers all locations of the device, also those past the 11 that a layout can hold.
    for (int location = 0; location < gGraphicsCaps.maxVertexAttribs; ++location)
        GLES_CHK(glDisableVertexAttribArray(location));
    if (DeviceStateGLES* state = GetCurrentGLESState())
        state->enabledAttributes = 0;
}
