// GPU skinning by transform feedback on the ES 3.0 device, checked against the CPU skinning
// kernels: the feedback buffer is read back and the skinned mesh is drawn from it. Each bone
// method is forced through the capability record.
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/Tests/DeviceTestFixture.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GLES30/VBOGLES3.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/GpuProgram.h"
#include "VertexData/VertexData.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/SkinningKernels.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace
{
const uint32_t kSkinPosition = kVertexChannelMaskPosition;
const uint32_t kSkinNormal = kVertexChannelMaskNormal;
const uint32_t kSkinTangent = kVertexChannelMaskTangent;

// Counts floats per vertex in the packed layout that source, kernel output and feedback buffer
// share: 3 for positions, 6 with normals, 10 with normals and tangents. Times 4 it is the stride
// in bytes, so a change here moves the offsets 3 and 6 used in Expected() too.
int SkinFloats(uint32_t mask) { return 3 + ((mask & kSkinNormal) ? 3 : 0) + ((mask & kSkinTangent) ? 4 : 0); }
// A one-bone record is a bare 32-bit index with no weight; the others hold their weights followed
// by as many indices.
int InfluenceBytes(int bones) { return bones == 1 ? 4 : bones == 2 ? int(sizeof(BoneInfluence2)) : int(sizeof(BoneInfluence4)); }

// A skinned mesh: dense source vertices, influence records and bones, with the expected result
// of the CPU kernel (normals and tangent directions normalised, as the shader does).
struct SkinFixture
{
    uint32_t mask = kSkinPosition;
    int bonesPerVertex = 4;
    int vertexCount = 0;
    // Interleaved without padding, SkinFloats(mask) floats per vertex: position, then normal, then
    // tangent, each present only if its mask bit is set.
    std::vector<float> source;
    // Raw bytes, InfluenceBytes(bonesPerVertex) per vertex, because the record's shape depends on
    // the bone count.
    std::vector<uint8_t> influences;
    std::vector<Matrix4x4f> bones;

    // Runs the CPU kernel over the whole source and then normalises in place, so the result can be
    // compared float by float with what ReadSkinned() returns.
    std::vector<float> Expected() const
    {
        const int floats = SkinFloats(mask);
        std::vector<float> out(source.size());
        SkinVerticesFunction skin = SkinVerticesNEON::Select(bonesPerVertex, (mask & kSkinNormal) != 0, (mask & kSkinTangent) != 0);
        EXPECT_NE(skin, nullptr);
        // The second and third arguments bound the source as begin and end, so the kernel takes
        // its vertex count from them and not from vertexCount.
        skin(bones.data(), source.data(), source.data() + source.size(), influences.data(), out.data());
        for (int v = 0; v < vertexCount; ++v)
        {
            float* p = &out[size_t(v) * floats];
            // The normal starts at float 3 and the tangent at float 6. Just three floats are
            // scaled at each, so the tangent's fourth component at float 9 is left as the kernel
            // wrote it.
            for (int at : {3, 6})
            {
                // Ends the loop at the first channel the layout lacks: with 3 floats 3 + 3 is
                // already too far, with 6 the normal is done and 6 + 3 stops, with 10 both are
                // done.
                if (at + 3 > floats)
                    break;
                const float length = std::sqrt(p[at] * p[at] + p[at + 1] * p[at + 1] + p[at + 2] * p[at + 2]);
                for (int c = 0; c < 3; ++c)
                    p[at + c] /= length;
            }
        }
        return out;
    }
    // Overwrites one bone index and leaves its weight alone. There is no range check against the
    // bones, which lets a test plant indices outside the pose.
    void SetIndex(int vertex, int slot, int32_t index)
    {
        // Indices follow the weights. With four bones, slot 1 lies at byte 16 + 4 = 20 of the
        // record; a one-bone record starts with its index.
        const int offset = bonesPerVertex == 1 ? 0 : bonesPerVertex * 4;
        std::memcpy(&influences[size_t(vertex) * InfluenceBytes(bonesPerVertex) + offset + slot * 4], &index, 4);
    }
};

// Bones that rotate a little about some axis, scale a little and move everything by about
// (+0.5, +0.5), so the first four vertices (a square around (-0.5, -0.5)) end near the middle.
SkinFixture MakeSkinFixture(uint32_t mask, int bonesPerVertex, int boneCount, int vertexCount, unsigned seed)
{
    // The seed fixes the sequence, so a failing case can be run again with the same mesh. Adding
    // or reordering draws changes the meshes that follow from it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    SkinFixture f;
    f.mask = mask;
    f.bonesPerVertex = bonesPerVertex;
    f.vertexCount = vertexCount;
    for (int b = 0; b < boneCount; ++b)
    {
        // The z component lies between 1 and 3, so the axis has a length of at least 1 and the
        // division below never meets zero.
        Vector3f axis{unit(random), unit(random), unit(random) + 2.0f};
        axis = axis / Magnitude(axis);
        const float angle = 0.2f * unit(random);
        // The angle goes into the quaternion as it is, which makes it half the rotation: the limit
        // of 0.2 turns a bone by 0.4 radians.
        const Quaternionf rotation = {axis.x * std::sin(angle), axis.y * std::sin(angle), axis.z * std::sin(angle), std::cos(angle)};
        Matrix4x4f m;
        m.MakePositionRotationScale(Vector3f{0.5f + 0.05f * unit(random), 0.5f + 0.05f * unit(random), 0.1f * unit(random)}, rotation,
                                    Vector3f{1.0f + 0.1f * unit(random), 1.0f + 0.1f * unit(random), 1.0f + 0.1f * unit(random)});
        f.bones.push_back(m);
    }
    // Counter-clockwise from the bottom left, matching the triangles 0 1 2 and 0 2 3 that
    // MakeSkinTarget() indexes.
    const float square[4][2] = {{-0.7f, -0.7f}, {-0.3f, -0.7f}, {-0.3f, -0.3f}, {-0.7f, -0.3f}};
    for (int v = 0; v < vertexCount; ++v)
    {
        // The first four vertices are the ones drawn; the random ones after them are checked
        // through the read-back alone.
        if (v < 4)
            f.source.insert(f.source.end(), {square[v][0], square[v][1], 0.0f});
        else
            f.source.insert(f.source.end(), {unit(random), unit(random), unit(random)});
        // A fixed 1.5 in one component keeps normals, and tangents below, well away from zero
        // length, since Expected() divides by the length.
        if (mask & kSkinNormal)
            f.source.insert(f.source.end(), {unit(random), unit(random), 1.5f});
        // The fourth component is -1 for even vertices and 1 for odd ones, so a result that loses
        // or swaps the sign shows up in the comparison.
        if (mask & kSkinTangent)
            f.source.insert(f.source.end(), {1.5f, unit(random), unit(random), v % 2 ? 1.0f : -1.0f});

        std::vector<uint8_t> record(size_t(InfluenceBytes(bonesPerVertex)));
        std::vector<float> weights(static_cast<size_t>(bonesPerVertex));
        float total = 0;
        // Each raw weight lies between 0.1 and 2.1, so the total is above zero and the weights
        // divided by it add up to one. For a single bone a weight is drawn too but not stored.
        for (float& w : weights)
            total += (w = 0.1f + (unit(random) + 1.0f));
        for (int i = 0; i < bonesPerVertex; ++i)
        {
            // The remainder keeps the index inside the pose, 0 to 12 for 13 bones, and needs
            // boneCount above zero. One vertex may name the same bone twice.
            const int32_t index = int32_t(random() % unsigned(boneCount));
            const float weight = weights[size_t(i)] / total;
            if (bonesPerVertex == 1)
                std::memcpy(record.data(), &index, 4);
            else
            {
                // Weights fill the front of the record and indices the back, the order SetIndex()
                // relies on.
                std::memcpy(record.data() + 4 * i, &weight, 4);
                std::memcpy(record.data() + 4 * (bonesPerVertex + i), &index, 4);
            }
        }
        f.influences.insert(f.influences.end(), record.begin(), record.end());
    }
    return f;
}

// Vertex buffers come from the device and have to go back through it, not through delete.
struct SkinVBODeleter
{
    void operator()(VBO* vbo) const { GetGfxDevice().DeleteVBO(vbo); }
};
using SkinVBOPtr = std::unique_ptr<VBO, SkinVBODeleter>;

// Hands the skinning info back to the device that made it. A unique_ptr does not call its deleter
// on null, so the empty result of a refused creation needs no extra check.
struct SkinInfoDeleter
{
    void operator()(TransformFeedbackSkinningInfo* info) const { GetGfxDevice().DeleteGPUSkinningInfo(info); }
};
using SkinInfoPtr = std::unique_ptr<TransformFeedbackSkinningInfo, SkinInfoDeleter>;

// The destination: stream 0 holds the skinned channels, stream 1 a white colour per vertex;
// the first four vertices draw as a square.
SkinVBOPtr MakeSkinTarget(const SkinFixture& f)
{
    SkinVBOPtr vbo(GetGfxDevice().CreateVBO());
    VertexData data;
    // The split layout keeps colours out of stream 0. Transform feedback writes whole vertices of
    // SkinFloats(mask) floats there, and colours in between would break that stride.
    EXPECT_TRUE(data.Resize(uint32_t(f.vertexCount), f.mask | kVertexChannelMaskColor, VertexData::kStreamsLayoutSplit, VertexData::kChannelsLayoutFull));
    // Zeroed positions collapse the square to a point, so nothing white can appear unless skinning
    // really wrote the stream. This must come before the colours, as it clears both streams.
    std::memset(data.GetDataPtr(), 0, data.GetDataSize());
    StrideIterator<ColorRGBA32> color = data.GetChannelIteratorColor(kVertexChannelColor);
    for (int v = 0; v < f.vertexCount; ++v)
        std::memset(&color[v], 255, 4);
    vbo->SetVertexData(data);
    // Two triangles sharing the diagonal from corner 0 to corner 2; the vertices past the first
    // four are never indexed.
    const uint16_t square[6] = {0, 1, 2, 0, 2, 3};
    vbo->SetIndexData(square, 6);
    return vbo;
}

// Describes the mesh to the skinning info but uploads nothing; callers follow with
// UpdateSourceData() and UpdateBonePoses(). The target is passed on as a plain pointer, so the
// tests declare it before the info, which is then destroyed first.
SkinInfoPtr MakeSkinInfo(const SkinFixture& f, VBO& target)
{
    SkinInfoPtr info(static_cast<TransformFeedbackSkinningInfo*>(GetGfxDevice().CreateGPUSkinningInfo()));
    EXPECT_NE(info, nullptr);
    // EXPECT_NE records the failure but carries on, so the null is returned here before it is
    // used; most callers then stop on it with ASSERT_NE.
    if (!info)
        return info;
    // A new info starts at four bones per vertex; this has to be checked before the fixture's own
    // count replaces it.
    EXPECT_EQ(info->GetBonesPerVertex(), 4);
    info->SetVertexCount(f.vertexCount);
    info->SetChannelMask(f.mask);
    // The stride is in bytes: 24 for positions with normals.
    info->SetStride(SkinFloats(f.mask) * 4);
    info->SetBonesPerVertex(f.bonesPerVertex);
    info->SetDestVBO(&target);
    return info;
}

// Flattens the pose to 16 floats per bone in the matrices' own storage order, so 13 bones give 208
// floats.
std::vector<float> PoseFloats(const SkinFixture& f)
{
    std::vector<float> floats;
    for (const Matrix4x4f& m : f.bones)
        floats.insert(floats.end(), m.m_Data, m.m_Data + 16);
    return floats;
}

// What transform feedback wrote into stream 0 of the target.
std::vector<float> ReadSkinned(VBO& vbo, const SkinFixture& f)
{
    // The cast holds on an ES 3.0 device, so a test must check IsES3() before it calls this.
    GLES3VBO& gles = static_cast<GLES3VBO&>(vbo);
    // Stream 0 may be a ring of buffers; the current ring index picks the one to read.
    const DataBufferGLES30* buffer = gles.GetStreamBuffer(0, gles.GetRingIndex(0));
    std::vector<float> out(size_t(f.vertexCount) * size_t(SkinFloats(f.mask)));
    // Without a buffer the zeros are returned, which then fail the comparison with the expected
    // positions.
    if (!buffer)
        return out;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer->GetBuffer());
    // A read mapping without the unsynchronised flag waits for pending GL writes, so the feedback
    // pass needs no explicit finish before this.
    const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(out.size() * 4), GL_MAP_READ_BIT);
    EXPECT_NE(mapped, nullptr);
    if (mapped)
        std::memcpy(out.data(), mapped, out.size() * 4);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return out;
}

