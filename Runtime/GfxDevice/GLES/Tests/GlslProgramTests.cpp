/*
 * Exercises GLSL programs on a real GL device: building from sectioned text, finding attributes
 * and uniforms, uploading values, binding, fog variants and uniform buffers. A test typically
 * builds a MadeProgram, inspects its output parameters and channel binding, then applies it and
 * checks GL state, recorded GL calls, the logs or a drawn pixel. Values reach Apply as a byte
 * stream that Stream lays out in the order of the program's own parameter lists. The call and
 * message logs build up across steps, so a test clears them just before the step it counts. The
 * tests of uniform blocks and buffers skip themselves below ES 3.0.
 */
#include "DeviceTestFixture.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/TexEnv.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <map>
#include <memory>

namespace
{


// A value stream for a parameter list: named vectors and matrices (zeros for the others),
// then an empty 2D entry per texture.
std::vector<uint8_t> Stream(GpuProgramParameters& params, const std::map<std::string, std::vector<float>>& values)
{
    params.Prepare();
    std::vector<uint8_t> stream;
    auto write = [&](const void* data, size_t size) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        stream.insert(stream.end(), bytes, bytes + size);
    };
    // A parameter carries only its name's index, so the index is turned back into text for the
    // look-up. A name missing from the map gives an empty vector, which the resize below fills
    // with zeros.
    auto writeParam = [&](const GpuProgramParameters::ValueParameter& param) {
        FastPropertyName name;
        name.index = param.name;
        auto found = values.find(name.GetName());
        std::vector<float> value = found != values.end() ? found->second : std::vector<float>();
        if (param.rows == 1)
        {
            // One-row parameters take four floats whatever their type or width: {2.9f} for the int
            // _Count goes out as 2.9, 0, 0, 0.
            value.resize(4);
            write(value.data(), 16);
        }
        else
        {
            value.resize(16);
            // A matrix is preceded by its element count, so its entry is 4 + 64 = 68 bytes,
            // against 16 for a vector.
            const int32_t count = 16;
            write(&count, 4);
            write(value.data(), 64);
        }
    };
    // The stream holds no names, so order alone ties a value to its parameter: loose values, then
    // the values of each block, then textures. Changing the order here would feed values to the
    // wrong parameters.
    for (const auto& param : params.GetValueParams())
        writeParam(param);
    for (const auto& block : params.GetUniformBlocks())
        for (const auto& param : block.values)
            writeParam(param);
    for (size_t i = 0; i < params.GetTextureParams().size(); ++i)
    {
        TexEnvBinding entry = {};
        entry.flags = static_cast<uint16_t>(int(kTexDim2D) | int(TexEnvBinding::kIdentityMatrixFlag));
        write(&entry, sizeof(entry));
    }
    return stream;
}


// Gives each test a known shader name and an empty call log, and afterwards takes back the global
// settings a test may have changed, so that tests do not depend on their order.
class GlslProgramTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ResetStates(0, 0, 0);
        // BrokenProgramsAreUnsupported looks for this name in the failure messages.
        SetCurrentShaderName("Tests/Program");
        // Comes last, so that GL calls made by the set-up do not enter a test's counts.
        ResetCalls();
    }
    void TearDown() override
    {
        SetCurrentShaderName(nullptr);
        // FogVariantTintsTowardsTheFogColor installs a patcher that fails; it must not stay in
        // place for later tests.
        SetShaderFogPatcher(nullptr, nullptr);
        Device().DisableFog();
        DeviceTest::TearDown();
    }
};

