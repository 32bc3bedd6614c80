/*
 * Builds device states, reduces them to fixed-function keys, generates vertex and fragment shaders
 * from the keys, and checks that they link and draw the right pixels. StateWithUnits makes a
 * state, KeyOf turns it into a key, and Generated compiles that key and owns the GL objects. A
 * drawing test checks Linked, writes the device's built-in shader values if it needs any, calls
 * Apply, then draws. The built-in values belong to the device, not to a program, so they have to
 * be in place before Apply passes them on.
 */
#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Color.h"

#include <GLES3/gl3.h>

#include <memory>

namespace
{
// Sent for every matrix, so quad corners are clip coordinates: -1 to 1 spans the viewport. The
// identity equals its transpose, so row or column order makes no difference to these tests.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

uint32_t Modulate() { return 1u << 8 | 1u << 16 | 1u << 24; }   // texture x previous
// 0x01010600 against Modulate's 0x01010100: the two differ in the byte at bit 8 alone.
uint32_t Dot3() { return 6u << 8 | 1u << 16 | 1u << 24; }
uint32_t ReplaceTexture() { return 1u << 16 | 1u << 24; }

// A generated program with its two shaders.
struct Generated
{
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    // Being a unique_ptr, this makes Generated non-copyable, so the shader names above are deleted
    // by one owner.
    std::unique_ptr<FixedFunctionProgramGLES> program;

    // Failure is not reported from here: if either shader fails to compile, program stays null,
    // and Linked tells the test.
    explicit Generated(const FixedFunctionStateGLES& key)
    {
        // Both stages get the same version, because GLSL ES stages of language versions 1.00 and
        // 3.00 do not link with each other.
        const int version = gTestAPILevel == 3 ? 300 : 200;
        std::string vertexText, fragmentText;
        GenerateFixedFunctionVertexShader(vertexText, key, version);
        GenerateFixedFunctionFragmentShader(fragmentText, key, version);
        vertexShader = glCreateShader(GL_VERTEX_SHADER);
        fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
        // Both are compiled, whether or not the first fails, so both logs are written.
        const bool vertexCompiled = CompileShaderGLES(vertexShader, kGLSLLogVertex, vertexText);
        const bool fragmentCompiled = CompileShaderGLES(fragmentShader, kGLSLLogFragment, fragmentText);
        const bool compiled = vertexCompiled && fragmentCompiled;
        if (compiled)
            program.reset(new FixedFunctionProgramGLES(vertexShader, fragmentShader));
    }
    ~Generated()
    {
        // Done by hand because members are destroyed after this body has run: without it the
        // program would outlive the deletion of its shaders. After a failed compile it is already
        // null and this does nothing.
        program.reset();
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
    }
    // Covers two failures: a null program means a shader did not compile, a GL name of 0 that the
    // link failed. Apply dereferences program without a check, so tests assert this first.
    bool Linked() const { return program && program->GetProgram() != 0; }

    // The device's per-draw step sends the built-in matrices; these tests send them themselves.
    void SendBuiltinMatrix(int index, const float* matrix)
    {
        const GpuProgramParameters& params = program->GetParams();
        const BuiltinMatrixBinding& binding = params.GetBuiltinBindings().matrices[index];
        // A negative location means that the program has no such matrix. Skipping it lets Apply
        // offer the full list whatever the key uses.
        if (binding.location < 0)
            return;
        // Without a block the matrix is a plain uniform. glUniform calls write to the program in
        // use, which is why Apply runs program->Apply before it sends matrices.
        if (binding.block < 0)
        {
            if (binding.rows == 3)
            {
                // The upper-left 3 x 3 of a column-major 4 x 4: elements 3, 7 and 11 end the first
                // three columns and are left out, as is the whole fourth column.
                const float m3[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5], matrix[6], matrix[8], matrix[9], matrix[10]};
                glUniformMatrix3fv(binding.location, 1, GL_FALSE, m3);
            }
            else
                glUniformMatrix4fv(binding.location, 1, GL_FALSE, matrix);
            return;
        }
        UniformBuffersGLES30* buffers = static_cast<GfxDeviceGLESBase&>(GetGfxDevice()).GetUniformBuffers();
        const GpuProgramParameters::UniformBlock& block = params.GetUniformBlocks()[binding.block];
        const int buffer = buffers->SetBinding(block.name, block.bindIndex, block.size);
        // For a matrix in a block, location is the offset within the block's data and not a GL
        // uniform location. The 64 bytes are 16 floats of 4 bytes.
        buffers->SetData(buffer, binding.location, matrix, 64);
        buffers->Upload();
    }
    // The program comes first, with the device's current built-in values, then the matrices. A
    // value changed after this call does not reach the draw unless Apply runs again.
    void Apply()
    {
        program->Apply(GetGfxDevice().GetBuiltinValues(), static_cast<GfxDeviceGLESBase&>(GetGfxDevice()).GetUniformBuffers());
        SendBuiltinMatrix(kShaderObjMatMVP, kIdentity);
        SendBuiltinMatrix(kShaderObjMatMV, kIdentity);
        SendBuiltinMatrix(kShaderObjMatNormalMatrix, kIdentity);
        // Relies on the texture matrix indices being consecutive from kShaderObjMatTexture0. Units
        // that the key does not use fall out at the location check.
        for (int unit = 0; unit < 8; ++unit)
            SendBuiltinMatrix(kShaderObjMatTexture0 + unit, kIdentity);
    }
};

