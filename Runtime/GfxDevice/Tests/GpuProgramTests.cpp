/*
 * Exercises GPU programs without a GL context. Program texts are matched to a renderer by their
 * prefix, with errors read from the creation output or from a console hook. Parameters are
 * registered by name, prepared, looked up and written as a byte stream that a stub property sheet
 * fills. Vertex channel bindings and channel names are checked on their own. The console hook and
 * the sheet lookups are global, so they are installed for one test and removed again.
 */
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Global for the same reason as any hook target: the hook is a plain function without a context
// argument.
std::vector<std::string> g_Console;
int CaptureConsole(int, const char* format, va_list arguments)
{
    char buffer[1024];
    // Formats at once, because the argument list is valid only during the call. Messages are cut
    // at 1023 characters.
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    g_Console.push_back(buffer);
    return 0;
}

// Records console output for one scope. Starting with an empty list lets a test check the exact
// number of lines.
struct ConsoleCapture
{
    ConsoleCapture() { g_Console.clear(); SetConsoleHook(CaptureConsole); }
    ~ConsoleCapture() { SetConsoleHook(nullptr); }
};

// Gives an empty string both when no error object exists and when it holds no errors. The pointer
// is tested first because a creation without errors may leave it null.
std::string FirstError(const GpuProgramCreateOutput& output)
{
    return output.errors && output.errors->HasErrors() ? output.errors->GetRecords().begin()->message : std::string();
}

// Frees under the shader memory label. The loop below also passes null for rows that give no
// program.
void Destroy(GpuProgram* program)
{
    ORBEL_DELETE(program, kMemShader);
}

TEST(GpuProgramTexts, EachDeviceTakesOnlyItsOwnText)
{
    struct Case { int renderer; const char* text; bool program; };
    // "!!GLES3" also begins with "!!GLES", so the longer prefix must be told apart, or an ES 2.0
    // device would accept ES 3.0 text. Neither version takes the other's text.
    const Case cases[] = {
        {kGfxRendererOpenGLES20Mobile, "!!GLES void main(){}", true},
        {kGfxRendererOpenGLES20Desktop, "!!GLES void main(){}", true},
        {kGfxRendererOpenGLES30, "!!GLES void main(){}", false},
        {kGfxRendererOpenGLES30, "!!GLES3 void main(){}", true},
        {kGfxRendererOpenGLES20Mobile, "!!GLES3 void main(){}", false},
        {kGfxRendererOpenGLES20Mobile, "!!ARBvp1.0 MOV", false},
        {kGfxRendererOpenGLES30, "vs_2_0 dcl", false},
        {kGfxRendererOpenGLES30, "sce_gs x", false},
    };
    for (const Case& c : cases)
    {
        GpuProgramCreateOutput output;
        GpuProgram* program = CreateGpuProgramForRenderer(c.renderer, c.text, output);
        EXPECT_EQ(program != nullptr, c.program) << c.renderer << " " << c.text;
        EXPECT_EQ(output.errors, nullptr) << c.text;   // other APIs' texts are not errors
        // The query must agree with the creation for all of these texts.
        EXPECT_EQ(IsProgramTextSupportedForRenderer(c.renderer, c.text), c.program) << c.text;
        // Without a GL context the program cannot build: compiling is the device tests' part.
        if (program)
        {
            EXPECT_EQ(static_cast<GpuProgramGL*>(program)->implType, 6);
        }
        Destroy(program);
    }
    // The same vs_2_0 prefix that ES 3.0 refuses above is accepted for renderer 4.
    EXPECT_TRUE(IsProgramTextSupportedForRenderer(4, "vs_2_0"));
    // A text with no known prefix passes the query, so a true result does not promise that a
    // program can be created from it.
    EXPECT_TRUE(IsProgramTextSupportedForRenderer(kGfxRendererOpenGLES30, "something else"));
}