// The largest difference between two results.
float LargestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    // Results of different lengths count as hugely different, so a comparison of their common part
    // cannot pass by accident.
    float largest = a.size() == b.size() ? 0.0f : 1e30f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

// The vertex shader source the program was linked from.
std::string LinkedVertexShader(unsigned program)
{
    GLuint shaders[2] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    for (GLsizei i = 0; i < count; ++i)
    {
        GLint type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        // A program has a vertex and a fragment shader attached, in no order to rely on, so the
        // stage is asked for.
        if (type != GL_VERTEX_SHADER)
            continue;
        std::vector<char> text(16384);
        // GL reports the length without the closing zero, which is what the string constructor
        // below needs. Source longer than 16383 characters would be cut off.
        GLsizei length = 0;
        glGetShaderSource(shaders[i], GLsizei(text.size()), &length, text.data());
        return std::string(text.data(), size_t(length));
    }
    // With no vertex shader found the text is empty, so searches for a declaration in it fail in
    // the test.
    return "";
}

// The ways to hand bones to the shader. Both uniform buffer cases expect the same method kind and
// differ in whether buffers may be mapped.
enum SkinMethodCase
{
    kForceUniforms,
    kForceUniformBuffer,
    kForceUniformBufferUnmapped,
    kForceTexture,
};