// Colour and alpha get the same combiner in each unit; a test that wants them to differ changes
// one afterwards. With units 0 the loop does not run and combiner has no effect. units must not
// exceed the length of the textures array, which is not checked here.
DeviceStateGLES StateWithUnits(int units, uint32_t combiner)
{
    DeviceStateGLES state;
    state.alphaFunc = kFuncDisabled;
    state.colorMaterial = 0;
    state.textureCount = units;
    for (int j = 0; j < units; ++j)
    {
        state.textures[j].colorCombiner = state.textures[j].alphaCombiner = static_cast<int>(combiner);
        state.textures[j].texGen = 0;
        state.textures[j].dimension = kTexDim2D;
    }
    return state;
}

FixedFunctionStateGLES KeyOf(const DeviceStateGLES& state, int fogMode = 0)
{
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(state, fogMode, key);
    return key;
}

class FixedFunctionProgramTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ResetStates(0, 0, 0);
    }
};

TEST_F(FixedFunctionProgramTest, KeysOfEveryKindLink)
{
    struct Case
    {
        // Goes into the failure message. The label is shared within a group, so "fog" does not say
        // which of the three modes failed.
        const char* what;
        DeviceStateGLES state;
        int fog;
    };
    // Holds copies of the states, so a local state can go on changing after it was pushed.
    std::vector<Case> cases;
    cases.push_back({"unlit", StateWithUnits(0, 0), 0});
    for (int fog = 1; fog <= 3; ++fog)
        cases.push_back({"fog", StateWithUnits(1, Modulate()), fog});
    // One row per case, one entry per light: a row of equal lights, a row that mixes three types
    // in one key, and a row of zeros. Each row needs four entries, since lightCount is 4 and
    // std::copy takes four.
    const int lightTypes[][4] = {{1, 1, 1, 1}, {2, 0, 1, 2}, {0, 0, 0, 0}};
    for (const auto& types : lightTypes)
    {
        DeviceStateGLES lit = StateWithUnits(1, Modulate());
        lit.lightingEnabled = 1;
        lit.separateSpecular = 1;
        lit.lightCount = 4;
        std::copy(types, types + 4, lit.lightTypes);
        cases.push_back({"lights", lit, 0});
    }
    DeviceStateGLES noLights = StateWithUnits(0, 0);
    noLights.lightingEnabled = 1;
    noLights.colorMaterial = 2;
    cases.push_back({"lighting without lights", noLights, 0});
    DeviceStateGLES dot3 = StateWithUnits(2, Dot3());
    // Unit 1 now combines colour by Dot3 and alpha by Modulate, while unit 0 uses Dot3 for both,
    // so one key holds both arrangements.
    dot3.textures[1].alphaCombiner = static_cast<int>(Modulate());
    cases.push_back({"dot3", dot3, 0});
    for (int alpha : {kFuncDisabled, kFuncNever, kFuncGreater, kFuncAlways})
    {
        DeviceStateGLES tested = StateWithUnits(1, ReplaceTexture());
        tested.alphaFunc = static_cast<uint8_t>(alpha);
        cases.push_back({"alpha test", tested, 0});
    }
    // Four units that differ from one another in one key: three with generated coordinates, one of
    // these on a cube map, and a fourth with a projected, non-identity matrix. The fog mode of 1
    // is added on top.
    DeviceStateGLES texGen = StateWithUnits(4, Modulate());
    texGen.textures[0].texGen = 2;
    texGen.textures[1].texGen = 4;
    texGen.textures[1].dimension = kTexDimCUBE;
    texGen.textures[2].texGen = 1;
    texGen.textures[3].identityMatrix = false;
    texGen.textures[3].projected = true;
    cases.push_back({"tex-gen", texGen, 1});
    DeviceStateGLES points = StateWithUnits(0, 0);
    points.topology = 5;
    points.vertexColorPresent = false;
    cases.push_back({"points without vertex colours", points, 0});

    for (const Case& c : cases)
    {
        // Cleared per case, so an error found below belongs to this key and not to an earlier one.
        ClearLogs();
        Generated generated(KeyOf(c.state, c.fog));
        // Expectations instead of assertions let the remaining cases run after a failure. The
        // emptiness check guards back(), which is undefined on an empty vector.
        EXPECT_TRUE(generated.Linked()) << c.what << ": " << (Errors().empty() ? "" : Errors().back());
        EXPECT_TRUE(Errors().empty()) << c.what;
    }
}

