// Transforms, fixed-function state, texture units, immediate mode and the per-draw step.
#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/TexEnv.h"
#include "GfxDevice/TextureCombiners.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"

#include <GLES3/gl3.h>

#include <cmath>

namespace
{
class DrawStateTest : public DrawTest
{
protected:
    // The matrix is stored by columns, so elements 12, 13 and 14 are the x, y and z of the
    // translation column.
    static Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetIdentity();
        m.m_Data[12] = x;
        m.m_Data[13] = y;
        m.m_Data[14] = z;
        return m;
    }
};

TEST_F(DrawStateTest, TransformsAreKeptAndMultipliedLazily)
{
    GfxDevice& device = Device();
    device.SetWorldMatrix(Translation(1, 0, 0));
    device.SetViewMatrix(Translation(0, 2, 0));
    Matrix4x4f world, worldView;
    device.GetWorldMatrix(world);
    EXPECT_TRUE(world.IsIdentity());   // a new view resets the world
    // Set again because the view change above threw the world matrix away. View x world then moves
    // by 1 in x and 2 in y.
    device.SetWorldMatrix(Translation(1, 0, 0));
    device.GetWorldViewMatrix(worldView);
    EXPECT_FLOAT_EQ(worldView.m_Data[12], 1.0f);
    EXPECT_FLOAT_EQ(worldView.m_Data[13], 2.0f);
    Matrix4x4f projection;
    projection.SetIdentity();
    projection.m_Data[0] = 0.5f;
    device.SetProjectionMatrix(projection);
    // This refers to the device's own values, so later matrix changes show through it without
    // asking again.
    const BuiltinShaderValues& values = device.GetBuiltinValues();
    EXPECT_EQ(values.matrices[kShaderMatProj][0], 0.5f);
    EXPECT_EQ(values.matrices[kShaderMatView][13], 2.0f);
    // The view is set once more after the projection, before the combined matrix is read. Scaling
    // x by 0.5 and moving y by 2 leaves 0.5 in element 0 and 2 in element 13.
    device.SetViewMatrix(Translation(0, 2, 0));
    EXPECT_EQ(values.matrices[kShaderMatViewProj][0], 0.5f);   // projection x view
    EXPECT_EQ(values.matrices[kShaderMatViewProj][13], 2.0f);
    device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
}