// Saves the capability record, lets a test bend it through Force() and puts it back afterwards. On
// an ES 2.0 device SetUp() stops early and m_Program stays null, so tests have to leave before
// they draw.
class TransformFeedbackSkinningTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        m_Caps = gGraphicsCaps;
        if (!IsES3())
            return;
        m_Program = std::make_unique<MadeProgram>(ProgramText(kPassVertex, kPassFragment));
        ASSERT_NE(m_Program->program, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so forced capabilities do not leak into the
        // next test. The program is dropped before the base class tears down.
        gGraphicsCaps = m_Caps;
        m_Program.reset();
        DrawTest::TearDown();
    }

    // Call this before the info is made and given its pose. Kernels are picked from the record, so
    // a later change would not describe the method already in use.
    void Force(SkinMethodCase method)
    {
        // Each call starts from the saved record, so the limits of one case do not carry over into
        // the next. Plain uniforms need no more than that.
        gGraphicsCaps = m_Caps;
        if (method == kForceUniforms)
            return;
        // Too few vertex uniforms for bones as plain uniforms.
        gGraphicsCaps.maxVertexUniformComponents = 64;
        gGraphicsCaps.mapBuffersByRange = method != kForceUniformBufferUnmapped;
        // With few uniforms, blocks decide between the last two methods: allowed, bones go to a
        // uniform buffer; forbidden, to a texture.
        gGraphicsCaps.useUniformBlocksForSkinning = method != kForceTexture;
    }
    static int ExpectedKind(SkinMethodCase method)
    {
        return method == kForceUniforms ? kTFMethodUniforms : method == kForceTexture ? kTFMethodTexture : kTFMethodUniformBuffer;
    }

    // Draws the target's first four vertices from the feedback output, white on black.
    void DrawSkinned(VBO& vbo)
    {
        ResetStates(0, 0, 0);
        Bind(*m_Program);
        VertexChannelBinding binding;
        // Positions come from stream 0, which skinning wrote, and colours from stream 1, which it
        // did not touch.
        binding.Bind(kShaderChannelVertex, 1);
        binding.Bind(kShaderChannelColor, 2);
        vbo.DrawRange(binding, 0, 6, kPrimitiveTriangles, 0, 4);
        Device().SetShadersThreadable(nullptr, nullptr, nullptr);
    }
    // The pixel under the middle of the skinned square (from the expected result) is white,
    // and where the square lay before skinning it is black.
    void ExpectSquareDrawnAt(const std::vector<float>& expected, int floats)
    {
        float x = 0, y = 0;
        for (int v = 0; v < 4; ++v)
        {
            // The average of the four corners is the middle of the square; positions lead each
            // vertex, so x and y are its first two floats.
            x += expected[size_t(v * floats)] / 4;
            y += expected[size_t(v * floats + 1)] / 4;
        }
        // Maps clip space, -1 to 1, to pixels: a middle at 0 lands on half the width.
        const int px = int((x + 1) * 0.5f * float(kWidth)), py = int((y + 1) * 0.5f * float(kHeight));
        EXPECT_TRUE(PixelNear(px, py, 255, 255, 255, 255)) << PixelText(px, py);
        // A quarter of the width is -0.5 in clip space, the middle of the square in the source
        // data.
        EXPECT_TRUE(PixelNear(kWidth / 4, kHeight / 4, 0, 0, 0, 255)) << PixelText(kWidth / 4, kHeight / 4);
    }

    GraphicsCaps m_Caps;
    std::unique_ptr<MadeProgram> m_Program;
};
} // namespace