TEST(GpuProgramTexts, UnreadableTextsAreReported)
{
    ConsoleCapture capture;
    GpuProgramCreateOutput shortText;
    EXPECT_EQ(CreateGpuProgramForRenderer(kGfxRendererOpenGLES30, "abc", shortText), nullptr);
    // Text shorter than ten characters is quoted in full; the longer one below is cut after its
    // tenth character.
    EXPECT_EQ(FirstError(shortText), "Unrecognized program string: abc ...");
    GpuProgramCreateOutput longText;
    CreateGpuProgramForRenderer(kGfxRendererOpenGLES30, "0123456789ABCDEF", longText);
    EXPECT_EQ(FirstError(longText), "Unrecognized program string: 0123456789 ...");
    GpuProgramCreateOutput empty;
    CreateGpuProgramForRenderer(kGfxRendererOpenGLES30, "", empty);
    EXPECT_EQ(FirstError(empty), "Empty program string");

    GpuProgramCreateOutput error;
    CreateGpuProgramForRenderer(kGfxRendererOpenGLES30, "!!error", error);
    // A text that marks a failed build goes to the console and leaves the creation output without
    // errors.
    EXPECT_EQ(error.errors, nullptr);
    GpuProgramCreateOutput ati;
    CreateGpuProgramForRenderer(kGfxRendererOpenGLES30, "!!ATIfs1.0 x", ati);
    EXPECT_EQ(ati.errors, nullptr);
    // Exactly two lines: the unrecognized and empty texts above reached the error output and
    // printed nothing here.
    ASSERT_EQ(g_Console.size(), 2u);
    EXPECT_EQ(g_Console[0], "Shader had programs with errors, disabling subshader\n");
    EXPECT_EQ(g_Console[1], "@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

TEST(GpuProgramParameters, PerObjectNamesOnlyBindAndPlainNamesCountOnce)
{
    GpuProgramParameters params;
    PropertyUsage usage;
    params.AddVectorParam(4, kShaderParamFloat, 4, "orbel_Scale", -1, &usage);
    // A per-object name gets a location among the built-in bindings and takes no room in the value
    // stream, which is why the size stays 0 here and after the matrix below.
    EXPECT_EQ(params.GetValuesSize(), 0);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(params.GetBuiltinBindings().vector.location, 4);
    params.AddMatrixParam(2, "glstate_matrix_mvp", 4, 4, -1, &usage);
    EXPECT_EQ(params.GetBuiltinBindings().matrices[0].location, 2);
    EXPECT_EQ(params.GetValuesSize(), 0);

    params.AddVectorParam(5, kShaderParamFloat, 4, "_Color", -1, &usage);
    params.AddMatrixParam(6, "_MyMatrix", 4, 4, -1, &usage);
    params.AddTextureParam(0, -1, "_MainTex", kTexDim2D, &usage);
    params.AddBufferParam(1, "_Buffer", &usage);
    params.AddVectorParam(7, kShaderParamFloat, 4, "_Color", -1, &usage);       // same name again
    params.AddVectorParam(8, kShaderParamFloat, 4, "orbel_LightColor0", -1, &usage);   // built-in
    // A vector takes 16 bytes, a matrix 68 (a 4-byte count and 64 bytes of floats), a texture 80
    // and a buffer 4. The second _Color and the built-in light colour each have their own slot,
    // which makes 200.
    EXPECT_EQ(params.GetValuesSize(), 16 + 68 + 80 + 4 + 16 + 16);
    // Usage counts names rather than slots: the repeated _Color adds nothing and the built-in
    // colour is left out, so 168 bytes remain for four names.
    EXPECT_EQ(usage.names.size(), 4u);
    EXPECT_EQ(usage.totalBytes, 16 + 68 + 80 + 4);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusChanged);
    // The lookup prepares the parameters by itself, which moves the status from changed to
    // prepared.
    ASSERT_NE(params.FindTextureParam(FastPropertyName("_MainTex").index, kTexDim2D), nullptr);
    // The dimension must match along with the name.
    EXPECT_EQ(params.FindTextureParam(FastPropertyName("_MainTex").index, kTexDimCUBE), nullptr);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusPrepared);
}

TEST(GpuProgramParameters, SameNameInTwoBlocksIsFoundPerBlock)
{
    GpuProgramParameters params;
    const int first = params.AddUniformBlock("BlockA", 64, 0);
    const int second = params.AddUniformBlock("BlockB", 64, 1);
    // The parameters are added out of name order and across blocks, so the lookups depend on what
    // Prepare does with them.
    params.AddVectorParam(32, kShaderParamFloat, 4, "_Tint", second, nullptr);
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Zeta", first, nullptr);
    params.AddVectorParam(16, kShaderParamFloat, 4, "_Tint", first, nullptr);
    params.AddVectorParam(3, kShaderParamFloat, 4, "_Main", -1, nullptr);
    params.Prepare();
    const int tint = FastPropertyName("_Tint").index;
    // A value that is neither a block index nor -1, so a lookup that forgets to write it is
    // noticed.
    int block = -5;
    const GpuProgramParameters::ValueParameter* found = params.FindValueParam(tint, block);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, tint);
    // Either block is accepted, since the lookup makes no promise about which of two equal names
    // it returns.
    EXPECT_TRUE(block == first || block == second);
    int blocksSeen = 0;
    for (int b : {first, second})
        for (const auto& value : params.GetUniformBlocks()[b].values)
            if (value.name == tint)
            {
                ++blocksSeen;
                // Each block keeps its own offset for the shared name: 16 in the first, 32 in the
                // second.
                EXPECT_EQ(value.index, b == first ? 16 : 32);
            }
    EXPECT_EQ(blocksSeen, 2);
    found = params.FindValueParam(FastPropertyName("_Main").index, block);
    ASSERT_NE(found, nullptr);
    // -1 stands for a parameter outside any block.
    EXPECT_EQ(block, -1);
    EXPECT_EQ(found->index, 3);
    EXPECT_EQ(params.FindValueParam(FastPropertyName("_Absent").index, block), nullptr);
}