TEST_F(DrawStateTest, MaterialLightsAndAmbientAreStored)
{
    GfxDevice& device = Device();
    // The alphas differ on purpose: ambient 0.4 and emission 0 are both stored as 1, while diffuse
    // keeps its 0.8. A shininess of 2 ends at the upper limit of 128, and the -1 further down ends
    // at 0.
    device.SetMaterial(ColorRGBAf{0.1f, 0.2f, 0.3f, 0.4f}, ColorRGBAf{0.5f, 0.6f, 0.7f, 0.8f}, ColorRGBAf{1, 1, 1, 0}, ColorRGBAf{0, 0, 0, 0}, 2.0f);
    const DeviceStateGLES& state = Device().GetState();
    EXPECT_EQ(state.materialAmbient[3], 1.0f);
    EXPECT_EQ(state.materialDiffuse[3], 0.8f);
    EXPECT_EQ(state.materialEmission[3], 1.0f);
    EXPECT_EQ(state.materialShininess, 128.0f);
    device.SetMaterial(ColorRGBAf{0, 0, 0, 0}, ColorRGBAf{0, 0, 0, 0}, ColorRGBAf{0, 0, 0, 0}, ColorRGBAf{0, 0, 0, 0}, -1.0f);
    EXPECT_EQ(state.materialShininess, 0.0f);

    // Points at the device's own vectors, each of four floats, so the checks below see every later
    // light change.
    float (*vectors)[4] = device.GetBuiltinValues().vectors;
    GfxLight light;
    light.color[0] = 1.0f;
    for (int i = 0; i < 4; ++i)
        device.SetLight(i, light);
    light.type = kLightDirectional;
    // Index 4 is one past the last light. The check of slot 3 shows that the directional type did
    // not land in its neighbour.
    device.SetLight(4, light);   // only four fixed-function lights
    EXPECT_EQ(state.lightTypes[3], 0);
    // Keeps lights 0 and 1 and resets those from 2 on: their colour turns black and their position
    // gets a z of 1.
    device.DisableLights(2);
    EXPECT_EQ(state.lightCount, 2);
    EXPECT_EQ(vectors[kShaderVecLightColor0 + 1][0], 1.0f);
    EXPECT_EQ(vectors[kShaderVecLightColor0 + 2][0], 0.0f);
    EXPECT_EQ(vectors[kShaderVecLightPosition0 + 3][2], 1.0f);
    // All four are filled again, so that DisableLights(4) would be caught if it cleared one.
    for (int i = 0; i < 4; ++i)
        device.SetLight(i, light);
    device.DisableLights(4);
    EXPECT_EQ(state.lightCount, 4);
    EXPECT_EQ(vectors[kShaderVecLightColor0 + 3][0], 1.0f);   // nothing cleared
    device.DisableLights(0);
    EXPECT_EQ(state.lightCount, 0);
    EXPECT_EQ(vectors[kShaderVecLightColor0][0], 0.0f);

    device.SetAmbient(ColorRGBAf{0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(vectors[kShaderVecLightModelAmbient][1], 0.5f);
}

TEST_F(DrawStateTest, TextureBindingIsSentOnChangeOnly)
{
    GfxDeviceGLESBase& device = Device();
    const TextureID texture = device.CreateTextureID();
    device.SetTextureParams(texture, kTexDim2D, 1, 1, 1, false, 0);
    const unsigned name = device.GetGLTextureName(texture);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(device.GetNativeTexturePointer(texture), reinterpret_cast<void*>(static_cast<uintptr_t>(name)));
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    // The direct glBindTexture above changed the binding behind the device's back. Without this
    // the device would go on trusting its stale record, and the counts below could be wrong.
    device.InvalidateState();

    ResetCalls();
    device.SetTexture(kShaderFragment, 2, 2, texture, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, 2, 2, texture, kTexDim2D, 0.0f);
    EXPECT_EQ(CountCalls("glBindTexture"), 1) << CallList();
    // The count is the highest unit in use plus one, so unit 2 alone gives 3.
    EXPECT_EQ(device.GetState().textureCount, 3);
    device.InvalidateState();
    device.SetTexture(kShaderFragment, 2, 2, texture, kTexDim2D, 0.0f);
    // Counted since the same reset: the repeated call sent nothing, but after InvalidateState the
    // same texture has to be bound again.
    EXPECT_EQ(CountCalls("glBindTexture"), 2);

    // A texture ID without a GL name binds nothing on ES 3.0 and name 0 on ES 2.0; bad units
    // are ignored.
    ResetCalls();
    device.SetTexture(kShaderFragment, 4, 4, 987654, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, 16, 16, texture, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, -1, -1, texture, kTexDim2D, 0.0f);
    // The single bind on ES 2.0 comes from the unknown texture ID; units 16 and -1 lie outside the
    // range and add none on either level.
    EXPECT_EQ(CountCalls("glBindTexture"), IsES3() ? 0 : 1) << CallList();
    EXPECT_TRUE(Errors().empty());
    device.InvalidateState();
}

TEST_F(DrawStateTest, TexGenModesSayWhatVerticesMustFeed)
{
    GfxDeviceGLESBase& device = Device();
    const TextureID texture = device.CreateTextureID();
    device.SetTextureParams(texture, kTexDim2D, 0, 0, 1, false, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, 1, 1, texture, kTexDim2D, 0.0f);
    device.SetTextureTransform(0, kTexDim2D, 3, true, identity);   // eye linear: positions
    device.SetTextureTransform(1, kTexDim2D, 1, true, identity);   // sphere map: normals
    EXPECT_TRUE(device.IsPositionRequiredForTexGen(0));
    EXPECT_FALSE(device.IsNormalRequiredForTexGen(0));
    EXPECT_TRUE(device.IsNormalRequiredForTexGen(1));
    EXPECT_TRUE(device.AnyPositionRequiredForTexGen());
    EXPECT_TRUE(device.AnyNormalRequiredForTexGen());
    EXPECT_FALSE(device.IsPositionRequiredForTexGen(5));   // not in use

    Matrix4x4f projective = identity;
    // Element 3 is the w row of the first column. A value other than zero there makes w depend on
    // the coordinate, which is what marks the matrix as projective.
    projective.m_Data[3] = 0.5f;
    device.SetTextureTransform(0, kTexDim2D, 0, false, projective);
    EXPECT_TRUE(device.GetState().textures[0].projected);
    // Unit 0 has left eye-linear mode, and sphere mapping on unit 1 needs normals only, so no unit
    // asks for positions any more.
    EXPECT_FALSE(device.AnyPositionRequiredForTexGen());
    device.SetTextureTransform(0, kTexDimCUBE, 0, false, projective);
    EXPECT_FALSE(device.GetState().textures[0].projected);   // only 2D textures project
    device.InvalidateState();
}

TEST_F(DrawStateTest, CombinersNeedAnAttributePerStage)
{
    GfxDevice& device = Device();
    TextureCombinerStage stages[6];
    const int saved = gGraphicsCaps.maxVertexAttribs;
    // With a limit of 8 attributes, six stages are too many and four still fit, whatever the real
    // device offers.
    gGraphicsCaps.maxVertexAttribs = 8;
    EXPECT_EQ(device.CreateTextureCombiners(6, stages), nullptr);
    TextureCombinersHandle* four = device.CreateTextureCombiners(4, stages);
    // Restored before the assertion, which returns on failure and would otherwise leave the
    // lowered limit to later tests.
    gGraphicsCaps.maxVertexAttribs = saved;
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->stageCount, 4);
    // The handle is passed by reference and set to null by the deletion, as the next line checks.
    device.DeleteTextureCombiners(four);
    EXPECT_EQ(four, nullptr);
}

TEST_F(DrawStateTest, ImmediateColorsAreClampedBytes)
{
    GfxDevice& device = Device();
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateColor(2.0f, -1.0f, 0.5f, 1.0f);
    // One oversized triangle with corners (-1, -1), (-1, 3) and (3, -1) covers the whole clip
    // square, so any pixel can be sampled.
    device.ImmediateVertex(-1, -1, 0);
    device.ImmediateVertex(-1, 3, 0);
    device.ImmediateVertex(3, -1, 0);
    device.ImmediateEnd();
    // 2.0 is clamped to 255 and -1.0 to 0. 0.5 x 255 is 127.5, so the tolerance of 1 accepts
    // rounding either way.
    EXPECT_TRUE(PixelNear(20, 20, 255, 0, 127, 255, 1)) << PixelText(20, 20);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DrawStateTest, ImmediatePrimitivesAreCutAfter2044Vertices)
{
    GfxDevice& device = Device();
    // 525 quads covering the screen in strips: 2100 vertices.
    device.ImmediateBegin(kPrimitiveQuads);
    for (int q = 0; q < 525; ++q)
    {
        // Neighbouring strips share an edge: quad 0 starts at -1 and quad 524 ends at 1, so a lost
        // quad would show as a black gap.
        const float x0 = -1.0f + 2.0f * q / 525.0f, x1 = -1.0f + 2.0f * (q + 1) / 525.0f;
        device.ImmediateVertex(x0, -1, 0);
        device.ImmediateVertex(x0, 1, 0);
        device.ImmediateVertex(x1, 1, 0);
        device.ImmediateVertex(x1, -1, 0);
    }
    device.ImmediateEnd();
    const GfxDeviceStats& stats = device.GetFrameStats();
    // 2044 vertices are 511 whole quads, so the cut splits none. The other 14 quads, 56 vertices,
    // go into a second draw.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.vertices, 2100);
    EXPECT_EQ(stats.triangles, 1050);
    // The first draw ends at 511 / 525 x 64, about 62.3 pixels. The centre of pixel 62, at 62.5,
    // therefore belongs to the second draw, the other two pixels to the first.
    for (int x : {1, 32, 62})
        EXPECT_TRUE(PixelNear(x, 30, 255, 255, 255, 255)) << x << " " << PixelText(x, 30);
}

TEST_F(DrawStateTest, EveryTopologyCountsItsPrimitives)
{
    struct Case
    {
        int mode;
        int vertices;
        int primitives;
    };
    // Expected counts: 6 / 3 = 2 triangles, 6 - 2 = 4 in the strip, 8 / 4 x 2 = 4 for the quads
    // and 6 / 2 = 3 lines.
    const Case cases[] = {{kPrimitiveTriangles, 6, 2}, {kPrimitiveTriangleStrip, 6, 4}, {kPrimitiveQuads, 8, 4}, {kPrimitiveLines, 6, 3}};
    GfxDevice& device = Device();
    int draws = 0, primitives = 0, vertices = 0;
    for (const Case& c : cases)
    {
        device.ImmediateBegin(c.mode);
        for (int i = 0; i < c.vertices; ++i)
            device.ImmediateVertex(-0.5f + 0.1f * i, (i & 1) ? 0.5f : -0.5f, 0);
        device.ImmediateEnd();
        ++draws;
        primitives += c.primitives;
        vertices += c.vertices;
        // The device's counters add up over the draws, so the expected sums are 2, 6, 10 and 13.
        EXPECT_EQ(device.GetFrameStats().primitives, primitives) << c.mode;
    }
    // Unknown modes and empty primitives draw nothing.
    device.ImmediateBegin(7);
    device.ImmediateVertex(0, 0, 0);
    device.ImmediateEnd();
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateEnd();
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.drawCalls, draws);
    // The triangle counter takes in the three lines as well, so it equals the full sum of 13.
    EXPECT_EQ(stats.triangles, primitives);
    EXPECT_EQ(stats.vertices, vertices);
    EXPECT_GT(stats.drawTime, 0u);

    // The frame record the app shell receives carries the counters.
    static GfxFrameRecord s_Record;
    // The lambda captures nothing and can write to the record only because that is static.
    SetPresentFrameToScreen([](const GfxFrameRecord& record) { s_Record = record; });
    device.PresentFrame();
    // The hook is removed before the checks, so later frames of other tests no longer reach it.
    SetPresentFrameToScreen(nullptr);
    EXPECT_EQ(s_Record.drawCalls, draws);
    EXPECT_EQ(s_Record.triangles, primitives);
    EXPECT_EQ(s_Record.vertices, vertices);
    // Presenting leaves the frame's counters as they were, so record and device can still be
    // compared; only ResetFrameStats below sets them to zero.
    EXPECT_EQ(s_Record.drawTime, stats.drawTime);
    device.ResetFrameStats();
    EXPECT_EQ(device.GetFrameStats().drawCalls, 0);
}