TEST_F(TransformFeedbackSkinningTest, OnlyTheES3DeviceSkinsOnTheGPU)
{
    if (!IsES3())
    {
        EXPECT_EQ(Device().CreateGPUSkinningInfo(), nullptr);
        return;
    }
    // The capability is read on each creation, so switching it takes effect at once. TearDown()
    // restores it.
    gGraphicsCaps.hasTransformFeedbackSkinning = false;
    EXPECT_EQ(Device().CreateGPUSkinningInfo(), nullptr);
    gGraphicsCaps.hasTransformFeedbackSkinning = true;
    GPUSkinningInfo* info = Device().CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetVertexCount(), 0);
    EXPECT_EQ(info->GetChannelMask(), 0u);
    EXPECT_EQ(info->GetStride(), 0);
    EXPECT_EQ(info->GetDestVBO(), nullptr);
    EXPECT_EQ(info->GetBonesPerVertex(), 4);
    // This info is a plain pointer with no SkinInfoPtr around it, so it is returned by hand.
    Device().DeleteGPUSkinningInfo(info);
}

TEST_F(TransformFeedbackSkinningTest, EveryMethodMatchesTheCpuKernelsForEveryLayout)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    const struct
    {
        SkinMethodCase method;
        const char* name;
    } methods[] = {{kForceUniforms, "uniforms"},
                   {kForceUniformBuffer, "uniform buffer"},
                   {kForceUniformBufferUnmapped, "uniform buffer, staged"},
                   {kForceTexture, "texture"}};
    const uint32_t masks[] = {kSkinPosition, kSkinPosition | kSkinNormal, kSkinPosition | kSkinNormal | kSkinTangent};
    unsigned seed = 1;
    // Four methods, three bone counts and three layouts make 36 cases, each with its own seed and
    // so its own mesh.
    for (const auto& method : methods)
        for (int bones : {1, 2, 4})
            for (uint32_t mask : masks)
            {
                SCOPED_TRACE(testing::Message() << method.name << ", " << bones << " bones, channels 0x" << std::hex << mask);
                Force(method.method);
                const SkinFixture f = MakeSkinFixture(mask, bones, 13, 40, seed++);
                SkinVBOPtr target = MakeSkinTarget(f);
                SkinInfoPtr info = MakeSkinInfo(f, *target);
                ASSERT_NE(info, nullptr);
                info->UpdateSourceData(f.source.data(), f.influences.data(), true);
                const std::vector<float> pose = PoseFloats(f);
                info->UpdateBonePoses(int(f.bones.size()), pose.data());
                // The method is settled once the pose is in, before anything is skinned.
                EXPECT_EQ(info->GetMethodKind(), ExpectedKind(method.method));
                // The pose of 13 bones is rounded up to the next multiple of 8.
                EXPECT_EQ(info->GetMaxBoneCount(), 16);
                // With true the queue runs at once and the return value is the number of jobs run,
                // here this one alone.
                EXPECT_EQ(info->Skin(true), 1);
                const std::vector<float> expected = f.Expected();
                // The margin allows for rounding differences between the GPU's and the CPU's float
                // arithmetic.
                EXPECT_LT(LargestDifference(ReadSkinned(*target, f), expected), 2e-5f);
                DrawSkinned(*target);
                ExpectSquareDrawnAt(expected, SkinFloats(mask));
                EXPECT_TRUE(Errors().empty()) << Errors().front();
            }
}

