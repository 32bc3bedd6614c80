// The per-draw step: built-in matrices, generated-program caches, GLSL programs bound through
// the threadable path, per-draw properties.
#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/TexEnv.h"
#include "GfxDevice/TextureCombiners.h"

#include "Foundation/Math/Color.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace
{
const uint32_t kModulate = 1u << 8 | 1u << 16 | 1u << 24;   // texture x previous
const uint32_t kReplace = 1u << 16 | 1u << 24;              // texture

// The work under test happens when a draw is issued. Tests therefore set state, reset the call log
// where they count calls, draw, and only then look at counters, uniforms or pixels.
class PerDrawTest : public DrawTest
{
protected:
    // The slanted edge from (-1, 3) to (3, -1) passes through (1, 1), so with identity matrices
    // this one triangle covers the whole clip square. No vertex colour is given, and the tests
    // rely on such vertices drawing white.
    static void FullScreenTriangle()
    {
        GfxDevice& device = Device();
        device.ImmediateBegin(kPrimitiveTriangles);
        device.ImmediateVertex(-1, -1, 0);
        device.ImmediateVertex(-1, 3, 0);
        device.ImmediateVertex(3, -1, 0);
        device.ImmediateEnd();
    }

    // Stages of texture units set as a pass without programs would set them.
    static void SetStages(int count, const uint32_t* combiners)
    {
        // The count must not exceed 4, and the combiner array must hold at least that many
        // entries. Being static, the stages outlive the call until the next call overwrites them.
        static TextureCombinerStage s_Stages[4];
        TexEnvBinding bindings[4] = {};
        float colors[4][4] = {};
        for (int j = 0; j < count; ++j)
        {
            s_Stages[j].colorCombiner = s_Stages[j].alphaCombiner = combiners[j];
            bindings[j].flags = static_cast<uint16_t>(int(kTexDim2D) | int(TexEnvBinding::kIdentityMatrixFlag));
            // Elements 0, 5, 10 and 15 are the diagonal, so the stored matrix agrees with the
            // identity flag set above.
            bindings[j].matrix[0] = bindings[j].matrix[5] = bindings[j].matrix[10] = bindings[j].matrix[15] = 1.0f;
        }
        TextureCombinersHandle* handle = Device().CreateTextureCombiners(count, s_Stages);
        Device().SetTextureCombinersThreadable(handle, bindings, colors);
        // The handle is gone before any draw, so the draws must work from the state the device was
        // given.
        Device().DeleteTextureCombiners(handle);
    }
};

TEST_F(PerDrawTest, GeneratedShadersAreSharedBetweenProgramsThatDifferInOneStage)
{
    GfxDeviceGLESBase& device = Device();
    // The cache belongs to the device and may hold programs from earlier draws; the exact counts
    // below need it empty.
    device.PurgeGeneratedPrograms();
    // Only the first entry is read, because the stage count passed is 1.
    const uint32_t first[2] = {kModulate, kModulate};
    SetStages(1, first);
    FullScreenTriangle();
    EXPECT_EQ(device.GetGeneratedProgramCount(), 1u);
    // One program is made of one vertex and one fragment shader.
    EXPECT_EQ(device.GetGeneratedShaderCount(), 2u);

    // Another combiner: the vertex shader is reused, a fragment shader is made.
    const uint32_t second[2] = {kReplace, kModulate};
    SetStages(1, second);
    // Reset after the stages are set, so the single compile counted below belongs to the draw
    // itself.
    ResetCalls();
    FullScreenTriangle();
    EXPECT_EQ(device.GetGeneratedProgramCount(), 2u);
    EXPECT_EQ(device.GetGeneratedShaderCount(), 3u);
    EXPECT_EQ(CountCalls("glCompileShader"), 1) << CallList();

    // Lighting changes only the vertex shader.
    device.SetFixedFunctionLighting(true, false, 0);
    FullScreenTriangle();
    // The third program pairs a new vertex shader with the existing replace fragment shader, which
    // makes two of each kind.
    EXPECT_EQ(device.GetGeneratedShaderCount(), 4u);
    // Turning lighting off returns to the state of the second program, so the next draw should
    // find it in the cache: still three programs and no link.
    device.SetFixedFunctionLighting(false, false, 0);

    // Combiners of units past the ones in use are not part of the key.
    device.GetState().textures[1].colorCombiner = 12345;
    ResetCalls();
    FullScreenTriangle();
    EXPECT_EQ(device.GetGeneratedProgramCount(), 3u);
    EXPECT_EQ(CountCalls("glLinkProgram"), 0);

    // The purge takes away the program the last draw used, so the next draw has to generate it
    // again from unchanged state.
    device.PurgeGeneratedPrograms();
    EXPECT_EQ(device.GetGeneratedProgramCount(), 0u);
    EXPECT_EQ(device.GetGeneratedShaderCount(), 0u);
    FullScreenTriangle();
    EXPECT_EQ(device.GetGeneratedProgramCount(), 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PerDrawTest, OnlyTheMatricesAProgramReadsAreSent)
{
    MadeProgram made(ProgramText(
        "ATTR vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n",
        "void main() { FRAGCOLOR = vec4(0.0, 1.0, 0.0, 1.0); }\n"));
    ASSERT_TRUE(made.program->IsSupported());
    Bind(made);
    EXPECT_TRUE(Device().IsShaderActive(kShaderVertex));
    // Half size, moved right by a quarter of the screen.
    Matrix4x4f world;
    world.SetIdentity();
    // The array is column by column: 0 and 5 scale x and y, 12 moves x. The triangle's left edge
    // goes from -1 to 0.5 * -1 + 0.5 = 0, so pixel 40 is covered and pixel 10 keeps the black
    // background.
    world.m_Data[0] = world.m_Data[5] = 0.5f;
    world.m_Data[12] = 0.5f;
    Device().SetWorldMatrix(world);
    ResetCalls();
    FullScreenTriangle();
    FullScreenTriangle();
    // Each draw sends the one 4x4 matrix the program declares. A 3x3 upload would mean that a
    // normal matrix was sent to a program without one.
    EXPECT_EQ(CountCalls("glUniformMatrix4fv"), 2) << CallList();
    EXPECT_EQ(CountCalls("glUniformMatrix3fv"), 0);
    EXPECT_TRUE(PixelNear(40, 20, 0, 255, 0, 255)) << PixelText(40, 20);
    EXPECT_TRUE(PixelNear(10, 20, 0, 0, 0, 255)) << PixelText(10, 20);
    EXPECT_NE(Device().GetActiveBuiltinBindings(), nullptr);
}

TEST_F(PerDrawTest, TextureMatricesFollowTheirUnitsTexGen)
{
    // The colour is the unit 3 matrix applied to (0.5, 0.25, 0, 1), so a translation in x shows
    // directly in red. The unit 5 matrix is multiplied by zero and adds nothing to the result.
    MadeProgram made(ProgramText(
        "ATTR vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_texture3;\nuniform highp mat4 glstate_matrix_texture5;\n"
        "VOUT lowp vec4 v_color;\n"
        "void main() { gl_Position = _glesVertex; v_color = glstate_matrix_texture3 * vec4(0.5, 0.25, 0.0, 1.0) + glstate_matrix_texture5 * vec4(0.0); }\n",
        kPassFragment));
    ASSERT_TRUE(made.program->IsSupported());
    GfxDeviceGLESBase& device = Device();
    const TextureID texture = device.CreateTextureID();
    device.SetTextureParams(texture, kTexDim2D, 0, 0, 1, false, 0);
    // Occupies unit 3 so that its matrix counts as in use. The end of the test lowers the count to
    // 3, which leaves only units 0 to 2.
    device.SetTexture(kShaderFragment, 3, 3, texture, kTexDim2D, 0.0f);
    TextureUnitStateGLES& unit = device.GetState().textures[3];
    struct Case
    {
        int texGen;
        bool identity;
        int r, g;
    };
    // Unit 3's stored matrix moves x by 0.25; the view moves it by 0.125.
    const Case cases[] = {
        {0, true, 128, 64},     // identity flag: the stored matrix is not sent
        {0, false, 191, 64},
        {3, true, 159, 64},     // eye linear: stored matrix x world-view
        {9, false, 128, 64},    // unknown: identity
    };
    Device().SetViewMatrix(Matrix4x4f().SetIdentity().Translate({0.125f, 0, 0}));
    for (const Case& c : cases)
    {
        unit.texGen = c.texGen;
        unit.identityMatrix = c.identity;
        unit.matrix.SetIdentity();
        // The eye linear case stores no translation of its own, so its shift can come only from
        // the view.
        unit.matrix.m_Data[12] = c.texGen == 3 ? 0.0f : 0.25f;
        Bind(made);
        ClearLogs();
        FullScreenTriangle();
        EXPECT_TRUE(PixelNear(20, 20, c.r, c.g, 0, 255)) << c.texGen << " " << PixelText(20, 20);
        // Works both ways: the message is required for mode 9 and forbidden for the other modes.
        EXPECT_EQ(ErrorsContain("Unknown TexGen mode 9"), c.texGen == 9);
    }
    // A unit past the ones in use gets the identity whatever it holds.
    device.GetState().textureCount = 3;
    unit.texGen = 0;
    unit.identityMatrix = false;
    unit.matrix.m_Data[12] = 0.25f;
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(20, 20, 128, 64, 0, 255)) << PixelText(20, 20);
    device.InvalidateState();
}

TEST_F(PerDrawTest, LinearFogWithoutRangeHasNoScale)
{
    // Start and end are equal, so a scale of one over their distance would divide by zero; both
    // range terms must be 0 instead. With 0 to 4 they become -1/4 and 4/4.
    Device().EnableFog(1, 10.0f, 10.0f, 0.5f, ColorRGBAf{1, 0, 0, 1});
    FullScreenTriangle();
    // The pointer is kept across the second draw, so the later checks rely on the values being
    // updated in place.
    const float* params = Device().GetBuiltinValues().vectors[kShaderVecFFFogParams];
    EXPECT_FLOAT_EQ(params[0], 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(params[1], 0.5f * 1.4426950f);
    EXPECT_EQ(params[2], 0.0f);
    EXPECT_EQ(params[3], 0.0f);
    Device().EnableFog(1, 0.0f, 4.0f, 0.5f, ColorRGBAf{1, 0, 0, 1});
    FullScreenTriangle();
    EXPECT_FLOAT_EQ(params[2], -0.25f);
    EXPECT_FLOAT_EQ(params[3], 1.0f);
    EXPECT_EQ(Device().GetBuiltinValues().vectors[kShaderVecFFFogColor][0], 1.0f);
    Device().DisableFog();
    EXPECT_EQ(Device().GetFogMode(), 0);
}

TEST_F(PerDrawTest, PerDrawPropertiesOverrideOneDraw)
{
    MadeProgram made(ProgramText(kPassVertex, "VIN lowp vec4 v_color;\nuniform lowp vec4 _Tint;\nvoid main() { FRAGCOLOR = v_color * _Tint; }\n"));
    ASSERT_TRUE(made.program->IsSupported());
    GpuProgramParameters& params = *made.output.params;
    // The stream built below is 16 bytes, one vector of four floats, so it fits only if the tint
    // is the program's single value parameter.
    ASSERT_EQ(params.GetValueParams().size(), 1u);
    const float red[4] = {1, 0, 0, 1};
    std::vector<uint8_t> stream(reinterpret_cast<const uint8_t*>(red), reinterpret_cast<const uint8_t*>(red) + 16);
    Bind(made, stream);
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(20, 20, 255, 0, 0, 255)) << PixelText(20, 20);

    const int tint = FastPropertyName("_Tint").index;
    // The last number of a record is its offset in floats into the value array. The vector record
    // starts at 16 and needs 4, so it ends exactly at the 20 floats passed and is still in range.
    const ShaderPropertyRecord records[3] = {
        {FastPropertyName("_NotInTheProgram").index, 1, 4, 0, 1, 0},
        {tint, 4, 4, 0, 1, 0},     // a matrix for a vector: skipped
        {tint, 1, 4, 0, 1, 16},
    };
    float values[20] = {};
    // Green, where the bound stream holds red, so the pixel tells which of the two sources
    // supplied the tint.
    values[16] = 0; values[17] = 1; values[18] = 0; values[19] = 1;
    Device().SetShaderProperties(records, 3, values, 20);
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(20, 20, 0, 255, 0, 255)) << PixelText(20, 20);
    FullScreenTriangle();   // the list served one draw
    EXPECT_TRUE(PixelNear(20, 20, 255, 0, 0, 255)) << PixelText(20, 20);
    // Records that point outside their values are skipped.
    const ShaderPropertyRecord outside = {tint, 1, 4, 0, 1, 18};
    Device().SetShaderProperties(&outside, 1, values, 20);
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(20, 20, 255, 0, 0, 255)) << PixelText(20, 20);
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    // Without a GLSL program the fixed-function path draws.
    Device().SetShadersThreadable(nullptr, nullptr, nullptr);
    EXPECT_FALSE(Device().IsShaderActive(kShaderVertex));
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(20, 20, 255, 255, 255, 255)) << PixelText(20, 20);
}

