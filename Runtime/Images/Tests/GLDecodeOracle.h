#pragma once
// Decodes compressed images with the GL driver: uploads them to a texture of a headless
// ES 3 context, draws every texel into an RGBA8 target with texelFetch and reads it back.
#include <cstdint>
#include <vector>

class GLDecodeOracle
{
public:
    // Null when no ES 3 context can be made (the tests then fail with that reason).
    static GLDecodeOracle* Get();

    // RGBA8 pixels of the decoded image, rows bottom first as stored; empty when GL refused it.
    std::vector<uint8_t> Decode(uint32_t internalFormat, int width, int height, const std::vector<uint8_t>& data);

private:
    GLDecodeOracle() = default;
    bool Init();
    unsigned m_Program = 0;
    unsigned m_Framebuffer = 0;
    unsigned m_Target = 0;
};