TEST(VertexChannelBinding, DirectWiringFollowsCanonicalPairs)
{
    VertexChannelBinding binding;
    EXPECT_TRUE(binding.isDirectlyWired);
    binding.Bind(kShaderChannelVertex, 1);
    binding.Bind(kShaderChannelTexCoord0, 5);
    EXPECT_TRUE(binding.isDirectlyWired);
    binding.Bind(kShaderChannelVertex, 2);   // vertex into the colour input
    EXPECT_FALSE(binding.isDirectlyWired);
    // The mask has one bit per target input, so the second use of the vertex channel adds bit 2
    // next to bits 1 and 5.
    EXPECT_EQ(binding.targetMask, (1u << 1) | (1u << 2) | (1u << 5));
    binding.Unbind(2);
    // The flag is worked out from the bindings that remain, so removing the odd one restores it.
    EXPECT_TRUE(binding.isDirectlyWired);
    EXPECT_EQ(binding.sourceForTarget[2], VertexChannelBinding::kNone);

    VertexChannelBinding other;
    other.Bind(kShaderChannelVertex, 1);
    other.Bind(kShaderChannelTexCoord0, 5);
    EXPECT_TRUE(binding.Equals(other));
    other.Bind(kShaderChannelNormal, 0);   // input 0 only marks the source
    EXPECT_EQ(other.targetMask, (1u << 1) | (1u << 5));
    // The target masks are equal at this point, so the comparison must take the sources into
    // account too.
    EXPECT_FALSE(binding.Equals(other));
}

TEST(VertexChannelBinding, ChannelNames)
{
    // Names match in any letter case, and "texcoord" without a number means the first set.
    EXPECT_EQ(ChannelIndexFromName("vertex"), 0);
    EXPECT_EQ(ChannelIndexFromName("Color"), 2);
    EXPECT_EQ(ChannelIndexFromName("texcoord"), 3);
    EXPECT_EQ(ChannelIndexFromName("TEXCOORD1"), 4);
    EXPECT_EQ(ChannelIndexFromName("tangent"), 5);
    // Two texture coordinate sets have names; a third is unknown and gives -1, like an empty name.
    EXPECT_EQ(ChannelIndexFromName("TEXCOORD2"), -1);
    EXPECT_EQ(ChannelIndexFromName(""), -1);
    // Only ASCII letters change; the byte above that range stays as it is.
    EXPECT_EQ(StringToUpperCopy("aZ_9\xe9"), "AZ_9\xe9");
}
}

#include "GfxDevice/PropertySheetLookups.h"
#include "GfxDevice/TexEnv.h"

#include <cstring>