TEST_F(PerDrawTest, UniformScaleCorrectsTheInverseMatrices)
{
    MadeProgram made(ProgramText(
        "ATTR vec4 _glesVertex;\nuniform highp mat4 _World2Object;\nuniform highp vec4 orbel_Scale;\nVOUT lowp vec4 v_color;\n"
        "void main() { gl_Position = _glesVertex; v_color = vec4((_World2Object * vec4(1.0, 0.0, 0.0, 0.0)).x, orbel_Scale.w, 0.0, 1.0); }\n",
        kPassFragment));
    ASSERT_TRUE(made.program->IsSupported());
    Bind(made);
    // A world of scale 4 with its inverse scale: the inverse of the rescaled matrix is 1.
    Device().SetWorldMatrix(Matrix4x4f().SetIdentity().Scale({4, 4, 4}));
    // Green shows the inverse scale, 0.25 or 64, in both draws. Red shows the inverse world
    // matrix: transform type 1 rescales 4 by 0.25 to 1, whose inverse is 1, while type 0 inverts
    // the 4 directly.
    Device().SetInverseScale(0.25f);
    Device().SetWorldTransformType(1, false);
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(20, 20, 255, 64, 0, 255)) << PixelText(20, 20);
    Device().SetWorldTransformType(0, false);
    FullScreenTriangle();   // plain inverse: 0.25
    EXPECT_TRUE(PixelNear(20, 20, 64, 64, 0, 255)) << PixelText(20, 20);
    // The inverse scale is state of the device, not of the program, so it is put back to 1.
    Device().SetInverseScale(1.0f);
}