TEST_F(GlslProgramTest, SectionsBuildBothStagesAndAttributesBindByName)
{
    // The nested conditionals check how the end of a section is found. Stopping at the first
    // #endif would cut the vertex text before main, which the search for gl_Position below would
    // notice.
    const std::string vertex =
        "ATTR vec4 _glesVertex;\n"
        "ATTR vec4 _glesColor;\n"
        "ATTR vec4 _glesMultiTexCoord0;\n"
        "VOUT lowp vec4 v_color;\n"
        "#if 1\n"
        "#ifdef SOMETHING\n"
        "#endif\n"
        "void main() { gl_Position = _glesVertex; v_color = _glesColor * _glesMultiTexCoord0.w; }\n"
        "#endif\n";
    MadeProgram made(ProgramText(vertex, "VIN lowp vec4 v_color;\nvoid main() { FRAGCOLOR = v_color; }\n"));
    // The message is evaluated only when the check fails. The log may be empty even then, hence
    // the test before front(); where the check is itself that the log is empty, front() needs no
    // such guard.
    ASSERT_TRUE(made.program->IsSupported()) << (Errors().empty() ? "" : Errors().front());
    EXPECT_NE(made.program->GetVertexText().find("void main() { gl_Position"), std::string::npos);
    EXPECT_EQ(made.program->GetFragmentText().find("gl_Position"), std::string::npos);
    EXPECT_TRUE(made.output.perFogModeParams);
    ASSERT_NE(made.output.channelBinding, nullptr);
    const VertexChannelBinding& binding = *made.output.channelBinding;
    // Channel targets and GL attribute locations are two separate numberings: the first texture
    // coordinate is target 5 here but location 3 below, and the colour is target 2 but location 1.
    EXPECT_EQ(binding.sourceForTarget[1], kShaderChannelVertex);
    EXPECT_EQ(binding.sourceForTarget[2], kShaderChannelColor);
    EXPECT_EQ(binding.sourceForTarget[5], kShaderChannelTexCoord0);
    EXPECT_EQ(binding.sourceForTarget[3], VertexChannelBinding::kNone);
    EXPECT_TRUE(binding.isDirectlyWired);
    EXPECT_EQ(glGetAttribLocation(made.GL(), "_glesColor"), 1);
    EXPECT_EQ(glGetAttribLocation(made.GL(), "_glesMultiTexCoord0"), 3);

    made.program->Apply(*made.output.params, nullptr);
    DrawTriangles(Quad(-1, -1, 1, 1, 0), kRed);
    // The shader multiplies the colour by the texture coordinate's w, so full red also shows that
    // w arrives as 1.
    EXPECT_TRUE(PixelNear(30, 30, 255, 0, 0, 255)) << PixelText(30, 30);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The tangent has no fixed place. With the third texture coordinate unused it gets target 7 and
// location 5; when _glesMultiTexCoord2 holds location 5, it moves on to target 8 and location 6.
TEST_F(GlslProgramTest, TangentsTakeAFreeInputAndLocation)
{
    struct Case
    {
        const char* extraAttributes;
        const char* use;
        int input;      // 0: no tangent binding
        int location;
    };
    // The small term added to the position keeps the attribute active. A linker may drop an unused
    // attribute, and glGetAttribLocation would then return -1.
    const Case cases[] = {
        {"ATTR vec4 _glesTANGENT;\n", "", 0, -1},   // named once: not a tangent user
        {"ATTR vec4 _glesTANGENT;\n", " + _glesTANGENT * 0.001", 7, 5},
        {"ATTR vec4 _glesTANGENT;\nATTR vec4 _glesMultiTexCoord2;\n", " + (_glesTANGENT + _glesMultiTexCoord2) * 0.001", 8, 6},
    };
    for (const Case& c : cases)
    {
        const std::string vertex = std::string("ATTR vec4 _glesVertex;\n") + c.extraAttributes +
                                   "void main() { gl_Position = _glesVertex" + c.use + "; }\n";
        MadeProgram made(ProgramText(vertex, "void main() { FRAGCOLOR = vec4(1.0); }\n"));
        ASSERT_TRUE(made.program->IsSupported()) << c.use;
        const VertexChannelBinding& binding = *made.output.channelBinding;
        if (c.input == 0)
        {
            // sourceMask has one bit per source channel, so this shows that no target at all reads
            // the tangent.
            EXPECT_FALSE(binding.sourceMask & (1u << kShaderChannelTangent)) << c.use;
            continue;
        }
        EXPECT_EQ(binding.sourceForTarget[c.input], kShaderChannelTangent) << c.use;
        EXPECT_EQ(glGetAttribLocation(made.GL(), "_glesTANGENT"), c.location) << c.use;
        // Only the last case declares _glesMultiTexCoord2; its tangent location, 6, is what
        // singles it out here.
        if (c.location != 5)
        {
            EXPECT_EQ(glGetAttribLocation(made.GL(), "_glesMultiTexCoord2"), 5);
        }
    }
}

TEST_F(GlslProgramTest, UniformsAreFoundUploadedAndCached)
{
    const std::string vertex =
        "ATTR vec4 _glesVertex;\n"
        "uniform vec4 c[3];\n"
        "uniform mat4 _Matrix;\n"
        "VOUT lowp vec4 v_color;\n"
        "void main() { gl_Position = _Matrix * _glesVertex; v_color = c[0] + c[1] + c[2]; }\n";
    const std::string fragment =
        "VIN lowp vec4 v_color;\n"
        "uniform int _Count;\n"
        "uniform sampler2D _MainTex;\n"
        "uniform samplerCube _Cube;\n"
        "void main() { FRAGCOLOR = v_color * float(_Count) * TEX2D(_MainTex, vec2(0.5)).a * textureCUBE(_Cube, vec3(1.0)).a; }\n";
    // The cube look-up is spelled differently at the two API levels, so it is replaced by hand
    // before the text is wrapped; 12 is the length of "textureCUBE(".
    std::string fragmentText = fragment;
    const std::string cube = IsES3() ? "texture(" : "textureCube(";
    fragmentText.replace(fragmentText.find("textureCUBE("), 12, cube);
    MadeProgram made(ProgramText(vertex, fragmentText));
    ASSERT_TRUE(made.program->IsSupported()) << (Errors().empty() ? "" : Errors().front());
    GpuProgramParameters& params = *made.output.params;

    for (int k = 0; k < 3; ++k)
    {
        int block = 0;
        // Each array element is a parameter of its own, named without brackets: GL's c[1] is found
        // as "c1". Find sets block to -1 for a uniform outside any block.
        const std::string name = "c" + std::to_string(k);
        const auto* param = made.Find(name.c_str(), block);
        ASSERT_NE(param, nullptr) << name;
        EXPECT_EQ(block, -1);
        EXPECT_EQ(param->index, glGetUniformLocation(made.GL(), ("c[" + std::to_string(k) + "]").c_str())) << name;
        EXPECT_EQ(param->columns, 4);
        EXPECT_TRUE(made.usage.names.count(FastPropertyName(name.c_str()).index));
    }
    int block = 0;
    const auto* count = made.Find("_Count", block);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->type, kShaderParamInt);
    const auto* matrix = made.Find("_Matrix", block);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->rows, 4);
    ASSERT_EQ(params.GetTextureParams().size(), 2u);
    EXPECT_EQ(params.GetTextureParams()[0].unit, 0);
    EXPECT_EQ(params.GetTextureParams()[1].unit, 1);
    // The order of the two samplers is left open; comparing the sum of their dimensions accepts
    // either one first.
    const int dimensions = params.GetTextureParams()[0].dimension + params.GetTextureParams()[1].dimension;
    EXPECT_EQ(dimensions, kTexDim2D + kTexDimCUBE);
    GLint unit = -1;
    // The sampler's unit is read back before any Apply, so it must have been set while the program
    // was built.
    glUseProgram(made.GL());
    glGetUniformiv(made.GL(), glGetUniformLocation(made.GL(), "_Cube"), &unit);
    EXPECT_EQ(unit, params.FindTextureParam(FastPropertyName("_Cube").index, kTexDimCUBE)->unit);

    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::map<std::string, std::vector<float>> values = {
        {"c0", {0.25f, 0, 0, 1}}, {"c1", {0.25f, 0, 0, 0}}, {"c2", {0, 0.5f, 0, 0}}, {"_Count", {2.9f}}, {"_Matrix", identity}};
    std::vector<uint8_t> stream = Stream(params, values);
    // The glUseProgram above went round the device, so its idea of the bound program may be wrong.
    // Invalidating it makes the first Apply bind and send everything, which the counts below rely
    // on.
    Device().InvalidateState();
    ResetCalls();
    // The return value is the fog mode of the variant used; 0 is the plain program.
    EXPECT_EQ(made.program->Apply(params, stream.data()), 0);
    EXPECT_EQ(CountCalls("glUseProgram"), 1);
    // The three elements of c go out one by one, not as a single array upload.
    EXPECT_EQ(CountCalls("glUniform4fv"), 3) << CallList();
    EXPECT_EQ(CountCalls("glUniform1iv"), 1) << CallList();
    EXPECT_EQ(CountCalls("glUniformMatrix4fv"), 1);
    GLint integer = 0;
    glGetUniformiv(made.GL(), count->index, &integer);
    EXPECT_EQ(integer, 2);   // truncated
    // The expected pixel also needs alpha 1 from both samplers, whose stream entries are empty.
    // The output alpha, 1 x 2, is clamped to 255.
    DrawTriangles(Quad(-1, -1, 1, 1, 0), kRed);
    // (0.5, 0.5, 0, 1) x 2
    EXPECT_TRUE(PixelNear(30, 30, 255, 255, 0, 255)) << PixelText(30, 30);

    // Unchanged values are not sent again; matrices always are; one change sends one call.
    ResetCalls();
    made.program->Apply(params, stream.data());
    EXPECT_EQ(CountCalls("glUseProgram"), 0);
    EXPECT_EQ(CountCalls("glUniform4fv") + CountCalls("glUniform1iv"), 0) << CallList();
    EXPECT_EQ(CountCalls("glUniformMatrix4fv"), 1);
    // Only c1 changes while c0 and c2 keep their values, so the single call expected below shows
    // that the cache compares element by element.
    values["c1"] = {0, 0, 0.25f, 0};
    stream = Stream(params, values);
    ResetCalls();
    made.program->Apply(params, stream.data());
    EXPECT_EQ(CountCalls("glUniform4fv"), 1) << CallList();
}

