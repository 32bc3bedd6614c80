#pragma once

// A small GLSL program of the tests' own that samples a GL texture over a quad drawn with plain
// GL into the framebuffer bound, for checking what the device or the texture classes uploaded.
// It needs no engine class above the graphics device: the device's own tests use it on their
// context, the texture tests through SamplerProgram (TextureSampling.h) on the headless device.

#include <cstdint>
#include <vector>

// A 2D texture at the quad's coordinates, a cube map or a volume texture at the coordinate d.
enum SamplerKind
{
    kSample2D,
    kSampleCube,
    kSample3D,
};

class GLSampler
{
public:
    // The program in the GLSL of the API level (3: version 300 es, else 100).
    GLSampler(SamplerKind kind, bool es3);
    ~GLSampler();
    GLSampler(const GLSampler&) = delete;
    GLSampler& operator=(const GLSampler&) = delete;

    // The GL texture's target for this kind (GL_TEXTURE_2D, the cube map's or the volume's).
    unsigned Target() const { return m_Target; }

    // Draws the GL texture `name` over a width x height viewport at the bound framebuffer's corner,
    // opaque with every channel written and no test or culling, and answers its pixels, RGBA rows
    // from the bottom. The texture keeps the sampler settings it has.
    std::vector<uint8_t> Draw(unsigned name, int width, int height, float dx = 0, float dy = 0, float dz = 0);

private:
    unsigned m_Program = 0;
    unsigned m_Target = 0;
};