TEST_F(PerDrawTest, BuiltinMatricesInUniformBlocks)
{
    if (!IsES3())
        GTEST_SKIP() << "uniform blocks are ES 3.0 only";
    // Unless a layout is declared, the driver chooses member offsets and matrix strides inside a
    // block, so they have to be queried. The 3x3 matrix after the 4x4 one exercises both.
    MadeProgram made(ProgramText(
        "ATTR vec4 _glesVertex;\nuniform Transforms { highp mat4 glstate_matrix_mvp; highp mat3 _glesNormalMatrix; };\n"
        "VOUT lowp vec4 v_color;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = vec4(_glesNormalMatrix * vec3(0.0, 0.5, 0.0), 1.0); }\n",
        kPassFragment));
    ASSERT_TRUE(made.program->IsSupported());
    Bind(made);
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[0] = world.m_Data[5] = 0.5f;
    world.m_Data[12] = 0.5f;
    // Only x stays halved. With y at scale 1 the normal matrix leaves the input 0.5 as it is,
    // giving 128 in green; at a y scale of 0.5 an inverse transpose would double it to 1.
    world.m_Data[5] = 1.0f;
    Device().SetWorldMatrix(world);
    FullScreenTriangle();
    EXPECT_TRUE(PixelNear(40, 20, 0, 128, 0, 255)) << PixelText(40, 20);
    EXPECT_TRUE(PixelNear(10, 20, 0, 0, 0, 255)) << PixelText(10, 20);
}
}
