/*
 * Lets plain GL sample a texture the engine's device owns: Draw resolves its GL name, binds the
 * headless back buffer and hands both to GLSampler, between the device's BeforeOutsideGL and
 * AfterOutsideGL calls.
 */
#include "TestSupport/TextureSampling.h"

#include "Textures/RenderTexture.h"

#include "GfxDevice/GfxDevice.h"
#include "TestSupport/HeadlessDevice.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

SamplerProgram::SamplerProgram(SamplerKind kind) : m_Sampler(kind, HeadlessDeviceAPILevel() >= 3) {}

std::vector<uint8_t> SamplerProgram::Draw(TextureID texture, int width, int height, float dx, float dy, float dz)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(nullptr);
    device.BeforeOutsideGL();
    const GLuint name = GLuint(reinterpret_cast<uintptr_t>(device.GetNativeTexturePointer(texture)));
    // A missing texture only records a test failure; the draw still runs, with name 0.
    EXPECT_NE(name, 0u);
    glBindFramebuffer(GL_FRAMEBUFFER, HeadlessDeviceBackBuffer());
    std::vector<uint8_t> pixels = m_Sampler.Draw(name, width, height, dx, dy, dz);
    device.AfterOutsideGL();
    return pixels;
}