TEST_F(TransformFeedbackSkinningTest, ShadersDeclareTheRoundedBoneCountAndCaptureTheirChannels)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    const struct
    {
        uint32_t mask;
        int bones;
        SkinMethodCase method;
        int poseBones;
        // The bone count the shader should declare: 8 stays 8, 13 becomes 16 and 17 becomes 24.
        int declared;
        int captured;
    } cases[] = {
        {kSkinPosition, 1, kForceUniforms, 13, 16, 1},
        {kSkinPosition | kSkinNormal, 2, kForceUniformBuffer, 8, 8, 2},
        {kSkinPosition | kSkinNormal | kSkinTangent, 4, kForceTexture, 13, 16, 3},
        {kSkinPosition | kSkinNormal | kSkinTangent, 4, kForceTexture, 17, 24, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.poseBones << " bones, " << c.bones << " per vertex");
        Force(c.method);
        const SkinFixture f = MakeSkinFixture(c.mask, c.bones, c.poseBones, 8, 7);
        SkinVBOPtr target = MakeSkinTarget(f);
        SkinInfoPtr info = MakeSkinInfo(f, *target);
        ASSERT_NE(info, nullptr);
        info->UpdateSourceData(f.source.data(), f.influences.data(), true);
        const std::vector<float> pose = PoseFloats(f);
        info->UpdateBonePoses(c.poseBones, pose.data());
        ASSERT_NE(info->GetProgram(), 0u);
        const std::string text = LinkedVertexShader(info->GetProgram());
        // The search takes in the semicolon and line end, so the declaration must match to the
        // character; changing the shader text's spacing breaks it.
        EXPECT_NE(text.find("const int max_bone_count = " + std::to_string(c.declared) + ";\n"), std::string::npos) << text;
        if (c.method == kForceTexture)
        {
            // The bone texture has one row for each bone the shader declares, not for each bone in
            // the pose.
            EXPECT_EQ(info->GetBoneTextureRows(), c.declared);
        }
        if (c.bones == 1)
        {
            // With one bone the index is a scalar and there is no weight input, as the record
            // holds none.
            EXPECT_NE(text.find("in int in_boneIndices;\n"), std::string::npos);
            EXPECT_EQ(text.find("in_boneWeights"), std::string::npos);
        }
        GLint captured = 0;
        glGetProgramiv(info->GetProgram(), GL_TRANSFORM_FEEDBACK_VARYINGS, &captured);
        EXPECT_EQ(captured, c.captured);
        char name[32] = {};
        GLsizei length = 0, size = 0;
        GLenum type = 0;
        // Varying 0 is the first one captured, so positions must lead each output vertex as they
        // do in the source.
        glGetTransformFeedbackVarying(info->GetProgram(), 0, sizeof(name), &length, &size, &type, name);
        EXPECT_STREQ(name, "out_pos");
    }
    // A shader per key: the same layout and count again makes none.
    const size_t shaders = GetSkinningShaderCount();
    Force(kForceUniforms);
    // Positions, one bone and 13 pose bones under plain uniforms repeat the first entry of the
    // table, whose shader is still cached although its info is gone.
    const SkinFixture f = MakeSkinFixture(kSkinPosition, 1, 13, 8, 7);
    SkinVBOPtr target = MakeSkinTarget(f);
    SkinInfoPtr info = MakeSkinInfo(f, *target);
    info->UpdateSourceData(f.source.data(), f.influences.data(), true);
    const std::vector<float> pose = PoseFloats(f);
    info->UpdateBonePoses(13, pose.data());
    EXPECT_EQ(GetSkinningShaderCount(), shaders);
}

