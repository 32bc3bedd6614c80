/*
 * Takes a dying buffer off the device's list and stores stream modes, ignoring any stream or mode
 * out of range.
 */
#include "GfxDevice/VBO.h"
#include "GfxDevice/GfxDevice.h"

VBO::VBO() = default;

VBO::~VBO()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->RemoveVBOFromList(this);
}

void VBO::SetStreamMode(unsigned stream, int mode)
{
    if (stream < kMaxVertexStreams && mode >= 0 && mode < kStreamModeCount)
        m_StreamModes[stream] = static_cast<uint8_t>(mode);
}
