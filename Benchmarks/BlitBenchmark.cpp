// 1,000 blits of a 960 x 640 texture into a render texture of the same size: through Blit with
// the material of the project's "Hidden/BlitCopy" shader (the target bound, the source set, the
// orthographic matrices saved and loaded, the pass applied and an immediate quad drawn), and
// beside it the same textured quads drawn with plain GL into a framebuffer of their own. Each
// round ends with glFinish.
#include "HeadlessGfxDevice.h"
#include "RawGLProgram.h"

#include "Camera/ImageFilters.h"

#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Shader);
ORBEL_DECLARE_CLASS_ENTRY(Material);
ORBEL_DECLARE_CLASS_ENTRY(Texture);
ORBEL_DECLARE_CLASS_ENTRY(Texture2D);
ORBEL_DECLARE_CLASS_ENTRY(RenderTexture);

namespace
{
const int kWidth = 960, kHeight = 640, kBlits = 1000;

struct BlitBench
{
    Texture2D* source = nullptr;
    RenderTexture* target = nullptr;
    Material* material = nullptr;
};

// Builds the device, the classes and the three objects once for both benchmarks. A failure is
// remembered as null too, so a later call does not try again and each benchmark has to check the
// result.
BlitBench* Bench()
{
    static BlitBench* s_Bench = []() -> BlitBench* {
        // The device's own surface can stay small, because both sides draw into 960 x 640 targets.
        if (!EnsureHeadlessGfxDevice(64, 64))
            return nullptr;
        InitObjectRuntime();
        // Registration, the init callbacks and the shader system come first; the objects below are
        // created only after them.
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_RenderTexture();
        RunClassRegistrations();
        RunClassInitCallbacks();
        Vexil::InitializeShaderSystem();
        // Static, so that the pointer handed out stays valid after the lambda returns.
        static BlitBench bench;
        bench.source = CreateObjectFromCode<Texture2D>();
        bench.source->InitTexture(kWidth, kHeight, kTexFormatARGB32, 0, 1);
        std::vector<ColorRGBA32> texels(size_t(kWidth) * kHeight);
        // The casts wrap at 256, which gives a varied opaque pattern: texel 300 becomes red 44,
        // green 1, blue 900 - 768 = 132.
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = ColorRGBA32{uint8_t(i), uint8_t(i >> 8), uint8_t(i * 3), 255};
        bench.source->SetPixels32(0, texels.data(), int(texels.size()));
        bench.source->Apply(false, false);
        bench.target = CreateObjectFromCode<RenderTexture>();
        bench.target->SetWidth(kWidth);
        bench.target->SetHeight(kHeight);
        bench.target->SetDepthFormat(RenderTexture::kDepthFormatNone);
        if (!bench.target->Create())
            return nullptr;
        std::ifstream file(std::string(ORBEL_SHADER_SOURCES_DIR) + "/Builtin/BlitCopy.shader", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        bench.material = Material::CreateWithShaderText(text.str(), 0);
        return bench.material != nullptr ? &bench : nullptr;
    }();
    return s_Bench;
}

void BM_EngineBlits(benchmark::State& state)
{
    BlitBench* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("no GL context or the blit shader did not build");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    auto round = [&]() {
        device.BeginFrame();
        for (int i = 0; i < kBlits; ++i)
            Blit(bench->source, bench->target, bench->material, -1, true);
        device.EndFrame();
        glFinish();
    };
    // One untimed round keeps first-use costs out of the measurement.
    round();
    for (auto _ : state)
        round();
    // One item is one blit, so 10 iterations count as 10,000 items.
    state.SetItemsProcessed(state.iterations() * kBlits);
    // Leaves no render texture active for whatever runs next.
    RenderTexture::SetActive(nullptr);
}
// Wall time is used because waiting in glFinish need not show up as CPU time.
BENCHMARK(BM_EngineBlits)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLBlits(benchmark::State& state)
{
    // The raw side needs the shared setup as well, for the GL context and for the source texture
    // it samples.
    BlitBench* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("no GL context or the blit shader did not build");
        return;
    }
    // The quad spans 0 to 1 in x and y, so the position doubles as the texture coordinate.
    const std::string vertex = "#version 300 es\nin vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                               "out mediump vec2 uv;\nvoid main () { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesVertex.xy; }\n";
    const std::string fragment = "#version 300 es\nprecision mediump float;\nuniform sampler2D _MainTex;\nin mediump vec2 uv;\n"
                                 "out mediump vec4 color;\nvoid main () { color = texture (_MainTex, uv); }\n";
    RawGLProgram raw;
    // Leaving here is possible without cleanup of the objects below, as none has been generated
    // yet.
    if (!raw.Build(state, vertex, fragment))
        return;
    const GLuint program = raw.program;
    // Its own colour texture and framebuffer of the blit's size, the source texture the engine's.
    GLuint target = 0, framebuffer = 0, buffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, while the default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    // In strip order the four corners form two triangles that share the edge between the second
    // and third.
    const float quad[4][3] = {{0, 0, 0.1f}, {1, 0, 0.1f}, {0, 1, 0.1f}, {1, 1, 0.1f}};
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    const GLint position = glGetAttribLocation(program, "_glesVertex");
    glEnableVertexAttribArray(GLuint(position));
    // The pointer refers to the buffer bound at this moment. Three floats feed a vec4, and GL
    // fills in w = 1, which the translation in the matrix relies on.
    glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The orthographic [0, 1] projection with near -1 and far 100.
    const float ortho[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2.0f / 101.0f, 0, -1, -1, -99.0f / 101.0f, 1};
    const GLint mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLint sampler = glGetUniformLocation(program, "_MainTex");
    // The device returns the GL texture name in the form of a pointer, so it is narrowed back to
    // an integer name.
    const GLuint source = GLuint(reinterpret_cast<uintptr_t>(GetGfxDevice().GetNativeTexturePointer(bench->source->GetTextureID())));
    auto round = [&]() {
        // All state is set again for each quad, though it does not change, so that every blit
        // carries its own binding and state calls.
        for (int i = 0; i < kBlits; ++i)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, kWidth, kHeight);
            glUseProgram(program);
            glUniformMatrix4fv(mvp, 1, GL_FALSE, ortho);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, source);
            glUniform1i(sampler, 0);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            // With culling off the winding of the strip does not matter, and with blending off
            // each quad replaces the one before.
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    };
    raw.Run(state, kBlits, round);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An attribute array left enabled would still point at the buffer deleted next, and later
    // draws could trip over it.
    glDisableVertexAttribArray(GLuint(position));
    glDeleteBuffers(1, &buffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
}
BENCHMARK(BM_RawGLBlits)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