TEST_F(TransformFeedbackSkinningTest, QueuedJobsRunInOnePassWithTheOneRunNow)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    const uint32_t masks[4] = {kSkinPosition, kSkinPosition | kSkinNormal, kSkinPosition, kSkinPosition | kSkinNormal | kSkinTangent};
    std::vector<SkinFixture> fixtures;
    std::vector<SkinVBOPtr> targets;
    std::vector<SkinInfoPtr> infos;
    for (int i = 0; i < 4; ++i)
    {
        // Pose sizes are 5, 11, 17 and 23 bones, and job 2 uses two bones per vertex, so the jobs
        // in one pass need different shaders and data.
        fixtures.push_back(MakeSkinFixture(masks[i], i == 2 ? 2 : 4, 5 + 6 * i, 16, 100 + unsigned(i)));
        targets.push_back(MakeSkinTarget(fixtures.back()));
        infos.push_back(MakeSkinInfo(fixtures.back(), *targets.back()));
        ASSERT_NE(infos.back(), nullptr);
        infos.back()->UpdateSourceData(fixtures.back().source.data(), fixtures.back().influences.data(), true);
        const std::vector<float> pose = PoseFloats(fixtures.back());
        infos.back()->UpdateBonePoses(int(fixtures.back().bones.size()), pose.data());
    }
    // Uploads and shader creation above made GL calls too; counting starts from here so that just
    // the skinning is measured.
    ResetCalls();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(infos[size_t(i)]->Skin(false), i + 1);
    EXPECT_EQ(CountCalls("glBeginTransformFeedback"), 0) << "queued jobs wait";
    EXPECT_EQ(GetQueuedSkinningJobCount(), 3);
    // Skin(false) returns the number of jobs waiting; Skin(true) adds its own and runs them all, 3
    // + 1 = 4.
    EXPECT_EQ(infos[3]->Skin(true), 4);
    EXPECT_EQ(GetQueuedSkinningJobCount(), 0);
    EXPECT_EQ(CountCalls("glBeginTransformFeedback"), 4);
    EXPECT_EQ(CountCalls("glEnable"), 1) << "rasterisation is switched off once";
    EXPECT_EQ(CountCalls("glDisable"), 1);
    // The results are read only after the shared pass, which shows that no job wrote into
    // another's target.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(LargestDifference(ReadSkinned(*targets[i], fixtures[i]), fixtures[i].Expected()), 2e-5f) << i;
    EXPECT_EQ(RunTransformFeedbackSkinningQueue(), 0) << "the queue is empty after its run";

    // A mesh deleted while its job waits takes the job with it.
    EXPECT_EQ(infos[0]->Skin(false), 1);
    EXPECT_EQ(infos[1]->Skin(false), 2);
    infos[0].reset();
    EXPECT_EQ(GetQueuedSkinningJobCount(), 1);
    ResetCalls();
    EXPECT_EQ(RunTransformFeedbackSkinningQueue(), 1);
    EXPECT_EQ(CountCalls("glBeginTransformFeedback"), 1);
}

