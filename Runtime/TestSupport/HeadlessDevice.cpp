/*
 * Owns one GL context and the graphics device made on it, held in file-level state that the query
 * functions read. StartHeadlessDevice creates the context, installs the GL lookup and device
 * chooser, initializes the device and registers the context's framebuffer; StopHeadlessDevice
 * takes these down with the device before the context. The remaining functions set fixed draw
 * states and build a simple tinted program, and need a running device.
 */
#include "TestSupport/HeadlessDevice.h"

#include "TestSupport/DriverResidency.h"

#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Matrix4x4.h"

#include <vector>

namespace
{
GLContext* gContext = nullptr;
bool gRunning = false;
int gContextWidth = 0, gContextHeight = 0;
// Called back during device creation; it reads gContext, so the context must have been made by
// then.
GfxDevice* ChooseHeadlessDevice()
{
    return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(gContext));
}
} // namespace

bool StartHeadlessDevice(int width, int height, int apiLevel)
{
    GLContextSettings settings;
    // Zero leaves the level that GLContextSettings starts with, and the check below then accepts
    // whichever level the context has.
    if (apiLevel != 0)
        settings.apiLevel = apiLevel;
    settings.width = width;
    settings.height = height;
    gContext = CreateGLContext(settings);
    gContextWidth = width;
    gContextHeight = height;
    if (gContext == nullptr || (apiLevel != 0 && GetGLContextAPILevel(gContext) != apiLevel))
        return false;
    // Comes after the context is made, because only libraries already loaded can be kept and
    // making the context is what brings the driver in.
    KeepGLDriverResident();
    SetGLFunctionLookup(LookupGLContextProc);
    SetCreateGfxDeviceForContext(ChooseHeadlessDevice);
    if (!InitializeGfxDevice())
        return false;
    RegisterGLESBackBuffer(GetGfxDevice(), GetGLContextBackBuffer(gContext), width, height);
    // Set last, once context, device and back buffer are all in place, because
    // RequireHeadlessDevice judges by this flag alone.
    gRunning = true;
    return true;
}

void StopHeadlessDevice()
{
    gRunning = false;
    // The device goes first, while the context that its GL objects belong to still exists.
    DestroyGfxDevice();
    DestroyGLContext(gContext);
    gContext = nullptr;
    SetGLFunctionLookup(nullptr);
    SetGLExtensionStringQuery(nullptr);
}

bool HeadlessDeviceRunning()
{
    return gRunning;
}

void RequireHeadlessDevice()
{
    ORBEL_REQUIRE_DEVICE(gRunning, "a headless OpenGL ES device");
}

int HeadlessDeviceAPILevel()
{
    return gContext ? GetGLContextAPILevel(gContext) : 0;
}

GLContext* HeadlessDeviceContext()
{
    return gContext;
}

unsigned HeadlessDeviceBackBuffer()
{
    return gContext ? GetGLContextBackBuffer(gContext) : 0;
}

void SetHeadlessDrawStates(int cullMode)
{
    GfxDevice& device = GetGfxDevice();
    BlendStateDesc opaque;
    // Source times one plus destination times zero: the drawn colour replaces what was there,
    // alpha included.
    opaque.srcBlend = opaque.srcBlendAlpha = kBlendOne;
    opaque.dstBlend = opaque.dstBlendAlpha = kBlendZero;
    opaque.writeMask = kColorWriteAll;
    device.SetBlendState(device.CreateBlendState(opaque), 0.0f);
    DepthStateDesc depth;
    depth.depthFunc = kFuncAlways;
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetStencilState(device.CreateStencilState(StencilStateDesc()), 0);
    RasterStateDesc raster;
    raster.cullMode = CullMode(cullMode);
    device.SetRasterState(device.CreateRasterState(raster));
    device.DisableScissor();
    // Uses the size passed to the last start, so the viewport matches the back buffer registered
    // there.
    device.SetViewport(0, 0, gContextWidth, gContextHeight);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    device.SetProjectionMatrix(identity);
}

// Both stages share one text, split by the VERTEX and FRAGMENT conditionals. At level 3 it uses
// in, out and a declared output colour; below that, attribute, varying and gl_FragColor. Without
// vertex colours, v_color is left out of both stages and the fragment colour is _Tint alone.
std::string HeadlessVertexColorProgramText(bool vertexColors)
{
    const bool es3 = HeadlessDeviceAPILevel() >= 3;
    const std::string in = es3 ? "in " : "attribute ";
    const std::string out = es3 ? "out " : "varying ";
    const std::string color = vertexColors ? "v_color * _Tint" : "_Tint";
    // GLSL ES 3.00 demands its version directive before any other code, so it follows the program
    // marker at once.
    std::string text = es3 ? "!!GLES3#version 300 es\n" : "!!GLES";
    text += "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n" + in + "vec4 _glesVertex;\n";
    if (vertexColors)
        text += in + "vec4 _glesColor;\n" + out + "lowp vec4 v_color;\n";
    text += std::string("void main() { gl_Position = glstate_matrix_mvp * _glesVertex;") + (vertexColors ? " v_color = _glesColor;" : "") +
            " }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Tint;\n";
    // The fragment stage must declare v_color with the name and type the vertex stage writes, or
    // the two would not link.
    if (vertexColors)
        text += (es3 ? "in " : "varying ") + std::string("lowp vec4 v_color;\n");
    text += es3 ? "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = " + color + "; }\n"
                : "void main() { gl_FragColor = " + color + "; }\n";
    text += "#endif\n";
    return text;
}

GpuProgram* UseHeadlessVertexColorProgram(GpuProgramCreateOutput& output, bool vertexColors)
{
    GpuProgram* program = GetGfxDevice().CreateGpuProgram(HeadlessVertexColorProgramText(vertexColors).c_str(), output);
    if (program == nullptr || output.channelBinding == nullptr || output.params == nullptr)
        return program;
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* buffers[kShaderTypeCount] = {};
    // Only the vertex slot is filled, since this one program holds both the vertex and the
    // fragment stage.
    programs[kShaderVertex] = program;
    params[kShaderVertex] = output.params;
    // The device copies the values: every one (the tint alone) starts as ones.
    const std::vector<float> ones(size_t(output.params->GetValuesSize()) / sizeof(float) + 1, 1.0f);
    // The one extra float keeps the pointer valid for a program without values: 16 bytes of values
    // give 5 floats, 0 bytes give 1.
    buffers[kShaderVertex] = reinterpret_cast<const uint8_t*>(ones.data());
    static_cast<GfxThreadableDevice&>(GetGfxDevice()).SetShadersThreadable(programs, params, buffers);
    return program;
}

void ReleaseHeadlessProgram(GpuProgram* program)
{
    // The device is told to drop its shaders before the program is destroyed, so it isn't left
    // using a deleted one. This happens for a null program too.
    static_cast<GfxThreadableDevice&>(GetGfxDevice()).SetShadersThreadable(nullptr, nullptr, nullptr);
    if (program)
        GetGfxDevice().DestroyGpuProgram(program);
}
