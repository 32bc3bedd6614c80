// Passes drawn on the device: shader texts built into runtime shaders, applied, and drawn as an
// immediate quad over the whole back buffer, whose pixels are read back.
#include "TestSupport/ShaderAssetSupport.h"

#include "Shaders/ScriptMapper.h"
#include "Shaders/ShaderKeywords.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "TestSupport/LogCapture.h"

#include <array>
#include <cstdlib>

namespace
{
// The "gles " and "gles3 " sub-programs of a program writing `color` (a GLSL ES expression
// that may read the vec4 property _Tint) for the keywords: both stages in the vertex
// program's text.
std::string SubPrograms(const std::string& color, const std::string& keywords = "")
{
    const std::string vertex = "uniform highp mat4 glstate_matrix_mvp;\n"
                               "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
    const std::string gles = "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n" + vertex +
                             "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Tint;\nvoid main () { gl_FragColor = " + color +
                             "; }\n#endif\"";
    const std::string gles3 = "\"!!GLES3\n#version 300 es\n#ifdef VERTEX\nin vec4 _glesVertex;\n" + vertex +
                              "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Tint;\nout mediump vec4 _glesFragData;\n"
                              "void main () { _glesFragData = " + color + "; }\n#endif\"";
    const std::string head = "{ Keywords { " + keywords + " } Bind \"vertex\" Vertex ";
    return "SubProgram \"gles \" " + head + gles + " } SubProgram \"gles3 \" " + head + gles3 + " } ";
}

// A shader with one pass of the state and the vertex program's sub-programs.
std::string ProgramShaderWith(const std::string& name, const std::string& properties, const std::string& state, const std::string& subPrograms)
{
    return "Shader \"" + name + "\" { Properties { " + properties + " } SubShader { Pass { " + state + " Program \"vp\" { " +
           subPrograms + "} Program \"fp\" { SubProgram \"gles \" { Keywords { } \"!!GLES\" } SubProgram \"gles3 \" { Keywords { } \"!!GLES3\" } } } } "
           "Fallback Off }";
}

std::string ProgramShader(const std::string& name, const std::string& properties, const std::string& state, const std::string& color)
{
    return ProgramShaderWith(name, properties, state, SubPrograms(color));
}

class PassDrawingTest : public ShaderObjectsTest
{
protected:
    // Applies the active subshader's first pass with the sheet's state records, as a material
    // does, and draws a quad over the back buffer cleared to black.
    static void Draw(Shader& shader, Vexil::PropertySheet* sheet = nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, 32, 32);
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        device.SetWorldMatrix(Matrix4x4f().SetIdentity());
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
        uint32_t key = 0;
        if (Vexil::RuntimeShader* runtime = shader.GetRuntimeShader(); runtime && sheet)
        {
            const int active = runtime->GetActiveSubShaderIndex();
            key = runtime->GetSubShader(active).GetPass(0).GetState().ComputePropertyKey(sheet);
            runtime->UpdatePassStates(key, sheet);
        }
        shader.ApplyPass(shader.GetActiveSubShaderIndex(), 0, key, sheet);
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners)
            device.ImmediateVertex(c[0], c[1], 0);
        device.ImmediateEnd();
    }
    static std::array<int, 4> Pixel()
    {
        uint8_t rgba[4] = {};
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(16, 16, 1, 1, rgba));
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    // The pixel's red, green and blue within 2 of the expected bytes.
    static bool RgbNear(const std::array<int, 4>& pixel, int r, int g, int b)
    {
        return std::abs(pixel[0] - r) <= 2 && std::abs(pixel[1] - g) <= 2 && std::abs(pixel[2] - b) <= 2;
    }
    static std::string Text(const std::array<int, 4>& p)
    {
        return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " + std::to_string(p[3]) + ")";
    }
};

TEST_F(PassDrawingTest, ProgramsDrawTheirColourAndReadMaterialValues)
{
    Shader& literal = m_Objects.Make(ProgramShader("Green", "", "Cull Off", "vec4 (0.0, 1.0, 0.0, 1.0)"));
    ASSERT_TRUE(literal.IsSupported());
    Draw(literal);
    EXPECT_TRUE(RgbNear(Pixel(), 0, 255, 0)) << Text(Pixel());

    Shader& tinted = m_Objects.Make(ProgramShader("Tinted", "_Tint (\"Tint\", Color) = (1, 1, 1, 1)", "Cull Off", "_Tint"));
    ASSERT_TRUE(tinted.IsSupported());
    Vexil::PropertySheet* sheet = tinted.CreatePropertySheet();
    Draw(tinted, sheet);
    EXPECT_TRUE(RgbNear(Pixel(), 255, 255, 255)) << "the shader's default " << Text(Pixel());
    sheet->SetVectorXYZW(FastPropertyName("_Tint"), 0.0f, 0.5f, 1.0f, 1.0f);
    Draw(tinted, sheet);
    EXPECT_TRUE(RgbNear(Pixel(), 0, 128, 255)) << "the material's value " << Text(Pixel());
    sheet->Release();
}