TEST_F(TransformFeedbackSkinningTest, BoneIndicesOutsideThePoseFollowBoneZeroLoggedOnce)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    // Checking an index takes both the influence records and the pose's bone count, and either may
    // arrive last, so both orders are tried.
    for (bool poseFirst : {true, false})
        for (SkinMethodCase method : {kForceUniforms, kForceUniformBuffer, kForceTexture})
        {
            SCOPED_TRACE(testing::Message() << (poseFirst ? "pose first" : "source first") << ", method " << int(method));
            Force(method);
            // The shader holds 16 bones for this pose of 13, so index 13 fits the shader's array
            // yet names no bone; the limit has to be the pose's count.
            SkinFixture f = MakeSkinFixture(kSkinPosition | kSkinNormal, 4, 13, 12, 31);
            f.SetIndex(5, 1, 13);          // one past the last bone
            f.SetIndex(6, 0, 1000000);     // far past the bones the shader holds
            f.SetIndex(7, 3, -2);
            SkinVBOPtr target = MakeSkinTarget(f);
            SkinInfoPtr info = MakeSkinInfo(f, *target);
            const std::vector<float> pose = PoseFloats(f);
            ClearErrors();
            if (poseFirst)
                info->UpdateBonePoses(13, pose.data());
            info->UpdateSourceData(f.source.data(), f.influences.data(), true);
            if (!poseFirst)
                info->UpdateBonePoses(13, pose.data());
            info->Skin(true);
            // Three bad indices give a single message, not one each.
            EXPECT_EQ(Errors().size(), 1u);
            SkinFixture clamped = f;
            // The expected result comes from a copy with the bad indices set to 0. The CPU kernel
            // cannot run on the mesh itself, as it would read outside the bones.
            clamped.SetIndex(5, 1, 0);
            clamped.SetIndex(6, 0, 0);
            clamped.SetIndex(7, 3, 0);
            EXPECT_LT(LargestDifference(ReadSkinned(*target, f), clamped.Expected()), 2e-5f);
        }
}

TEST_F(TransformFeedbackSkinningTest, SourceDataUploadsWhenDirtyOrGrownAndShadersSurviveTheirRelease)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    SkinFixture f = MakeSkinFixture(kSkinPosition, 2, 9, 10, 5);
    SkinVBOPtr target = MakeSkinTarget(f);
    SkinInfoPtr info = MakeSkinInfo(f, *target);
    const std::vector<float> pose = PoseFloats(f);
    info->UpdateSourceData(f.source.data(), f.influences.data(), false);
    // Ten vertices of 3 position floats plus 2 weights and 2 indices, 4 bytes each: 280 bytes. The
    // upload happened although the data was not marked dirty, as there was no buffer yet.
    EXPECT_EQ(info->GetSourceBufferSize(), size_t(10 * (3 + 4) * 4));
    info->UpdateBonePoses(9, pose.data());
    info->Skin(true);
    const std::vector<float> first = f.Expected();
    EXPECT_LT(LargestDifference(ReadSkinned(*target, f), first), 2e-5f);

    // Moved vertices reach the GPU only when marked dirty.
    SkinFixture moved = f;
    for (float& value : moved.source)
        value *= 0.5f;
    // The size is unchanged and the data not marked dirty, so this call leaves the old vertices in
    // the buffer and the next result equals the first.
    info->UpdateSourceData(moved.source.data(), moved.influences.data(), false);
    info->Skin(true);
    EXPECT_LT(LargestDifference(ReadSkinned(*target, f), first), 2e-5f);
    info->UpdateSourceData(moved.source.data(), moved.influences.data(), true);
    info->Skin(true);
    EXPECT_LT(LargestDifference(ReadSkinned(*target, f), moved.Expected()), 2e-5f);

    // After the cache is released the next skinning makes its shader again.
    ReleaseSkinningShaders();
    EXPECT_EQ(GetSkinningShaderCount(), 0u);
    // Handing the pose in again is enough to bring the shader back; the source buffer outlives the
    // release and is not filled again.
    info->UpdateBonePoses(9, pose.data());
    EXPECT_EQ(info->Skin(true), 1);
    EXPECT_EQ(GetSkinningShaderCount(), 1u);
    EXPECT_LT(LargestDifference(ReadSkinned(*target, f), moved.Expected()), 2e-5f);
    EXPECT_TRUE(Errors().empty());
}