// The first 99 elements, big0 to big98, stay usable. The message is logged, but the program still
// counts as supported.
TEST_F(GlslProgramTest, ArraysAbove99ElementsAreCut)
{
    // The index depends on the vertex, so the compiler cannot shrink the array to a few elements
    // known to be used.
    const std::string vertex =
        "ATTR vec4 _glesVertex;\n"
        "uniform vec4 big[120];\n"
        "void main() { gl_Position = _glesVertex + big[int(_glesVertex.x * 100.0)]; }\n";
    MadeProgram made(ProgramText(vertex, "void main() { FRAGCOLOR = vec4(1.0); }\n"));
    ASSERT_TRUE(made.program->IsSupported());
    EXPECT_TRUE(ErrorsContain("GLSL: array sizes larger than 99 not supported"));
    int block = 0;
    EXPECT_NE(made.Find("big98", block), nullptr);
    EXPECT_EQ(made.Find("big99", block), nullptr);
}

// Program texts that cannot build: the system's message, an unsupported program, no crash.
TEST_F(GlslProgramTest, BrokenProgramsAreUnsupported)
{
    GraphicsCaps& caps = gGraphicsCaps;
    // The cases lower limits in the global capabilities, which every later program build would
    // see, so a copy is kept to restore.
    const GraphicsCaps saved = caps;
    struct Case
    {
        const char* what;
        std::string text;
        void (*limit)(GraphicsCaps&);
        const char* error;     // in the engine log, or null
        const char* console;   // on the console, or null
    };
    const std::string passFragment = "VIN lowp vec4 v_color;\nvoid main() { FRAGCOLOR = v_color; }\n";
    // In the link error each stage compiles alone, and only the link sees that v_color differs in
    // type. The last three cases fail because of a lowered capability, set just before the build.
    const Case cases[] = {
        {"compile error", ProgramText(kPassVertex, "void main() { FRAGCOLOR = undefinedThing; }\n"), nullptr,
         "-------- failed compiling fragment shader:", "Warning: Creation of shader 'Tests/Program' failed."},
        {"compile error names the shader", ProgramText("void main() { gl_Position = undefinedThing; }\n", passFragment), nullptr,
         "-------- Tests/Program\n", nullptr},
        {"unterminated section", ForThisLevel(std::string(IsES3() ? "!!GLES3" : "!!GLES") + "#ifdef VERTEX\nvoid main() {}\n"), nullptr,
         "-------- GLSL error:", "Warning: Creation of shader 'Tests/Program' failed."},
        {"link error", ProgramText(kPassVertex, "VIN lowp vec3 v_color;\nvoid main() { FRAGCOLOR = vec4(v_color, 1.0); }\n"), nullptr,
         "-------- GLSL error:", "Warning: Creation of shader 'Tests/Program' failed."},
        {"too many attributes", ProgramText(std::string(kPassVertex) + "ATTR vec4 _glesMultiTexCoord1;\n", passFragment),
         [](GraphicsCaps& c) { c.maxVertexAttribs = 4; }, "Shader uses too many vertex attributes for this platform", nullptr},
        {"vertex textures", ProgramText(std::string(kPassVertex) + "uniform sampler2D _Height;\nvoid unused() { TEX2D(_Height, vec2(0.0)); }\n", passFragment),
         [](GraphicsCaps& c) { c.maxVertexTextureUnits = 0; }, "GLES20: vprog textures are used, but not supported.\n", nullptr},
        {"too many units",
         ProgramText(kPassVertex, "VIN lowp vec4 v_color;\nuniform sampler2D a;\nuniform sampler2D b;\n"
                                  "void main() { FRAGCOLOR = v_color * TEX2D(a, vec2(0.0)) * TEX2D(b, vec2(0.0)); }\n"),
         [](GraphicsCaps& c) { c.maxTexImageUnits = 1; }, nullptr, "exceeds the number of texture image units, marking as unsupported."},
    };
    for (const Case& c : cases)
    {
        // The ES 3.0 device always has vertex texture units (and its texture call has another name).
        if (IsES3() && std::string(c.what) == "vertex textures")
            continue;
        ClearLogs();
        if (c.limit)
            c.limit(caps);
        {
            MadeProgram made(c.text);
            // Restored before the first check, because a failing ASSERT leaves the test at once
            // and would otherwise keep the lowered limit for the tests that follow.
            caps = saved;
            // A failed build still yields a program object; unsupported is a state of that object,
            // not a null pointer.
            ASSERT_NE(made.program, nullptr) << c.what;
            EXPECT_FALSE(made.program->IsSupported()) << c.what;
            if (c.error)
            {
                EXPECT_TRUE(ErrorsContain(c.error)) << c.what << ": " << (Errors().empty() ? "no errors" : Errors().front());
            }
            if (c.console)
            {
                EXPECT_TRUE(ConsoleContains(c.console)) << c.what;
            }
            GpuProgramParameters none;
            made.program->Apply(none, nullptr);
        }
    }
    caps = saved;
}

