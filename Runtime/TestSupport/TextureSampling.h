#pragma once

// A small GLSL program of the tests' own that samples a device texture over a quad drawn with
// plain GL into the back buffer of the running headless device, for checking what the texture classes uploaded.

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <vector>

// A 2D texture at the quad's coordinates, a cube map or a volume texture at the coordinate d.
enum SamplerKind
{
    kSample2D,
    kSampleCube,
    kSample3D,
};

class SamplerProgram
{
public:
    explicit SamplerProgram(SamplerKind kind);
    ~SamplerProgram();
    SamplerProgram(const SamplerProgram&) = delete;
    SamplerProgram& operator=(const SamplerProgram&) = delete;

    // Draws the device texture over a width x height viewport at the back buffer's corner and
    // answers its pixels, RGBA rows from the bottom. The texture keeps the sampler settings the
    // engine gave it; the back buffer is made the active target first and the device's state
    // cache is invalidated afterwards.
    std::vector<uint8_t> Draw(TextureID texture, int width, int height, float dx = 0, float dy = 0, float dz = 0);

private:
    unsigned m_Program = 0;
    unsigned m_Target = 0;
};