// A replaced context takes the names of every skinning object with it: none is deleted (the
// names may belong to new objects by now), nothing skins until the mesh hands its source and
// pose in again, and then the result is right.
TEST_F(TransformFeedbackSkinningTest, AfterTheContextIsReplacedSkinningStartsAfresh)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    for (SkinMethodCase method : {kForceUniforms, kForceUniformBuffer, kForceTexture})
    {
        SCOPED_TRACE(ExpectedKind(method));
        Force(method);
        const SkinFixture f = MakeSkinFixture(kSkinPosition | kSkinNormal, 4, 13, 12, 21);
        SkinVBOPtr target = MakeSkinTarget(f);
        SkinInfoPtr info = MakeSkinInfo(f, *target);
        const std::vector<float> pose = PoseFloats(f);
        info->UpdateSourceData(f.source.data(), f.influences.data(), true);
        info->UpdateBonePoses(13, pose.data());
        // Leaves a job waiting on purpose, so that the reload meets a queue that is not empty.
        EXPECT_EQ(info->Skin(false), 1);

        // Counting starts just before the reload, so deletions from earlier cases do not spoil the
        // zeros below.
        ResetCalls();
        Device().ReloadResources();
        for (const char* call : {"glDeleteProgram", "glDeleteShader", "glDeleteBuffers", "glDeleteTransformFeedbacks", "glDeleteTextures"})
            EXPECT_EQ(CountCalls(call), 0) << call;
        EXPECT_EQ(GetQueuedSkinningJobCount(), 0);
        EXPECT_EQ(GetSkinningShaderCount(), 0u);
        EXPECT_EQ(info->GetSourceBuffer(), 0u);
        // -1 means no method is chosen; the next pose picks one again.
        EXPECT_EQ(info->GetMethodKind(), -1);
        EXPECT_EQ(info->Skin(true), 0) << "nothing to skin from yet";

        // Not marked dirty: the new buffer is filled all the same.
        info->UpdateSourceData(f.source.data(), f.influences.data(), false);
        info->UpdateBonePoses(13, pose.data());
        EXPECT_EQ(info->GetMethodKind(), ExpectedKind(method));
        EXPECT_EQ(info->Skin(true), 1);
        EXPECT_LT(LargestDifference(ReadSkinned(*target, f), f.Expected()), 2e-5f);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        ClearErrors();
    }
}

TEST_F(TransformFeedbackSkinningTest, RefusedInputsQueueNothing)
{
    if (!IsES3())
        GTEST_SKIP() << "GPU skinning is an ES 3.0 device's";
    // Positions with normals need a stride of 24, and this mesh is valid as it stands; each case
    // below spoils one thing.
    const SkinFixture f = MakeSkinFixture(kSkinPosition | kSkinNormal, 4, 4, 6, 9);
    SkinVBOPtr target = MakeSkinTarget(f);
    const std::vector<float> pose = PoseFloats(f);
    const struct
    {
        const char* name;
        int stride, bonesPerVertex, poseBones;
        bool wrongTarget;
    } cases[] = {
        {"a stride too short for the normals", 12, 4, 4, false},
        {"three bones per vertex", 24, 3, 4, false},
        {"no bones in the pose", 24, 4, 0, false},
        {"a target of other channels", 24, 4, 4, true},
    };
    // Its target has positions only in stream 0, so it cannot take the positions and normals this
    // mesh would write.
    const SkinFixture other = MakeSkinFixture(kSkinPosition, 4, 4, 6, 9);
    SkinVBOPtr otherTarget = MakeSkinTarget(other);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkinInfoPtr info = MakeSkinInfo(f, c.wrongTarget ? *otherTarget : *target);
        // Replaces the valid values MakeSkinInfo() has set, and must come before the updates that
        // read them.
        info->SetStride(c.stride);
        info->SetBonesPerVertex(c.bonesPerVertex);
        ClearErrors();
        info->UpdateSourceData(f.source.data(), f.influences.data(), true);
        info->UpdateBonePoses(c.poseBones, pose.data());
        // A queued job would make this 1.
        EXPECT_EQ(info->Skin(false), 0);
        // The two updates and the skinning together log one error, so a refusal is not reported
        // again by the later calls.
        EXPECT_EQ(Errors().size(), 1u);
    }
}
