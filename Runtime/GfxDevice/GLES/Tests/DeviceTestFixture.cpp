/*
 * Runs a headless GLES device for each test suite and gives tests the means to observe it. Hooks
 * installed for the suite append GL call names, errors, warnings and console lines to file-level
 * lists, which SetUp empties before each test and the query methods read. Other helpers put the
 * device into a known state, draw simple geometry, read pixels back and turn one shader text into
 * the syntax of the current API level.
 */
#include "DeviceTestFixture.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/TempFolder.h"

#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "GLContext/GLContext.h"

#include <GLES3/gl3.h>

#include <cstdarg>
#include <cstdio>

namespace
{
// Kept at file level because the hooks are free functions that receive no fixture object.
std::vector<std::string> g_Calls;
std::vector<std::string> g_Errors;
std::vector<std::string> g_Warnings;
std::vector<std::string> g_Console;
std::string g_TestFolder;

void RecordCall(const char* callText)
{
    std::string name = callText;
    // The arguments are cut off first, so that a "gl" inside them cannot be taken for the function
    // name by the backward search below.
    const size_t open = name.find('(');
    if (open != std::string::npos)
        name.resize(open);
    // Calls written as "x = glFunction(...)" or "gGL.glFunction(...)" keep only the function name.
    const size_t gl = name.rfind("gl");
    if (gl != std::string::npos)
        name = name.substr(gl);
    g_Calls.push_back(name);
}

void CaptureLog(const char* message, const char*, int logType)
{
    if (logType == kLogTypeError)
        g_Errors.push_back(message);
    else if (logType == kLogTypeWarning)
        g_Warnings.push_back(message);
}

int CaptureConsole(int, const char* format, va_list arguments)
{
    char buffer[8192];
    // Longer messages are cut to 8191 characters; the terminator is always written.
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    g_Console.push_back(buffer);
    return 0;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // word is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}

const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kGreen[4] = {0, 255, 0, 255};
const uint8_t kWhite[4] = {255, 255, 255, 255};

// ATTR, VOUT, VIN and FRAGCOLOR are placeholders, so this text compiles only after ProgramText or
// ForThisLevel has replaced them.
const char* const kPassVertex =
    "ATTR vec4 _glesVertex;\n"
    "ATTR vec4 _glesColor;\n"
    "VOUT lowp vec4 v_color;\n"
    "void main() { gl_Position = _glesVertex; v_color = _glesColor; }\n";
const char* const kPassFragment =
    "VIN lowp vec4 v_color;\n"
    "void main() { FRAGCOLOR = v_color; }\n";

// The order matters: the log hooks come first to catch start-up messages, the caches folder is set
// before the device is made, and the call recorder comes last so that start-up calls are not
// recorded. A failed folder assertion returns before a device is started.
void DeviceTest::SetUpTestSuite()
{
    SetLogEntryHandler(CaptureLog, true);
    SetConsoleHook(CaptureConsole);
    g_TestFolder = MakeTemporaryFolder("orbel-gfx-tests-");
    ASSERT_FALSE(g_TestFolder.empty());
    SetCachesFolder(g_TestFolder + "/Caches");
    StartHeadlessDevice(kWidth, kHeight, gTestAPILevel);
    SetGLCallRecorder(RecordCall);
}

// Recording ends before the device shuts down, while the log hooks stay until it has stopped. The
// folder is removed only then, when the device no longer runs, and not at all if its creation
// failed and left the path empty.
void DeviceTest::TearDownTestSuite()
{
    SetGLCallRecorder(nullptr);
    StopHeadlessDevice();
    SetLogEntryHandler(nullptr, false);
    SetConsoleHook(nullptr);
    if (!g_TestFolder.empty())
        RemovePathRecursively(g_TestFolder);
    g_TestFolder.clear();
    SetCachesFolder("");
}

void DeviceTest::SetUp()
{
    // A fatal failure inside a helper returns only from that helper; this wrapper makes SetUp
    // return too, before the device is touched.
    ASSERT_NO_FATAL_FAILURE(RequireHeadlessDevice());
    ASSERT_TRUE(IsGfxDeviceCreated());
    // Done before the lists are emptied, so that the calls and messages it causes do not count for
    // the test.
    Device().InvalidateState();
    ClearLogs();
    ResetCalls();
}

void DeviceTest::TearDown()
{
    // Programs and buffers the test made itself stay out of the next test.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Each glGetError call returns and clears one error flag, so it is repeated until none is left
    // to be blamed on the next test.
    while (glGetError() != GL_NO_ERROR) {}
}

GfxDeviceGLESBase& DeviceTest::Device() { return static_cast<GfxDeviceGLESBase&>(GetGfxDevice()); }
GLContext* DeviceTest::Context() { return HeadlessDeviceContext(); }

void DeviceTest::SetPlainStates()
{
    GfxDevice& device = Device();
    BlendStateDesc opaque;
    // With factors one and zero the result is source x 1 + target x 0: the drawn colour replaces
    // the old one.
    opaque.srcBlend = opaque.srcBlendAlpha = kBlendOne;
    opaque.dstBlend = opaque.dstBlendAlpha = kBlendZero;
    opaque.writeMask = kColorWriteAll;
    device.SetBlendState(device.CreateBlendState(opaque), 0.0f);
    device.SetDepthState(device.CreateDepthState(DepthStateDesc()));
    device.SetStencilState(device.CreateStencilState(StencilStateDesc()), 0);
    device.SetRasterState(device.CreateRasterState(RasterStateDesc()));
    device.DisableScissor();
    device.SetViewport(0, 0, kWidth, kHeight);
}

void DeviceTest::ResetStates(float clearR, float clearG, float clearB)
{
    // The states must come before the clear, because in GL the scissor box and the write masks
    // limit what a clear reaches.
    SetPlainStates();
    Device().Clear(kGfxClearAll, ColorRGBAf{clearR, clearG, clearB, 1}, 1.0f, 0);
}
unsigned DeviceTest::BackBuffer() { return HeadlessDeviceBackBuffer(); }

void DeviceTest::ResetCalls() { g_Calls.clear(); }
const std::vector<std::string>& DeviceTest::Calls() { return g_Calls; }
int DeviceTest::CountCalls(const char* function)
{
    int count = 0;
    // Whole names are compared, so a count of glBufferData does not include glBufferSubData. Each
    // match adds 1.
    for (const std::string& call : g_Calls)
        count += call == function;
    return count;
}
std::string DeviceTest::CallList()
{
    std::string list;
    for (const std::string& call : g_Calls)
        list += call + " ";
    return list;
}

const std::vector<std::string>& DeviceTest::Errors() { return g_Errors; }
const std::vector<std::string>& DeviceTest::Console() { return g_Console; }
bool DeviceTest::ErrorsContain(const std::string& text) { return Contains(g_Errors, text); }
bool DeviceTest::WarningsContain(const std::string& text) { return Contains(g_Warnings, text); }
bool DeviceTest::ConsoleContains(const std::string& text) { return Contains(g_Console, text); }
void DeviceTest::ResetDrawState()
{
    ResetStates(0, 0, 0);
    GfxDevice& device = Device();
    device.SetFixedFunctionLighting(false, false, 0);
    device.SetColor(ColorRGBAf{1, 1, 1, 1});
    device.SetWorldMatrix(Matrix4x4f().SetIdentity());
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
    device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
    // Comes last, so that the counters a test reads start at zero with its own draws.
    device.ResetFrameStats();
}

void DeviceTest::ClearErrors() { g_Errors.clear(); }
void DeviceTest::ClearLogs()
{
    g_Errors.clear();
    g_Warnings.clear();
    g_Console.clear();
}
std::string DeviceTest::CachesFolder() { return g_TestFolder + "/Caches"; }

std::vector<uint8_t> DeviceTest::Pixel(int x, int y)
{
    std::vector<uint8_t> rgba(4);
    // A failed capture is reported as a test failure but does not stop the test; the pixel then
    // holds whatever is in the zero-filled vector.
    EXPECT_TRUE(Device().CaptureScreenshot(x, y, 1, 1, rgba.data()));
    return rgba;
}

bool DeviceTest::PixelNear(int x, int y, int r, int g, int b, int a, int tolerance)
{
    const std::vector<uint8_t> p = Pixel(x, y);
    const int expected[4] = {r, g, b, a};
    // A negative expected value leaves that channel unchecked. With a tolerance of 2, an expected
    // 127 accepts 125 to 129.
    for (int c = 0; c < 4; ++c)
        if (expected[c] >= 0 && std::abs(p[c] - expected[c]) > tolerance)
            return false;
    return true;
}

std::string DeviceTest::PixelText(int x, int y)
{
    const std::vector<uint8_t> p = Pixel(x, y);
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " + std::to_string(p[3]) + ")";
}

void DeviceTest::DrawTriangles(const std::vector<float>& positions, const uint8_t color[4])
{
    const size_t count = positions.size() / 3;
    std::vector<uint8_t> colors;
    for (size_t i = 0; i < count; ++i)
        colors.insert(colors.end(), color, color + 4);
    // With no buffer bound, GL takes the pointers below as client memory, read when glDrawArrays
    // runs. Both vectors therefore have to live until then.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions.data());
    glEnableVertexAttribArray(1);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    // The arrays must not stay enabled: the colour vector is gone after the return, and a later
    // draw would read through its old pointer.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Clockwise seen from the viewer, as meshes are wound.
std::vector<float> DeviceTest::Quad(float x0, float y0, float x1, float y1, float z)
{
    // Two triangles that share the diagonal from (x0, y0) to (x1, y1), six vertices in all.
    return {x0, y0, z, x0, y1, z, x1, y1, z, x0, y0, z, x1, y1, z, x1, y0, z};
}

std::string DeviceTest::ForThisLevel(std::string text)
{
    const bool es3 = IsES3();
    // This is plain text replacement. The trailing space belongs to the pattern and is put back by
    // the replacement, so "ATTR vec4" becomes "in vec4" or "attribute vec4".
    ReplaceAll(text, "ATTR ", es3 ? "in " : "attribute ");
    ReplaceAll(text, "VOUT ", es3 ? "out " : "varying ");
    ReplaceAll(text, "VIN ", es3 ? "in " : "varying ");
    ReplaceAll(text, "FRAGCOLOR", es3 ? "_glesFragColor" : "gl_FragColor");
    ReplaceAll(text, "TEX2D", es3 ? "texture" : "texture2D");
    return text;
}

// Both stages go into one text, divided by the VERTEX and FRAGMENT conditions. Each body has to
// end with a newline, because "#endif" is appended directly and must start its own line.
std::string DeviceTest::ProgramText(const std::string& vertexBody, const std::string& fragmentBody)
{
    const bool es3 = IsES3();
    // GLSL ES 3.00 wants the version directive ahead of everything else in the source, so it
    // directly follows the tag.
    std::string text = es3 ? "!!GLES3#version 300 es\n" : "!!GLES";
    text += "#ifdef VERTEX\n" + vertexBody + "#endif\n";
    text += "#ifdef FRAGMENT\n";
    // GLSL ES 3.00 has no gl_FragColor, so the output that FRAGCOLOR turns into is declared here.
    if (es3)
        text += "out lowp vec4 _glesFragColor;\n";
    text += fragmentBody + "#endif\n";
    return ForThisLevel(text);
}

void DrawTest::Bind(MadeProgram& made, const std::vector<uint8_t>& values)
{
    // The arrays are indexed by shader type. Only the vertex slot is filled, since one GLSL
    // program holds both stages; the other slots stay null.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* buffers[kShaderTypeCount] = {};
    programs[kShaderVertex] = made.program;
    params[kShaderVertex] = made.output.params;
    // Without values the device gets a null pointer, not the unspecified data() of an empty
    // vector.
    buffers[kShaderVertex] = values.empty() ? nullptr : values.data();
    Device().SetShadersThreadable(programs, params, buffers);
}