TEST_F(FixedFunctionProgramTest, VertexColorAndTextureModulate)
{
    // A 1 x 1 texture on unit 0, set with plain GL.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {255, 128, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // Needed, not cosmetic: GL's default minifying filter reads mipmaps, and a texture with level
    // 0 alone would then be incomplete and not sample its texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Drawn first without a texture to show that the vertex colour arrives unchanged. If this
    // fails, the modulated result below says nothing about the combiner.
    Generated plain(KeyOf(StateWithUnits(0, 0)));
    ASSERT_TRUE(plain.Linked());
    plain.Apply();
    const uint8_t gray[4] = {128, 128, 128, 255};
    DrawTriangles(Quad(-1, -1, 1, 1, 0), gray);
    EXPECT_TRUE(PixelNear(30, 30, 128, 128, 128, 255)) << PixelText(30, 30);

    Generated modulated(KeyOf(StateWithUnits(1, Modulate())));
    ASSERT_TRUE(modulated.Linked());
    modulated.Apply();
    DrawTriangles(Quad(-1, -1, 1, 1, 0), gray);
    // Gray times texel per channel: 128 x 255 / 255 = 128, 128 x 128 / 255 = 64, 128 x 0 = 0.
    EXPECT_TRUE(PixelNear(30, 30, 128, 64, 0, 255)) << PixelText(30, 30);
    glDeleteTextures(1, &texture);
}

TEST_F(FixedFunctionProgramTest, AlphaTestDiscardsByTheReference)
{
    DeviceStateGLES state = StateWithUnits(0, 0);
    state.alphaFunc = kFuncGreater;
    Generated generated(KeyOf(state));
    ASSERT_TRUE(generated.Linked());
    BuiltinShaderValues& values = Device().GetBuiltinValues();
    // Has to precede Apply. All four components are filled, so the result does not depend on which
    // one the shader reads.
    for (float& v : values.vectors[kShaderVecFFAlphaTestRef])
        v = 0.5f;
    generated.Apply();
    const uint8_t faint[4] = {255, 0, 0, 64};
    const uint8_t strong[4] = {0, 255, 0, 192};
    DrawTriangles(Quad(-1, -1, 0, 1, 0), faint);
    DrawTriangles(Quad(0, -1, 1, 1, 0), strong);
    // An alpha of 64 is 0.25, not greater than 0.5, so the red half is discarded and the
    // background stays. On the other half 192 is 0.75, which passes, and its alpha is written
    // unblended.
    EXPECT_TRUE(PixelNear(10, 30, 0, 0, 0, 255)) << PixelText(10, 30);
    EXPECT_TRUE(PixelNear(50, 30, 0, 255, 0, 192)) << PixelText(50, 30);
}

TEST_F(FixedFunctionProgramTest, DirectionalLightWithMaterial)
{
    DeviceStateGLES state = StateWithUnits(0, 0);
    state.lightingEnabled = 1;
    state.lightCount = 1;
    state.lightTypes[0] = 1;
    Generated generated(KeyOf(state));
    ASSERT_TRUE(generated.Linked()) << (Errors().empty() ? "" : Errors().back());
    BuiltinShaderValues& values = Device().GetBuiltinValues();
    // Writes into the device's shared values, all four components at a time, so nothing from an
    // earlier test is left in a vector that is set here.
    auto set = [&](int index, float r, float g, float b, float a) {
        values.vectors[index][0] = r; values.vectors[index][1] = g; values.vectors[index][2] = b; values.vectors[index][3] = a;
    };
    set(kShaderVecFFMatEmission, 0.1f, 0, 0, 1);
    set(kShaderVecFFMatAmbient, 0.2f, 0.2f, 0.2f, 1);
    set(kShaderVecFFMatDiffuse, 0, 0.5f, 0, 1);
    set(kShaderVecLightModelAmbient, 0.5f, 0.5f, 0.5f, 1);
    set(kShaderVecLightColor0, 1, 1, 1, 1);
    set(kShaderVecLightPosition0, 0, 0, 1, 0);   // towards the light
    generated.Apply();
    // Sets the constant value of attribute 2, which GL uses while no array is enabled for it. With
    // the light at (0, 0, 1) this makes N.L exactly 1.
    glVertexAttrib3f(2, 0, 0, 1);   // every normal faces the light
    // White would show if the vertex colour replaced the material: red would then be far above 51.
    // The temporary vector lives until the call returns, so data() stays valid for the draw.
    DrawTriangles(Quad(-1, -1, 1, 1, 0), std::vector<uint8_t>{255, 255, 255, 255}.data());
    // emission + ambient x light-model ambient + N.L x diffuse x light colour = (0.2, 0.6, 0.1)
    EXPECT_TRUE(PixelNear(30, 30, 51, 153, 26, 255)) << PixelText(30, 30);
}
}