namespace
{
// Sheet values as the shader system would answer them: the colour from the sheet, the float
// from the global sheet, the matrix built in, no texture, a buffer from the sheet.
class StreamLookups : public IPropertySheetLookups
{
public:
    float color[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    float shininess = 0.75f;
    float matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ComputeBufferID buffer = 7;

    // The source number says where a value was found: 0 the sheet, 1 the global sheet, 2 built in,
    // 4 nowhere. The returned pointers lead to members, so this object must outlive any refresh
    // entry that is still read.
    const float* FindValue(const Vexil::PropertySheet*, FastPropertyName, int& source) override { source = 1; return &shininess; }
    const float* FindVector(const Vexil::PropertySheet*, FastPropertyName, int& source) override { source = 0; return color; }
    const float* FindMatrix(const Vexil::PropertySheet*, FastPropertyName, int wanted, int& count, int& source) override
    {
        // The caller must have room for the 16 floats returned here.
        EXPECT_GE(wanted, 16);
        count = 16;
        source = 2;
        return matrix;
    }
    TexEnv* FindTexEnv(const Vexil::PropertySheet*, FastPropertyName, int, int& source) override { source = 4; return nullptr; }
    const ComputeBufferID* FindBuffer(const Vexil::PropertySheet*, FastPropertyName, int& source) override { source = 0; return &buffer; }
    // Empty because FindTexEnv returns no texture that would need a binding.
    void PrepareTexEnvBinding(TexEnv&, int, const Vexil::PropertySheet*, TexEnvBinding&) override {}
};

TEST(GpuProgramParameters, ValueStreamsComeFromTheSheetInParameterOrder)
{
    GpuProgramParameters params;
    params.AddVectorParam(0, kShaderParamFloat, 4, "_StreamColor", -1, nullptr);
    params.AddVectorParam(1, kShaderParamFloat, 1, "_StreamShininess", -1, nullptr);
    params.AddMatrixParam(2, "_StreamMatrix", 4, 4, -1, nullptr);
    params.AddTextureParam(0, -1, "_StreamTex", kTexDim2D, nullptr);
    params.AddBufferParam(0, "_StreamBuffer", nullptr);
    StreamLookups lookups;
    // The global pointer refers to a local object, so it is reset right after the stream is built.
    SetPropertySheetLookups(&lookups);
    // Sixteen spare bytes behind the expected end, all 0xAB, show up any write beyond it.
    std::vector<uint8_t> stream(params.GetValuesSize() + 16, 0xAB);
    GpuProgramValueRefresh refresh;
    bool missing = false;
    // Both pointers are the start of the stream, so the recorded offsets count from its first
    // byte.
    uint8_t* end = params.PrepareValues(nullptr, stream.data(), stream.data(), &refresh, &missing);
    SetPropertySheetLookups(nullptr);
    EXPECT_EQ(end - stream.data(), params.GetValuesSize());
    EXPECT_EQ(params.GetValuesSize(), 16 + 16 + 68 + 80 + 4);
    // Set because the texture was not found.
    EXPECT_TRUE(missing);

    // Walk the stream in the prepared order of the parameters.
    const uint8_t* at = stream.data();
    int matrixOffset = -1, floatOffset = -1;
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        float values[16];
        // Four rows mark the matrix, which is stored as a count followed by its floats. memcpy is
        // used because the stream is raw bytes.
        if (param.rows == 4)
        {
            int32_t count = 0;
            std::memcpy(&count, at, 4);
            EXPECT_EQ(count, 16);
            // The offset to compare later points at the floats, past the 4-byte count.
            matrixOffset = static_cast<int>(at + 4 - stream.data());
            std::memcpy(values, at + 4, 64);
            EXPECT_EQ(std::memcmp(values, lookups.matrix, 64), 0);
            at += 68;
        }
        else
        {
            // A single float takes a full 16-byte slot too, with the unused components zeroed.
            std::memcpy(values, at, 16);
            if (param.columns == 1)
            {
                floatOffset = static_cast<int>(at - stream.data());
                EXPECT_EQ(values[0], 0.75f);
                EXPECT_EQ(values[1], 0.0f);
                EXPECT_EQ(values[3], 0.0f);
            }
            else
                EXPECT_EQ(std::memcmp(values, lookups.color, 16), 0);
            at += 16;
        }
    }
    // Textures follow the values, and buffers follow the textures.
    TexEnvBinding texture;
    std::memcpy(&texture, at, sizeof(texture));
    // A missing texture still leaves a usable slot: texture 0 with the dimension the parameter
    // asked for.
    EXPECT_EQ(texture.textureID, 0);
    EXPECT_EQ(texture.flags & TexEnvBinding::kDimensionMask, kTexDim2D);
    at += 80;
    ComputeBufferID buffer = 0;
    std::memcpy(&buffer, at, 4);
    EXPECT_EQ(buffer, 7);

    // What did not come from the sheet itself is recorded for a later rewrite.
    EXPECT_TRUE(refresh.vectors.empty());
    ASSERT_EQ(refresh.floats.size(), 1u);
    EXPECT_EQ(refresh.floats[0].offset, floatOffset);
    // The entry holds the address of the source value, so a rewrite can read what is there by
    // then.
    EXPECT_EQ(refresh.floats[0].value, &lookups.shininess);
    ASSERT_EQ(refresh.matrices.size(), 1u);
    EXPECT_EQ(refresh.matrices[0].offset, matrixOffset);
    ASSERT_EQ(refresh.textures.size(), 1u);
    // The missing texture is recorded as well, with no value behind it.
    EXPECT_EQ(refresh.textures[0].value, nullptr);
    EXPECT_TRUE(refresh.buffers.empty());
    EXPECT_EQ(stream[params.GetValuesSize()], 0xAB);   // nothing written past the end
}
}
