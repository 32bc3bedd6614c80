#pragma once

// A device texture sampled over a quad drawn with plain GL (GLSampler.h) into the back buffer of
// the running headless device, for checking what the texture classes uploaded.

#include "GfxDevice/GfxDeviceTypes.h"
#include "TestSupport/GLSampler.h"

#include <cstdint>
#include <vector>

class SamplerProgram
{
public:
    explicit SamplerProgram(SamplerKind kind);

    // Draws the device texture over a width x height viewport at the back buffer's corner and
    // answers its pixels, RGBA rows from the bottom. The texture keeps the sampler settings the
    // engine gave it; the back buffer is made the active target first and the device's state
    // cache is invalidated afterwards.
    std::vector<uint8_t> Draw(TextureID texture, int width, int height, float dx = 0, float dy = 0, float dz = 0);

private:
    GLSampler m_Sampler;
};