TEST_F(GlslProgramTest, ProgramBindingIsCached)
{
    MadeProgram first(ProgramText(kPassVertex, "VIN lowp vec4 v_color;\nvoid main() { FRAGCOLOR = v_color; }\n"));
    // The swizzle makes the text differ from the first program's, so the two are distinct programs
    // to switch between.
    MadeProgram second(ProgramText(kPassVertex, "VIN lowp vec4 v_color;\nvoid main() { FRAGCOLOR = v_color.bgra; }\n"));
    // Starts from an unknown binding, so the first Apply has to call glUseProgram whatever the
    // builds above left bound.
    Device().InvalidateState();
    ResetCalls();
    first.program->Apply(*first.output.params, nullptr);
    first.program->Apply(*first.output.params, nullptr);
    EXPECT_EQ(CountCalls("glUseProgram"), 1);
    second.program->Apply(*second.output.params, nullptr);
    first.program->Apply(*first.output.params, nullptr);
    // The count runs on from the one reset: 1 for the two equal applies, plus one for the switch
    // to the second program and one for the switch back.
    EXPECT_EQ(CountCalls("glUseProgram"), 3);
    // Dropping the cached state forces a bind although the same program is still current in GL.
    Device().InvalidateState();
    first.program->Apply(*first.output.params, nullptr);
    EXPECT_EQ(CountCalls("glUseProgram"), 4);
}

