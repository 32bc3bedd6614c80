// Scenes drawn through the device alone and compared with golden images (see GoldenImage.h
// for how to make them again). Both API levels compare with the same images.
#include "DeviceTestFixture.h"
#include "GoldenImage.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/PropertySheetLookups.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/TexEnv.h"
#include "GfxDevice/TextureCombiners.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Quaternion.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstring>

namespace
{
class GoldenImageTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        Device().DisableFog();
    }
    void TearDown() override
    {
        Device().DisableFog();
        Device().SetFixedFunctionLighting(false, false, 0);
        DrawTest::TearDown();
    }

    static void UseDepth()
    {
        DepthStateDesc depth;
        depth.depthFunc = kFuncLEqual;
        depth.depthWrite = 1;
        Device().SetDepthState(Device().CreateDepthState(depth));
    }
    // Camera four units back, looking along -z, 60 degrees wide.
    static void UsePerspective()
    {
        Matrix4x4f projection, view;
        projection.MakePerspective(60.0f, 1.0f, 0.5f, 10.0f);
        view.SetIdentity();
        view.m_Data[14] = -4.0f;
        Device().SetProjectionMatrix(projection);
        Device().SetViewMatrix(view);
    }
    // Euler angles in degrees.
    static Matrix4x4f Rotation(float x, float y, float z)
    {
        const float r = 3.14159265f / 180.0f;
        Matrix4x4f m;
        m.MakePositionRotation({0, 0, 0}, EulerToQuaternion({x * r, y * r, z * r}));
        return m;
    }
    // A grid of quads over a rectangle of the z = 0 plane, facing +z, with per-vertex colours
    // from the colour function (or white).
    static void Grid(float x0, float y0, float x1, float y1, int cells, void (*color)(float u, float v) = nullptr)
    {
        GfxDevice& device = Device();
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateNormal(0, 0, 1);
        auto vertex = [&](int i, int j) {
            const float u = float(i) / cells, v = float(j) / cells;
            if (color)
                color(u, v);
            device.ImmediateTexCoordAll(u, v, 0);
            device.ImmediateVertex(x0 + (x1 - x0) * u, y0 + (y1 - y0) * v, 0);
        };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
            {
                vertex(i, j);
                vertex(i, j + 1);
                vertex(i + 1, j + 1);
                vertex(i + 1, j);
            }
        device.ImmediateEnd();
    }
};

