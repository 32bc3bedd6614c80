#pragma once

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class GLContext;
extern int gTestAPILevel;

// Vertex colours of the drawing tests.
extern const uint8_t kRed[4];
extern const uint8_t kGreen[4];
extern const uint8_t kWhite[4];

// One headless context and device per test suite, at this executable's API level, with a
// record of the GL calls the device sends (through its debug check) and of logged errors.
class DeviceTest : public ::testing::Test
{
protected:
    enum { kWidth = 64, kHeight = 64 };

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static GfxDeviceGLESBase& Device();
    static GLContext* Context();
    // Opaque writes of every channel, no depth, stencil or scissor test, no culling, the whole
    // back buffer as the viewport; ResetStates clears the back buffer too.
    static void SetPlainStates();
    static void ResetStates(float clearR, float clearG, float clearB);
    // ResetStates to black, plus unlit white drawing with identity matrices.
    static void ResetDrawState();
    static bool IsES3() { return gTestAPILevel == 3; }
    static unsigned BackBuffer();

    // Recorded GL calls: the function names of the calls sent since the last reset.
    static void ResetCalls();
    static const std::vector<std::string>& Calls();
    static int CountCalls(const char* function);
    static std::string CallList();

    static const std::vector<std::string>& Errors();
    static const std::vector<std::string>& Console();
    static bool ErrorsContain(const std::string& text);
    static bool WarningsContain(const std::string& text);
    static bool ConsoleContains(const std::string& text);
    static void ClearLogs();
    static void ClearErrors();

    // The caches folder this executable's devices were made with.
    static std::string CachesFolder();

    // The back buffer's pixel at (x, y), RGBA.
    static std::vector<uint8_t> Pixel(int x, int y);
    static bool PixelNear(int x, int y, int r, int g, int b, int a, int tolerance = 2);
    static std::string PixelText(int x, int y);

    // Draws triangles from plain attribute arrays: positions at attribute 0 (x, y, z) and
    // colours at attribute 1 (RGBA bytes, or one colour for every vertex).
    static void DrawTriangles(const std::vector<float>& positions, const uint8_t color[4]);
    // A triangle pair covering the rectangle in clip space at depth z.
    static std::vector<float> Quad(float x0, float y0, float x1, float y1, float z);

    // A GLSL program text of this API level from a vertex and a fragment body written with
    // the words ATTR (attribute / in), VOUT (varying / out), VIN (varying / in), FRAGCOLOR
    // and TEX2D, which become this level's syntax.
    static std::string ProgramText(const std::string& vertexBody, const std::string& fragmentBody);
    static std::string ForThisLevel(std::string text);
};

struct MadeProgram;

// Drawing tests start from ResetDrawState, with no GLSL program bound, and leave none bound.
class DrawTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ResetDrawState();
        ResetCalls();
    }
    void TearDown() override
    {
        Device().SetShadersThreadable(nullptr, nullptr, nullptr);
        DeviceTest::TearDown();
    }

    // The program of the next draws, bound as the shader system binds it.
    static void Bind(MadeProgram& made, const std::vector<uint8_t>& values = {});
};

// A GLSL program made by the device from a text, with what its creation handed out.
struct MadeProgram
{
    GlslGpuProgramGLES* program = nullptr;
    GpuProgramCreateOutput output;
    PropertyUsage usage;

    explicit MadeProgram(const std::string& text)
    {
        output.propertyUsage = &usage;
        program = static_cast<GlslGpuProgramGLES*>(GetGfxDevice().CreateGpuProgram(text.c_str(), output));
    }
    ~MadeProgram() { GetGfxDevice().DestroyGpuProgram(program); }
    MadeProgram(const MadeProgram&) = delete;
    MadeProgram& operator=(const MadeProgram&) = delete;

    unsigned GL(int fogMode = 0) const { return program->programs[fogMode]; }
    const GpuProgramParameters::ValueParameter* Find(const char* name, int& block) const
    {
        return output.params->FindValueParam(FastPropertyName(name).index, block);
    }
};

// The vertex program every drawing test uses: position and colour passed through.
extern const char* const kPassVertex;
extern const char* const kPassFragment;