// A patcher standing in for the GLSL fog patcher, to count and fail patches.
int g_PatchCalls = 0;
// Fails without touching either text. Patchers are plain function pointers with no context
// argument, which is why the count is a global.
bool FailingPatch(std::string&, std::string&, int, bool)
{
    ++g_PatchCalls;
    return false;
}
// Accepts every text, so the failure in the test below can come only from FailingPatch.
bool AlwaysFits(const std::string&) { return true; }

TEST_F(GlslProgramTest, FogVariantTintsTowardsTheFogColor)
{
    MadeProgram plain(ProgramText(kPassVertex, kPassFragment));
    MadeProgram fogged(ProgramText(kPassVertex, kPassFragment));
    ASSERT_TRUE(fogged.program->IsSupported());
    GpuProgramParameters fogParams;
    // Mode 0 is no fog: there is nothing to build, and the result is 0, just as for a failed
    // variant.
    EXPECT_EQ(fogged.program->CreateFogVariant(0, fogParams), 0);
    EXPECT_EQ(fogged.program->CreateFogVariant(1, fogParams), 1);
    EXPECT_EQ(fogged.program->CreateFogVariant(1, fogParams), 1);   // built once
    EXPECT_GE(fogged.program->GetFogParamsLocation(1), 0);
    EXPECT_GE(fogged.program->GetFogColorLocation(1), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    // Linear fog from 0 to 1: at clip depth 0.5 the colour is half the fog colour.
    Device().EnableFog(1, 0.0f, 1.0f, 0.0f, ColorRGBAf{0, 0, 1, 1});
    // Apply picks the variant by the fog mode set on the device, so EnableFog has to come first.
    // The result, 1, confirms that the fogged variant was used.
    EXPECT_EQ(fogged.program->Apply(fogParams, nullptr), 1);
    DrawTriangles(Quad(-1, -1, 1, 1, 0.5f), kRed);
    // Red x 0.5 + blue x 0.5 gives (128, 0, 128); the last argument allows a difference of 3.
    EXPECT_TRUE(PixelNear(30, 30, 128, 0, 128, 255, 3)) << PixelText(30, 30);
    // Nearer than the fog start there is no fog.
    DrawTriangles(Quad(-1, -1, 1, 1, -0.5f), kRed);
    EXPECT_TRUE(PixelNear(30, 30, 255, 0, 0, 255, 3)) << PixelText(30, 30);

    // Without its variant a program draws unfogged.
    EXPECT_EQ(plain.program->Apply(*plain.output.params, nullptr), 0);
    DrawTriangles(Quad(-1, -1, 1, 1, 0.5f), kRed);
    EXPECT_TRUE(PixelNear(30, 30, 255, 0, 0, 255)) << PixelText(30, 30);

    // A failed patch is reported and not tried again for that mode.
    g_PatchCalls = 0;
    SetShaderFogPatcher(FailingPatch, AlwaysFits);
    EXPECT_EQ(plain.program->CreateFogVariant(2, fogParams), 0);
    EXPECT_EQ(plain.program->CreateFogVariant(2, fogParams), 0);
    EXPECT_TRUE(plain.program->HasFogVariantFailed(2));
    EXPECT_EQ(g_PatchCalls, 1);
    EXPECT_TRUE(ConsoleContains("failed to patch fog code into shader"));
}

TEST_F(GlslProgramTest, UniformBuffersAreKeyedByNameAndSize)
{
    if (!IsES3())
        GTEST_SKIP() << "uniform buffers exist on the ES 3.0 device only";
    UniformBuffersGLES30 buffers;
    const int name = FastPropertyName("_TestBlock").index;
    // Three requests make two buffers: the second repeats the first's name and size, while 128
    // bytes under the same name is a buffer of its own.
    buffers.Acquire(name, 64);
    buffers.Acquire(name, 64);
    buffers.Acquire(name, 128);
    EXPECT_EQ(buffers.GetBufferCount(), 2u);
    // The result is the buffer's index, which SetData and GetData take; -1 means that no binding
    // was made.
    const int small = buffers.SetBinding(name, 3, 64);
    const int large = buffers.SetBinding(name, 4, 128);
    EXPECT_NE(small, large);
    // No buffer of this name has 32 bytes, so the name alone is not enough.
    EXPECT_EQ(buffers.SetBinding(name, 0, 32), -1);
    EXPECT_EQ(buffers.SetBinding(name, 16, 64), -1);
    EXPECT_TRUE(ErrorsContain("Uniform block binding 16 is not supported"));

    ResetCalls();
    buffers.Upload();   // new buffers are sent once and bound
    EXPECT_EQ(CountCalls("glBufferData"), 2);
    EXPECT_EQ(CountCalls("glBindBufferBase"), 2);
    ResetCalls();
    const float zero[4] = {};
    const float value[4] = {1, 2, 3, 4};
    // The new buffer already holds zeros here, so writing zeros changes nothing and Upload has
    // nothing to send.
    buffers.SetData(small, 16, zero, 16);
    buffers.Upload();
    EXPECT_TRUE(Calls().empty()) << CallList();
    buffers.SetData(small, 16, value, 16);
    // 60 + 16 = 76 bytes would run past the 64 of this buffer.
    buffers.SetData(small, 60, value, 16);   // past the end: dropped
    buffers.Upload();
    // Only the changed buffer is sent again. It needs no new bind, since glBufferData on the same
    // buffer object leaves its indexed binding in place.
    EXPECT_EQ(CountCalls("glBufferData"), 1);
    EXPECT_EQ(CountCalls("glBindBufferBase"), 0);
    EXPECT_EQ(std::memcmp(buffers.GetData(small) + 16, value, 16), 0);
    buffers.Clear();
    EXPECT_EQ(buffers.GetBufferCount(), 0u);
}

TEST_F(GlslProgramTest, UniformBlockValuesReachTheirBuffer)
{
    if (!IsES3())
        GTEST_SKIP() << "uniform blocks are ES 3.0 only";
    const std::string fragment =
        "VIN lowp vec4 v_color;\n"
        "uniform TintBlock { lowp vec4 _BlockTint; };\n"
        "void main() { FRAGCOLOR = v_color * _BlockTint; }\n";
    MadeProgram made(ProgramText(kPassVertex, fragment));
    ASSERT_TRUE(made.program->IsSupported());
    GpuProgramParameters& params = *made.output.params;
    ASSERT_EQ(params.GetUniformBlocks().size(), 1u);
    // Starts at -1 so that the 0 expected below must have been written by Find; 0 is the index of
    // the program's only block.
    int block = -1;
    ASSERT_NE(made.Find("_BlockTint", block), nullptr);
    EXPECT_EQ(block, 0);
    UniformBuffersGLES30* buffers = Device().GetUniformBuffers();
    ASSERT_NE(buffers, nullptr);
    std::vector<uint8_t> stream = Stream(params, {{"_BlockTint", {0, 1, 0, 1}}});
    made.program->Apply(params, stream.data());
    // Apply leaves the block's values in the buffer's own copy of the data; Upload sends them to
    // GL, so it has to run before the draw.
    buffers->Upload();
    // White vertices let the tint through unchanged, so the pixel is the block's value itself.
    DrawTriangles(Quad(-1, -1, 1, 1, 0), std::vector<uint8_t>{255, 255, 255, 255}.data());
    EXPECT_TRUE(PixelNear(30, 30, 0, 255, 0, 255)) << PixelText(30, 30);
}

TEST_F(GlslProgramTest, MoreThan16UniformBlocksAreUnsupported)
{
    if (!IsES3())
        GTEST_SKIP() << "uniform blocks are ES 3.0 only";
    std::string vertexBlocks, fragmentBlocks, vertexUse = "vec4(0.0)", fragmentUse = "vec4(0.0)";
    for (int i = 0; i < 17; ++i)
    {
        // Nine blocks go to the vertex stage and eight to the fragment stage. Neither passes 16
        // alone, so the limit is tested on the program as a whole, and both stay within the 12 per
        // stage that ES 3.0 guarantees.
        std::string& blocks = i < 9 ? vertexBlocks : fragmentBlocks;
        std::string& use = i < 9 ? vertexUse : fragmentUse;
        blocks += "uniform B" + std::to_string(i) + " { lowp vec4 v" + std::to_string(i) + "; };\n";
        // Each block's value enters the sum, so that none is dropped as inactive and left out of
        // the count.
        use += " + v" + std::to_string(i);
    }
    const std::string vertex = "ATTR vec4 _glesVertex;\n" + vertexBlocks + "VOUT lowp vec4 v_color;\nvoid main() { gl_Position = _glesVertex; v_color = " + vertexUse + "; }\n";
    const std::string fragment = "VIN lowp vec4 v_color;\n" + fragmentBlocks + "void main() { FRAGCOLOR = v_color + " + fragmentUse + "; }\n";
    MadeProgram made(ProgramText(vertex, fragment));
    EXPECT_FALSE(made.program->IsSupported());
    EXPECT_TRUE(ErrorsContain("more than 16 uniform blocks")) << (Errors().empty() ? "no errors" : Errors().front());
}
}