TEST_F(GoldenImageTest, ImmediateCubeAndSphere)
{
    GfxDevice& device = Device();
    UsePerspective();
    device.Clear(kGfxClearAll, ColorRGBAf{0.1f, 0.1f, 0.1f, 1}, 1.0f, 0);
    UseDepth();   // after the clear, which on ES 2.0 leaves the depth test off
    device.SetWorldMatrix(Rotation(25, 35, 0));
    device.SetColor(ColorRGBAf{0.9f, 0.3f, 0.2f, 1});
    device.ImmediateShape(-0.9f, 0.4f, 0.0f, 0.6f, 0);
    device.SetWorldMatrix(Matrix4x4f().SetIdentity());
    device.SetColor(ColorRGBAf{0.2f, 0.8f, 0.3f, 1});
    device.ImmediateShape(1.0f, -0.6f, 0.0f, 0.8f, 1);
    EXPECT_TRUE(MatchesGoldenImage("cube_and_sphere", kWidth, kHeight));
    // Unlit shapes in their colours; centres projected with f = 1 / tan(30 degrees) at 4 units:
    // the cube's (-0.9, 0.4) to pixel (19, 37), the sphere's (1, -0.6) to (45, 23).
    EXPECT_TRUE(PixelNear(0, 0, 26, 26, 26, 255)) << "clear colour: " << PixelText(0, 0);
    EXPECT_TRUE(PixelNear(19, 37, 230, 77, 51, 255)) << "cube: " << PixelText(19, 37);
    EXPECT_TRUE(PixelNear(45, 23, 51, 204, 77, 255)) << "sphere: " << PixelText(45, 23);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Four cells of finely cut quads facing the viewer: a directional, a point and a spot light on
// a material, and a directional light with colour material (one primitive past 2044 vertices).
TEST_F(GoldenImageTest, LightsOnMaterials)
{
    GfxDevice& device = Device();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    device.SetMaterial(ColorRGBAf{0.2f, 0.2f, 0.2f, 1}, ColorRGBAf{0.8f, 0.8f, 0.8f, 1}, ColorRGBAf{0, 0, 0, 1}, ColorRGBAf{0, 0, 0, 1}, 0.0f);
    device.SetAmbient(ColorRGBAf{0.15f, 0.15f, 0.2f, 1});
    struct Cell
    {
        float x0, y0;
        GfxLight light;
        int colorMaterial;
        int cells;
    };
    GfxLight sun;
    sun.type = kLightDirectional;
    sun.position[0] = 0.6f; sun.position[1] = 0.0f; sun.position[2] = -0.8f;   // direction of the light
    sun.color[0] = 1.0f; sun.color[1] = 0.9f; sun.color[2] = 0.7f; sun.color[3] = 1.0f;
    GfxLight point;
    point.type = 2;
    point.position[0] = 0.5f; point.position[1] = 0.5f; point.position[2] = 0.2f;
    point.color[0] = 0.4f; point.color[1] = 0.8f; point.color[2] = 1.0f; point.color[3] = 1.0f;
    point.range = 1.0f;
    point.quadAtten = 20.0f;
    GfxLight spot = point;
    spot.type = 0;
    spot.position[0] = -0.5f; spot.position[1] = -0.5f; spot.position[2] = 0.4f;
    spot.spotDirection[2] = -1.0f;
    spot.spotAngle = 70.0f;
    spot.quadAtten = 2.0f;
    spot.color[0] = 1.0f; spot.color[1] = 1.0f; spot.color[2] = 0.3f;
    const Cell cells[] = {
        {-1, 0, sun, 0, 8}, {0, 0, point, 0, 16}, {-1, -1, spot, 0, 16}, {0, -1, sun, 2, 24}};
    for (const Cell& cell : cells)
    {
        device.SetFixedFunctionLighting(true, false, cell.colorMaterial);
        device.SetLight(0, cell.light);
        device.DisableLights(1);
        Grid(cell.x0, cell.y0, cell.x0 + 1, cell.y0 + 1, cell.cells,
             cell.colorMaterial ? +[](float u, float v) { Device().ImmediateColor(u, 0.5f, 1 - v, 1); } : nullptr);
    }
    EXPECT_GE(device.GetFrameStats().drawCalls, 5);   // the last cell was cut
    EXPECT_TRUE(MatchesGoldenImage("lights", kWidth, kHeight));
    // emission + material ambient x ambient + N.L x diffuse x light: the sun's cell (top left)
    // has N.L = 0.8 towards -direction, (0.03 + 0.64, 0.03 + 0.576, 0.04 + 0.448); the spot
    // cell's far corner lies outside the cone (cos 35 degrees), ambient only.
    EXPECT_TRUE(PixelNear(16, 48, 171, 155, 124, 255)) << "sun: " << PixelText(16, 48);
    EXPECT_TRUE(PixelNear(0, 0, 8, 8, 10, 255)) << "outside the spot: " << PixelText(0, 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Three bands receding from depth 0 on the left to 0.9 on the right, eight quads each (fog is
// computed per vertex): linear, exponential and exponential-squared fog towards blue.
TEST_F(GoldenImageTest, FogModes)
{
    GfxDevice& device = Device();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    struct Band
    {
        int mode;
        float density;
    };
    const Band bands[] = {{1, 0.0f}, {2, 1.0f}, {3, 2.5f}};
    for (int b = 0; b < 3; ++b)
    {
        device.EnableFog(bands[b].mode, 0.0f, 1.0f, bands[b].density, ColorRGBAf{0.2f, 0.4f, 1.0f, 1});
        const float y0 = 1.0f - (b + 1) * 2.0f / 3.0f, y1 = y0 + 2.0f / 3.0f;
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(1, 1, 1, 1);
        for (int q = 0; q < 8; ++q)
        {
            const float u0 = q / 8.0f, u1 = (q + 1) / 8.0f;
            device.ImmediateVertex(-1 + 2 * u0, y0, 0.9f * u0);
            device.ImmediateVertex(-1 + 2 * u0, y1, 0.9f * u0);
            device.ImmediateVertex(-1 + 2 * u1, y1, 0.9f * u1);
            device.ImmediateVertex(-1 + 2 * u1, y0, 0.9f * u1);
        }
        device.ImmediateEnd();
    }
    EXPECT_TRUE(MatchesGoldenImage("fog", kWidth, kHeight));
    // Linear fog from 0 to 1 keeps f = 1 - z of the white: at column 60, u = 60.5 / 64 and
    // z = 0.9 u, so f = 0.1492 and the colour f + (1 - f) x (0.2, 0.4, 1).
    EXPECT_TRUE(PixelNear(60, 54, 81, 125, 255, 255)) << "linear fog: " << PixelText(60, 54);
    EXPECT_TRUE(PixelNear(0, 54, 254, 254, 255, 255, 3)) << "no fog at depth 0: " << PixelText(0, 54);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The test's stand-in for the shader system's sheet look-ups: one texture environment and one
// colour, whatever the names.
class TestSheetLookups : public IPropertySheetLookups
{
public:
    TexEnv texEnv{kTexDim2D};
    float color[4] = {1.0f, 0.5f, 0.25f, 1.0f};

    const float* FindValue(const Vexil::PropertySheet*, FastPropertyName, int& source) override { source = 4; return nullptr; }
    const float* FindVector(const Vexil::PropertySheet*, FastPropertyName, int& source) override { source = 0; return color; }
    const float* FindMatrix(const Vexil::PropertySheet*, FastPropertyName, int, int& count, int& source) override { count = 0; source = 4; return nullptr; }
    TexEnv* FindTexEnv(const Vexil::PropertySheet*, FastPropertyName, int, int& source) override { source = 0; return &texEnv; }
    const ComputeBufferID* FindBuffer(const Vexil::PropertySheet*, FastPropertyName, int& source) override { source = 4; return nullptr; }
    void PrepareTexEnvBinding(TexEnv& env, int bindingIndex, const Vexil::PropertySheet*, TexEnvBinding& out) override
    {
        std::memset(&out, 0, sizeof(out));
        out.textureID = env.m_TextureID;
        out.bindingIndex = bindingIndex;
        std::memcpy(out.matrix, env.m_Matrix, sizeof(out.matrix));
        out.flags = static_cast<uint16_t>(env.m_CurrentDimension | (env.m_TexGen << TexEnvBinding::kTexGenShift) |
                                          (env.m_IdentityMatrix ? TexEnvBinding::kIdentityMatrixFlag : 0));
    }
};

// A 4 x 4 checker texture through a modulating combiner with a constant colour (top), and the
// same texture with eye-linear texture coordinates from a scaled texture matrix (bottom).
TEST_F(GoldenImageTest, TextureThroughCombinersAndTexGen)
{
    GfxDeviceGLESBase& device = Device();
    const TextureID texture = device.CreateTextureID();
    // Pixels are set with plain GL until textures upload through the device.
    glBindTexture(GL_TEXTURE_2D, device.GetOrCreateGLTextureName(texture));
    uint8_t texels[4 * 4 * 4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t v = ((x + y) & 1) ? 255 : 40;
            uint8_t* t = texels + (y * 4 + x) * 4;
            t[0] = v; t[1] = v; t[2] = static_cast<uint8_t>(255 - v / 2); t[3] = 255;
        }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    device.SetTextureParams(texture, kTexDim2D, 0, 0, 1, false, 0);

    TestSheetLookups lookups;
    IPropertySheetLookups* previous = GetPropertySheetLookups();
    SetPropertySheetLookups(&lookups);
    lookups.texEnv.m_TextureID = texture;
    lookups.texEnv.m_CurrentDimension = kTexDim2D;
    TextureCombinerStage stage;
    stage.texture = FastPropertyName("_MainTex");
    stage.colorVector = FastPropertyName("_Color");
    stage.colorCombiner = stage.alphaCombiner = 1u << 8 | 1u << 16 | 2u | 1u << 24;   // texture x constant
    TextureCombinersHandle* combiners = device.CreateTextureCombiners(1, &stage);
    ASSERT_NE(combiners, nullptr);

    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    device.SetTextureCombiners(combiners, nullptr);
    Grid(-1, 0, 1, 1, 1);

    lookups.texEnv.m_TexGen = 3;
    lookups.texEnv.m_IdentityMatrix = false;
    float scaled[16] = {1.5f, 0, 0, 0, 0, 3.0f, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
    std::memcpy(lookups.texEnv.m_Matrix, scaled, sizeof(scaled));
    device.SetTextureCombiners(combiners, nullptr);
    // Eye-linear coordinates are the positions, here handed in as the coordinates.
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{-1, -1}, {-1, 0}, {1, 0}, {1, -1}};
    for (const auto& c : corners)
    {
        device.ImmediateTexCoordAll(c[0], c[1], 0);
        device.ImmediateVertex(c[0], c[1], 0);
    }
    device.ImmediateEnd();
    SetPropertySheetLookups(previous);
    device.DeleteTextureCombiners(combiners);
    EXPECT_TRUE(MatchesGoldenImage("texture_combiners", kWidth, kHeight));
    // Texel (0, 0) of the checker, (40, 40, 235), times the constant colour (1, 0.5, 0.25).
    EXPECT_TRUE(PixelNear(4, 36, 40, 20, 59, 255)) << "texel times constant: " << PixelText(4, 36);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    device.InvalidateState();
}

// A GLSL program colouring a cube by its eye-space position, from the built-in matrices.
TEST_F(GoldenImageTest, GlslProgramReadsTheBuiltinMatrices)
{
    MadeProgram made(ProgramText(
        "ATTR vec4 _glesVertex;\n"
        "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 glstate_matrix_modelview0;\n"
        "VOUT lowp vec4 v_color;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "  vec4 eye = glstate_matrix_modelview0 * _glesVertex;\n"
        "  v_color = vec4(clamp(eye.xyz * vec3(0.3, 0.3, 0.5) + vec3(0.5, 0.5, 2.2), 0.0, 1.0), 1.0); }\n",
        kPassFragment));
    ASSERT_TRUE(made.program->IsSupported());
    GfxDeviceGLESBase& device = Device();
    UsePerspective();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    UseDepth();
    Bind(made);
    device.SetWorldMatrix(Rotation(30, 40, 10));
    device.ImmediateShape(0, 0, 0, 1.0f, 0);
    EXPECT_TRUE(MatchesGoldenImage("glsl_builtins", kWidth, kHeight));
    // Along the view axis the eye-space x and y are about 0: red and green 0.5 + 0.3 x 0.03.
    EXPECT_TRUE(PixelNear(0, 0, 0, 0, 0, 255)) << "clear colour: " << PixelText(0, 0);
    EXPECT_TRUE(PixelNear(32, 32, 130, 130, -1, 255, 3)) << "centre: " << PixelText(32, 32);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
}