TEST_F(PassDrawingTest, BlendFactorsFromPropertiesShowClampedInThePixels)
{
    // White at alpha 0.25 over black with destination factor Zero: the source factor alone
    // decides the colour. Factor 10 is one minus source alpha (0.75), 5 source alpha (0.25);
    // 12 is beyond the factors and clamps to 10.
    Shader& shader = m_Objects.Make(ProgramShader("Blended", "_Src (\"Src\", Float) = 1", "Cull Off Blend [_Src] Zero", "vec4 (1.0, 1.0, 1.0, 0.25)"));
    ASSERT_TRUE(shader.IsSupported());
    const struct
    {
        float factor;
        int rgb;
    } cases[] = {{1, 255}, {5, 64}, {10, 191}, {12, 191}, {-3, 0}};
    for (const auto& c : cases)
    {
        Vexil::PropertySheet* sheet = shader.CreatePropertySheet();
        sheet->SetFloat(FastPropertyName("_Src"), c.factor);
        Draw(shader, sheet);
        EXPECT_TRUE(RgbNear(Pixel(), c.rgb, c.rgb, c.rgb)) << c.factor << ": " << Text(Pixel());
        sheet->Release();
    }
}

TEST_F(PassDrawingTest, ShadersThatCannotRunDrawInTheErrorShadersColour)
{
    LogCapture log;
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    Shader& broken = m_Objects.Make("Shader \"Broken\" { SubShader { Pass { ZWrite Perhaps } } }");
    EXPECT_NE(log.AllText().find("WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n"), std::string::npos) << log.AllText();
    Draw(broken);
    EXPECT_TRUE(RgbNear(Pixel(), 255, 0, 255)) << Text(Pixel());

    // A program that does not compile on this device leaves no subshader to run.
    Shader& failing = m_Objects.Make(ProgramShader("Failing", "", "", "undeclared_name"));
    EXPECT_FALSE(failing.IsSupported());
    Draw(failing);
    EXPECT_TRUE(RgbNear(Pixel(), 255, 0, 255)) << Text(Pixel());
}

TEST_F(PassDrawingTest, AfterTheDeviceReloadsShadersDrawTheSamePixels)
{
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    Shader& shader = m_Objects.Make(ProgramShader("Reloaded", "_Tint (\"Tint\", Color) = (1, 0.5, 0, 1)", "Cull Off", "_Tint"));
    Shader& broken = m_Objects.Make("Shader \"Broken\" { SubShader { Pass { ZWrite Perhaps } } }");
    Vexil::PropertySheet* sheet = shader.CreatePropertySheet();
    Draw(shader, sheet);
    const std::array<int, 4> before = Pixel();
    EXPECT_TRUE(RgbNear(before, 255, 128, 0)) << Text(before);
    Draw(broken);
    const std::array<int, 4> brokenBefore = Pixel();

    GetGfxDevice().ReloadResources();
    Draw(shader, sheet);
    EXPECT_EQ(Pixel(), before) << Text(Pixel());
    Draw(broken);
    EXPECT_EQ(Pixel(), brokenBefore) << Text(Pixel());
    sheet->Release();
}

TEST_F(PassDrawingTest, AShaderThatFellBackMayRunAfterTheReload)
{
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    m_Objects.InstallScriptMapper();
    Shader& user = m_Objects.Make("Shader \"User\" { SubShader { UsePass \"Later/MAIN\" } }");
    Draw(user);
    EXPECT_TRUE(RgbNear(Pixel(), 255, 0, 255)) << "its pass's source is not there yet " << Text(Pixel());
    Shader& later = m_Objects.Make(ProgramShader("Later", "", "Name \"Main\" Cull Off", "vec4 (0.0, 0.0, 1.0, 1.0)"));
    m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(&later), "Later");
    GetGfxDevice().ReloadResources();
    Draw(user);
    EXPECT_TRUE(RgbNear(Pixel(), 0, 0, 255)) << Text(Pixel());
}
}

namespace
{
TEST_F(PassDrawingTest, NativeShadowVariantsExistOnlyWhereTheDeviceSamplesShadows)
{
    // Requested: SHADOWS_NATIVE. Its variant (red) scores above the plain one (green) when it
    // was compiled; a device without shadow samplers compiles only the plain one.
    Shader& shader = m_Objects.Make(ProgramShaderWith("Shadowed", "", "Cull Off",
                                                      SubPrograms("vec4 (0.0, 1.0, 0.0, 1.0)") +
                                                          SubPrograms("vec4 (1.0, 0.0, 0.0, 1.0)", "\"SHADOWS_NATIVE\"")));
    ASSERT_TRUE(shader.IsSupported());
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Enable(GetShaderKeywordIndex("SHADOWS_NATIVE"));
    Draw(shader);
    GlobalShaderKeywords = saved;
    if (gGraphicsCaps.hasNativeShadowMap)
        EXPECT_TRUE(RgbNear(Pixel(), 255, 0, 0)) << Text(Pixel());
    else
        EXPECT_TRUE(RgbNear(Pixel(), 0, 255, 0)) << Text(Pixel());
}
}