TEST_F(DrawStateTest, BadImmediateArgumentsDrawNothing)
{
    GfxDevice& device = Device();
    // Unit 8 and, below, shape 2 are out of range. Each logs an error and sends no draw, so the
    // black of SetUp's clear is still on screen.
    device.ImmediateTexCoord(8, 1, 1, 1);
    EXPECT_TRUE(ErrorsContain("Invalid unit for texcoord"));
    device.ImmediateShape(0, 0, 0, 1, 2);
    EXPECT_TRUE(ErrorsContain("Unknown ImmediateShape"));
    EXPECT_EQ(device.GetFrameStats().drawCalls, 0);
    EXPECT_TRUE(PixelNear(30, 30, 0, 0, 0, 255)) << PixelText(30, 30);
}

TEST_F(DrawStateTest, ShapesAreTheirCornersAroundTheCentre)
{
    GfxDevice& device = Device();
    device.ImmediateShape(0, 0, 0, 0.5f, 0);
    // Six faces of four corners make 24 vertices, and two triangles per face make 12.
    EXPECT_EQ(device.GetFrameStats().vertices, 24);
    EXPECT_EQ(device.GetFrameStats().triangles, 12);
    // A half size of 0.5 under identity matrices covers pixels 16 to 48 of 64, so the centre is
    // white and (3, 3) stays black.
    EXPECT_TRUE(PixelNear(32, 32, 255, 255, 255, 255)) << PixelText(32, 32);
    EXPECT_TRUE(PixelNear(3, 3, 0, 0, 0, 255)) << PixelText(3, 3);   // outside half size
    device.ImmediateShape(0, 0, 0, 0.5f, 1);
    // The counters include the first shape. The second adds 108 vertices as separate triangles,
    // 108 / 3 = 36.
    EXPECT_EQ(device.GetFrameStats().vertices, 24 + 108);
    EXPECT_EQ(device.GetFrameStats().triangles, 12 + 36);
}
}

namespace
{
// InvalidateState forgets which attribute arrays are enabled, so it disables them all: none
// stays enabled with a pointer into memory that is gone.
TEST_F(DrawStateTest, InvalidateStateDisablesTheVertexArrays)
{
    GfxDevice& device = Device();
    // Something is drawn first, so that the device has had vertex arrays to enable before the
    // state is invalidated.
    device.ImmediateBegin(kPrimitiveTriangles);
    for (int v = 0; v < 3; ++v)
        device.ImmediateVertex(0.1f * v, 0.2f * v, 0);
    device.ImmediateEnd();
    device.InvalidateState();
    // Every ES 2.0 and ES 3.0 context has at least 8 vertex attributes, so these locations are
    // valid on both levels.
    for (GLuint location = 0; location < 8; ++location)
    {
        // Starts at 1, so a query that fails and writes nothing is not mistaken for a disabled
        // array.
        GLint enabled = 1;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << location;
    }
    // The device's own record must agree with GL, or a later draw would take an array for enabled
    // that is not.
    EXPECT_EQ(Device().GetState().enabledAttributes, 0u);
}
}
