/*
 * Skins meshes on the GPU: vertices are drawn as points through a generated vertex shader, and
 * transform feedback captures the results in a destination vertex buffer. UpdateSourceData packs
 * vertices and bone influences into one buffer, UpdateBonePoses writes the matrices through a
 * TFMethod chosen by bone count, and Skin queues a job that RunTransformFeedbackSkinningQueue
 * draws. A job needs source data, a pose and a fitting destination first. The shader cache, job
 * queue, staging memory and set of live infos are global; programs are shared by key, and a
 * generation number tells an info that its cached record is gone.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/VBOGLES3.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/SkinningKernels.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

// The cached program of one shader key: the bones uniform location (the uniform-block index
// for the uniform-buffer method) and the attribute locations of "in_vertex", "in_normal",
// "in_tangent", "in_boneIndices" and "in_boneWeights".
struct TFShaderRecord
{
    // The order has to match kAttributeNames in BuildTFShader, which fills the locations by this
    // index.
    enum { kVertex, kNormal, kTangent, kBoneIndices, kBoneWeights, kAttributeCount };
    unsigned program = 0;
    unsigned vertexShader = 0;
    int bonesLocation = -1;
    int attributes[kAttributeCount] = {-1, -1, -1, -1, -1};
};

// How one info hands its bone matrices (12 floats each) to the shader.
class TFMethod
{
public:
    explicit TFMethod(int kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    // UpdateBonePoses calls this, fills the returned floats and then calls EndBoneWrite. The
    // pointer may lead into staging memory shared between methods, so it must not be kept.
    virtual float* BeginBoneWrite(int floatCount) = 0;
    virtual void EndBoneWrite() = 0;
    // BindBones and UnbindBones enclose one draw of the queue; the job's program must be current
    // by then, because plain uniforms go into the current program.
    virtual void BindBones(int location) = 0;
    virtual void UnbindBones() = 0;
    virtual bool CanHoldBones(int boneCount) const = 0;
    // Bone rows of the texture read now (the texture method only).
    virtual int GetTextureRows() const { return 0; }
    // Drops the GL names of a lost context without deleting them; the method goes next.
    virtual void ForgetGLObjects() {}
    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};

namespace
{
const uint32_t kSkinPositionBit = 1u << 0;
const uint32_t kSkinNormalBit = 1u << 1;
const uint32_t kSkinTangentBit = 1u << 5;

// Points to a cached shader and an info without owning either. The info's destructor removes its
// jobs, and clearing the shader cache empties the queue.
struct TFJob
{
    unsigned transformFeedback;
    TFShaderRecord* shader;
    TransformFeedbackSkinningInfo* info;
};

// Jobs run grouped by shader, then by transform-feedback object.
struct TFJobOrder
{
    // Jobs equal in both fields are one entry to the set, whatever their info; each info has its
    // own transform feedback object, so different infos stay apart. std::less is used because a
    // plain < on unrelated pointers has no guaranteed order.
    bool operator()(const TFJob& a, const TFJob& b) const
    {
        if (a.shader != b.shader)
            return std::less<const TFShaderRecord*>()(a.shader, b.shader);
        return a.transformFeedback < b.transformFeedback;
    }
};

typedef std::map<uint64_t, TFShaderRecord*, std::less<uint64_t>, LabelledAllocator<std::pair<const uint64_t, TFShaderRecord*>, kMemGfxDevice>>
    TFShaderCache;
typedef std::set<TFJob, TFJobOrder, LabelledAllocator<TFJob, kMemGfxDevice>> TFJobQueue;
typedef std::set<TransformFeedbackSkinningInfo*, std::less<TransformFeedbackSkinningInfo*>, LabelledAllocator<TransformFeedbackSkinningInfo*, kMemGfxDevice>>
    TFInfoSet;

// Device-wide, render thread only.
TFShaderCache gTFShaders;
unsigned gTFFragmentShader = 0;
// Remembers a failed compile, so that it is not tried and logged again for each shader until the
// cache is cleared.
bool gTFFragmentShaderFailed = false;
// Counts the releases of the cache: records an info took before one are gone.
int gTFShaderGeneration = 0;
TFJobQueue gTFJobs;
int gTFJobCount = 0;
// Every live info, for forgetting their GL objects with a lost context.
TFInfoSet gTFInfos;
// Shared by the uniform buffer and texture methods; its contents count only from BeginBoneWrite to
// EndBoneWrite of one pose.
dynamic_array<float> gTFStagingBones(kMemGfxDevice);

// Four components make one vec4, 10 of these are held back and a bone takes 3. With 1024
// components: 1024 / 4 = 256, less 10 is 246, over 3 is 82. Callers test for less than the limit,
// so 80 bones pass and 88 do not.
int UniformMethodLimit() { return (gGraphicsCaps.maxVertexUniformComponents / 4 - 10) / 3; }
bool UniformBufferMethodHolds(int bones)
{
    // A bone is 12 floats, 48 bytes, so a block of 16384 bytes holds 16384 / 48 = 341.
    return gGraphicsCaps.useUniformBlocksForSkinning && gGraphicsCaps.maxUniformBlockSize / 48 >= bones;
}

const void* TFSourceTrackingKey(unsigned buffer)
{
    // Turns a GL buffer name into a pointer-shaped key for the memory tracker, a label and not an
    // address: buffer 5 becomes 0xC0000005.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(0xC0000000u | buffer));
}

float* GrowTFStaging(int floatCount)
{
    if (gTFStagingBones.size() < uint32_t(floatCount))
        gTFStagingBones.resize_uninitialized(uint32_t(floatCount));
    return gTFStagingBones.data();
}

// The texture and its unit 0 binding changed behind the device's texture cache.
void ForgetTextureUnitZeroBinding()
{
    // Raw GL calls made unit 0 active and changed its texture. Setting the cached texture to -1
    // keeps an old binding from being taken as still in place.
    if (DeviceStateGLES* state = GetCurrentGLESState())
    {
        state->activeTextureUnit = 0;
        state->textures[0].texture = -1;
    }
}

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kTFMethodUniforms) {}
    float* BeginBoneWrite(int floatCount) override
    {
        if (m_Values.size() != uint32_t(floatCount))
            m_Values.resize_initialized(uint32_t(floatCount), 0.0f);
        return m_Values.data();
    }
    void EndBoneWrite() override {}
    // The count is in vec4s: 16 bones are 192 floats, so 48. The values are sent at the draw and
    // not at the pose, because GL stores them in the program, which several infos can share.
    void BindBones(int location) override { GLES_CHK(glUniform4fv(location, GLsizei(m_Values.size() / 4), m_Values.data())); }
    void UnbindBones() override {}
    bool CanHoldBones(int boneCount) const override { return boneCount < UniformMethodLimit(); }

private:
    dynamic_array<float> m_Values{kMemGfxDevice};
};

// Each pose takes a fresh pool buffer; it stays bound to this method until the next pose, so
// the pool keeps it from other users while the GPU may read it.
class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override
    {
        if (m_Buffer)
            GetBufferManager().ReleaseBuffer(m_Buffer);
    }
    float* BeginBoneWrite(int floatCount) override
    {
        m_Size = size_t(floatCount) * 4;
        if (m_Buffer)
            GetBufferManager().ReleaseBuffer(m_Buffer);
        m_Buffer = GetBufferManager().AcquireBuffer(m_Size, kBufferDynamicUniform);
        m_Buffer->EnsureStorage(m_Size);
        m_Mapped = gGraphicsCaps.mapBuffersByRange;
        if (m_Mapped)
        {
            // The invalidate bit tells GL the old contents are not needed, so it need not wait for
            // earlier draws. A null result falls back to staging memory, and m_Mapped tells
            // EndBoneWrite which way to finish.
            float* mapped = static_cast<float*>(m_Buffer->MapRange(0, m_Size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
            if (mapped)
                return mapped;
            m_Mapped = false;
        }
        return GrowTFStaging(floatCount);
    }
    void EndBoneWrite() override
    {
        if (m_Mapped)
            m_Buffer->Unmap();
        else
            m_Buffer->UploadSubData(0, m_Size, gTFStagingBones.data());
    }
    void BindBones(int) override
    {
        // Binding point 0 is the one BuildTFShader gives MtxBlock, so the location argument is not
        // needed.
        if (m_Buffer)
            GLES_CHK(glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetBuffer()));
    }
    void UnbindBones() override
    {
        if (m_Buffer)
            m_Buffer->RecordUse();
    }
    bool CanHoldBones(int boneCount) const override { return UniformBufferMethodHolds(boneCount); }
    // The held buffer is not the pool's to reuse: its name is gone with the context.
    void ForgetGLObjects() override
    {
        if (!m_Buffer)
            return;
        m_Buffer->ForgetName();
        ORBEL_DELETE(m_Buffer, kMemGfxDevice);
        // Null keeps the destructor from handing the deleted buffer to the pool.
        m_Buffer = nullptr;
    }

private:
    DataBufferGLES30* m_Buffer = nullptr;
    size_t m_Size = 0;
    bool m_Mapped = false;
};

// Three RGBA32F textures of 3 x bones texels in turn; a pose is written into the next one, and
// skinning reads the one written last.
class TextureTFMethod : public TFMethod
{
public:
    TextureTFMethod() : TFMethod(kTFMethodTexture) { GLES_CHK(glGenTextures(3, m_Textures)); }
    ~TextureTFMethod() override
    {
        if (m_Textures[0])
            GLES_CHK(glDeleteTextures(3, m_Textures));
    }
    float* BeginBoneWrite(int floatCount) override
    {
        // Runs 0, 1, 2, 0 and so on, so a new pose does not overwrite the texture that the last
        // draws may still be reading.
        m_Current = (m_Current + 1) % 3;
        m_Rows = floatCount / 12;
        return GrowTFStaging(floatCount);
    }
    void EndBoneWrite() override
    {
        GLES_CHK(glActiveTexture(GL_TEXTURE0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]));
        if (m_AllocatedRows[m_Current] < m_Rows)
        {
            // ES 3.0 cannot filter RGBA32F without an extension, and GL's default minifying filter
            // expects mipmaps; nearest filters and a single level keep the texture complete.
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, gTFStagingBones.data()));
            m_AllocatedRows[m_Current] = m_Rows;
        }
        else
            GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, gTFStagingBones.data()));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
        ForgetTextureUnitZeroBinding();
    }
    void BindBones(int) override
    {
        GLES_CHK(glActiveTexture(GL_TEXTURE0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]));
    }
    void UnbindBones() override
    {
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
        ForgetTextureUnitZeroBinding();
    }
    bool CanHoldBones(int boneCount) const override { return gGraphicsCaps.maxTextureSize >= boneCount; }
    int GetTextureRows() const override { return m_AllocatedRows[m_Current]; }
    void ForgetGLObjects() override { std::fill(std::begin(m_Textures), std::end(m_Textures), 0u); }

private:
    unsigned m_Textures[3] = {};
    int m_Current = 2;   // the first pose goes into texture 0
    int m_Rows = 0;
    int m_AllocatedRows[3] = {};
};

// The compile log of a shader or the link log of a program, at most 512 bytes.
std::string TFInfoLog(unsigned object, bool program)
{
    char log[512] = {};
    GLsizei length = 0;
    if (program)
        glGetProgramInfoLog(object, sizeof(log), &length, log);
    else
        glGetShaderInfoLog(object, sizeof(log), &length, log);
    return std::string(log, size_t(std::max<GLsizei>(length, 0)));
}

// Returns 0 on failure, with the shader object already deleted; the log has to be read before
// that. errorFormat needs exactly one %s for the log.
unsigned CompileTFShader(unsigned type, const std::string& text, const char* errorFormat)
{
    unsigned shader = 0;
    GLES_CHK(shader = glCreateShader(type));
    const char* source = text.c_str();
    GLES_CHK(glShaderSource(shader, 1, &source, nullptr));
    GLES_CHK(glCompileShader(shader));
    GLint compiled = 0;
    GLES_CHK(glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled));
    if (compiled)
        return shader;
    ConsolePrintf(errorFormat, TFInfoLog(shader, false).c_str());
    GLES_CHK(glDeleteShader(shader));
    return 0;
}

// ES needs a fragment shader for a program to link, even though rasterizer discard keeps it from
// running here. One shader serves all the programs.
unsigned SharedTFFragmentShader()
{
    if (gTFFragmentShader == 0 && !gTFFragmentShaderFailed)
    {
        gTFFragmentShader = CompileTFShader(GL_FRAGMENT_SHADER,
                                            "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n",
                                            "ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s");
        gTFFragmentShaderFailed = gTFFragmentShader == 0;
    }
    return gTFFragmentShader;
}

uint64_t TFShaderKey(uint32_t mask, int bonesPerVertex, int kind, int maxBoneCount)
{
    // Packs the fields side by side: mask from bit 0, bones per vertex from 16, kind from 19, bone
    // count from 25. Mask 0x23, 4 bones per vertex and 40 bones give 0x50040023 before the kind is
    // added. The mask has to stay within 16 bits to keep keys distinct.
    return uint64_t(mask) + (uint64_t(bonesPerVertex) << 16) + (uint64_t(kind) << 19) + (uint64_t(maxBoneCount) << 25);
}

// Returns null on failure, with the objects made for this key deleted. The caller stores the
// record in gTFShaders, and clearing that cache frees it.
TFShaderRecord* BuildTFShader(uint32_t mask, int bonesPerVertex, int kind, int maxBoneCount)
{
    const unsigned fragment = SharedTFFragmentShader();
    if (fragment == 0)
        return nullptr;
    const unsigned vertex = CompileTFShader(GL_VERTEX_SHADER, GetSkinningVertexShaderText(mask, bonesPerVertex, kind, maxBoneCount),
                                            "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s");
    if (vertex == 0)
        return nullptr;
    unsigned program = 0;
    GLES_CHK(program = glCreateProgram());
    GLES_CHK(glAttachShader(program, vertex));
    GLES_CHK(glAttachShader(program, fragment));
    const char* varyings[3];
    int varyingCount = 0;
    // This order is the layout of a captured vertex: position 12 bytes, normal 12, tangent 16.
    // Skin computes the same sizes for its stride check, so both must change together.
    if (mask & kSkinPositionBit)
        varyings[varyingCount++] = "out_pos";
    if (mask & kSkinNormalBit)
        varyings[varyingCount++] = "out_normal";
    if (mask & kSkinTangentBit)
        varyings[varyingCount++] = "out_tangent";
    // Must come before the link, as GL takes up the captured varyings only when a program is
    // linked.
    GLES_CHK(glTransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS));
    GLES_CHK(glLinkProgram(program));
    GLint linked = 0;
    GLES_CHK(glGetProgramiv(program, GL_LINK_STATUS, &linked));
    if (!linked)
    {
        ConsolePrintf("ERROR: Unable to link Transform Feedback shader! Error: \n%s", TFInfoLog(program, true).c_str());
        GLES_CHK(glDeleteProgram(program));
        GLES_CHK(glDeleteShader(vertex));
        return nullptr;
    }

    TFShaderRecord* record = ORBEL_NEW(TFShaderRecord, kMemGfxDevice)();
    record->program = program;
    record->vertexShader = vertex;
    if (kind == kTFMethodUniformBuffer)
    {
        GLES_CHK(record->bonesLocation = int(glGetUniformBlockIndex(program, "MtxBlock")));
        GLES_CHK(glUniformBlockBinding(program, unsigned(record->bonesLocation), 0));
    }
    else if (kind == kTFMethodTexture)
    {
        GLES_CHK(record->bonesLocation = glGetUniformLocation(program, "bones"));
        // glUniform1i writes to the current program, so the new one is made current first. The 0
        // is the texture unit that TextureTFMethod binds.
        UseProgramCurrent(program);
        GLES_CHK(glUniform1i(record->bonesLocation, 0));
    }
    else
        GLES_CHK(record->bonesLocation = glGetUniformLocation(program, "bones"));
    static const char* const kAttributeNames[TFShaderRecord::kAttributeCount] = {"in_vertex", "in_normal", "in_tangent", "in_boneIndices",
                                                                                "in_boneWeights"};
    for (int a = 0; a < TFShaderRecord::kAttributeCount; ++a)
        GLES_CHK(record->attributes[a] = glGetAttribLocation(program, kAttributeNames[a]));
    return record;
}
} // namespace

// Writes the shader for one key. The bone count becomes a constant in the text, so each rounded
// count needs a program of its own. A bones-per-vertex value other than 2 or 4 gets a single index
// and no weights.
std::string GetSkinningVertexShaderText(uint32_t channelMask, int bonesPerVertex, int methodKind, int maxBoneCount)
{
    const bool normal = (channelMask & kSkinNormalBit) != 0;
    const bool tangent = (channelMask & kSkinTangentBit) != 0;
    std::string text = "#version 300 es\n\nconst int max_bone_count = ";
    text += std::to_string(maxBoneCount);
    text += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normal)
        text += "in vec3 in_normal;\n";
    if (tangent)
        text += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        text += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        text += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        text += "in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    // Each GET_MATRIX is left open here; the shared text below adds the row 0, 0, 0, 1 and closes
    // it. In the texture, 0.166, 0.5 and 0.833 are the centres of the three texels, and bone 3 of
    // 8 samples at 3 / 8 + 1 / 16 = 0.4375, the centre of row 3.
    if (methodKind == kTFMethodUniformBuffer)
        text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) "
                "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (methodKind == kTFMethodTexture)
        // A vertex shader's samplers default to low precision, which cannot hold bone matrices
        // (translations clamp, values round to about 1/1000): the texture is read at high.
        text += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4("
                "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) "
                "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The first influence is applied untested; later ones count only with a weight above zero,
        // which saves fetching matrices for unused slots.
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        static const char* const kComponents[3] = {"y", "z", "w"};
        for (int i = 1; i < bonesPerVertex; ++i)
        {
            const std::string weight = "in_boneWeights[" + std::to_string(i) + "]";
            text += "\tif(" + weight + " > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices." + std::string(kComponents[i - 1]) + ") * " + weight + " ;\n ";
        }
    }
    else
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    // The bone's rows were loaded as the columns of the mat4, so the vector stands on the left:
    // each output component is its dot product with one row.
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w = 0 the translation drops out of normals and tangents; the tangent's own w is copied
    // through.
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n";
    text += "}\n";
    return text;
}

// ---- TransformFeedbackSkinningInfo

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo() { gTFInfos.insert(this); }

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    gTFInfos.erase(this);
    // A job still queued for this info goes with it, and leaves the count of queued jobs.
    for (auto it = gTFJobs.begin(); it != gTFJobs.end();)
    {
        if (it->info != this)
        {
            ++it;
            continue;
        }
        it = gTFJobs.erase(it);
        gTFJobCount = std::max(gTFJobCount - 1, 0);
    }
    if (m_SourceBuffer)
    {
        UnregisterTrackedAllocation(TFSourceTrackingKey(m_SourceBuffer));
        GLES_CHK(glDeleteBuffers(1, &m_SourceBuffer));
    }
    DeleteVertexArray();
    if (m_TransformFeedback)
        GLES_CHK(glDeleteTransformFeedbacks(1, &m_TransformFeedback));
    ORBEL_DELETE(m_Method, kMemGfxDevice);
}

// 0 stands for an unsupported number of bones per vertex; UpdateSourceData and
// PrepareShaderAndVertexArray do not go on with it.
int TransformFeedbackSkinningInfo::InfluenceWords() const
{
    switch (m_BonesPerVertex)
    {
        case 1: return 1;
        case 2: return int(sizeof(BoneInfluence2) / 4);
        case 4: return int(sizeof(BoneInfluence4) / 4);
        default: return 0;
    }
}

int TransformFeedbackSkinningInfo::GetMethodKind() const
{
    return m_Method ? m_Method->GetKind() : -1;
}

unsigned TransformFeedbackSkinningInfo::GetProgram() const
{
    // Compares generations before following m_Shader, because the record is freed when the cache
    // is cleared.
    return m_Shader && m_ShaderGeneration == gTFShaderGeneration ? m_Shader->program : 0;
}

int TransformFeedbackSkinningInfo::GetBoneTextureRows() const
{
    return m_Method ? m_Method->GetTextureRows() : 0;
}

void TransformFeedbackSkinningInfo::ReportBadBoneIndex(int index)
{
    if (m_ReportedBadIndex)
        return;
    m_ReportedBadIndex = true;
    ErrorStringMsg("Skinned mesh bone index %d is outside the bones of its pose; its vertices follow bone 0", index);
}

void TransformFeedbackSkinningInfo::ForgetGLObjects()
{
    if (m_SourceBuffer)
        UnregisterTrackedAllocation(TFSourceTrackingKey(m_SourceBuffer));
    m_SourceBuffer = 0;
    m_SourceSize = 0;
    m_LargestPackedIndex = -1;
    m_VertexArray = 0;
    m_VertexArrayKey = 0;
    m_TransformFeedback = 0;
    m_Shader = nullptr;
    // The method forgets its names first, so that its destructor does not pass names of the lost
    // context to GL.
    if (m_Method)
        m_Method->ForgetGLObjects();
    ORBEL_DELETE(m_Method, kMemGfxDevice);
    m_Method = nullptr;
    m_MaxBoneCount = 0;
}

// Packs vertices and influences into one buffer that the vertex array reads. Data is packed only
// when the buffer is new, has grown or is marked dirty, so callers must pass dirty after changing
// data in place.
void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool dirty)
{
    const int influenceWords = InfluenceWords();
    int positionBytes = 12;
    if (m_ChannelMask & kSkinNormalBit)
        positionBytes += 12;
    if (m_ChannelMask & kSkinTangentBit)
        positionBytes += 16;
    // The stride counts in whole words: position, normal and tangent need 40 bytes, so a stride of
    // 42 counts as 40 and passes, while 39 counts as 36 and is refused.
    if (influenceWords == 0 || m_Stride / 4 * 4 < positionBytes || m_VertexCount < 0 || !vertices || !influences)
    {
        ErrorStringMsg("GPU skinning source refused: %d bones per vertex, stride %d for channels 0x%x", m_BonesPerVertex, m_Stride,
                       unsigned(m_ChannelMask));
        return;
    }
    bool fresh = false;
    if (m_SourceBuffer == 0)
    {
        GLES_CHK(glGenBuffers(1, &m_SourceBuffer));
        fresh = true;
    }
    const size_t needed = size_t(m_VertexCount) * size_t(WordsPerVertex()) * 4;
    GLES_CHK(glBindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer));
    if (fresh || m_SourceSize < needed)
    {
        GLES_CHK(glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(needed), nullptr, GL_STATIC_DRAW));
        if (!fresh)
            UnregisterTrackedAllocation(TFSourceTrackingKey(m_SourceBuffer));
        RegisterTrackedAllocation(TFSourceTrackingKey(m_SourceBuffer), needed, this, "", __LINE__);
        m_SourceSize = needed;
        // New storage holds nothing yet, so the data is packed even when the caller did not mark
        // it dirty.
        fresh = true;
    }
    if (!fresh && !dirty)
    {
        GLES_CHK(glBindBuffer(GL_UNIFORM_BUFFER, 0));
        return;
    }

    // The vertex's own bytes, then its influence record; bad bone indices become 0.
    const size_t vertexBytes = size_t(m_Stride / 4) * 4;
    const int words = WordsPerVertex();
    uint32_t* packed = static_cast<uint32_t*>(ORBEL_MALLOC(kMemTempAlloc, std::max<size_t>(needed, 4)));
    const uint8_t* source = static_cast<const uint8_t*>(vertices);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    // With 4 bones the weights are words 0 to 3 and the indices 4 to 7; a single bone has only its
    // index, in word 0.
    const int indexWord = m_BonesPerVertex == 1 ? 0 : m_BonesPerVertex;   // indices follow the weights
    m_LargestPackedIndex = -1;
    for (int v = 0; v < m_VertexCount; ++v)
    {
        uint32_t* out = packed + size_t(v) * size_t(words);
        std::memcpy(out, source + size_t(v) * size_t(m_Stride), vertexBytes);
        uint32_t* record = out + vertexBytes / 4;
        std::memcpy(record, influence + size_t(v) * size_t(influenceWords) * 4, size_t(influenceWords) * 4);
        for (int b = 0; b < m_BonesPerVertex; ++b)
        {
            int32_t index;
            std::memcpy(&index, record + indexWord + b, 4);
            // Before the first pose the bone count is unknown and only negative indices are
            // caught; ClampPackedBoneIndices deals with the others when the pose arrives.
            if (index < 0 || (m_PoseBoneCount > 0 && index >= m_PoseBoneCount))
            {
                ReportBadBoneIndex(index);
                index = 0;
                std::memcpy(record + indexWord + b, &index, 4);
            }
            m_LargestPackedIndex = std::max(m_LargestPackedIndex, index);
        }
    }
    GLES_CHK(glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(needed), packed));
    GLES_CHK(glBindBuffer(GL_UNIFORM_BUFFER, 0));
    ORBEL_FREE(kMemTempAlloc, packed);
}

// Runs after each pose, since a smaller pose can leave packed indices out of range. With a largest
// index of 19, a pose of 20 bones returns at once, while one of 16 sets indices 16 to 19 to 0. The
// old values are overwritten, so a larger pose later does not bring them back until the source is
// packed again.
void TransformFeedbackSkinningInfo::ClampPackedBoneIndices()
{
    const size_t size = size_t(m_VertexCount) * size_t(WordsPerVertex()) * 4;
    // The size test covers a stride or vertex count changed since the last packing, when the
    // buffer may be shorter than the range to map.
    if (m_LargestPackedIndex < m_PoseBoneCount || size == 0 || size > m_SourceSize)
        return;
    GLES_CHK(glBindBuffer(GL_COPY_WRITE_BUFFER, m_SourceBuffer));
    uint32_t* data = nullptr;
    // Read and write without an invalidate bit, because the vertex data around the indices has to
    // survive.
    GLES_CHK(data = static_cast<uint32_t*>(glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(size), GL_MAP_READ_BIT | GL_MAP_WRITE_BIT)));
    if (data)
    {
        const int words = WordsPerVertex();
        const int first = m_Stride / 4 + (m_BonesPerVertex == 1 ? 0 : m_BonesPerVertex);
        m_LargestPackedIndex = -1;
        for (int v = 0; v < m_VertexCount; ++v)
            for (int b = 0; b < m_BonesPerVertex; ++b)
            {
                uint32_t& word = data[size_t(v) * size_t(words) + size_t(first + b)];
                int32_t index;
                std::memcpy(&index, &word, 4);
                if (index >= m_PoseBoneCount)
                {
                    ReportBadBoneIndex(index);
                    index = 0;
                    std::memcpy(&word, &index, 4);
                }
                m_LargestPackedIndex = std::max(m_LargestPackedIndex, index);
            }
        GLES_CHK(glUnmapBuffer(GL_COPY_WRITE_BUFFER));
    }
    GLES_CHK(glBindBuffer(GL_COPY_WRITE_BUFFER, 0));
}

void TransformFeedbackSkinningInfo::UpdateBonePoses(int boneCount, const float* matrices)
{
    if (boneCount < 1 || !matrices)
    {
        ErrorStringMsg("GPU skinning pose refused: %d bones", boneCount);
        return;
    }
    // Rounds up to a multiple of 8, 20 to 24, so poses of 17 to 24 bones can share a shader and
    // fewer programs are built.
    const int rounded = (boneCount + 7) / 8 * 8;
    if (rounded != m_MaxBoneCount)
    {
        if (m_Method && !m_Method->CanHoldBones(rounded))
        {
            ORBEL_DELETE(m_Method, kMemGfxDevice);
            m_Method = nullptr;
        }
        DeleteVertexArray();
    }
    m_MaxBoneCount = rounded;
    if (!m_Method)
    {
        // Tried in order: plain uniforms, then a uniform block, then a texture for whatever fits
        // neither.
        if (rounded < UniformMethodLimit())
            m_Method = ORBEL_NEW(UniformTFMethod, kMemGfxDevice)();
        else if (UniformBufferMethodHolds(rounded))
            m_Method = ORBEL_NEW(UniformBufferTFMethod, kMemGfxDevice)();
        else
            m_Method = ORBEL_NEW(TextureTFMethod, kMemGfxDevice)();
    }
    float* out = m_Method->BeginBoneWrite(rounded * 12);
    const int written = std::min(rounded, boneCount);
    for (int b = 0; b < written; ++b)
    {
        const float* m = matrices + size_t(b) * 16;
        float* row = out + size_t(b) * 12;
        // Takes the first three rows of a column-major 4x4 matrix, so one of the translation
        // values m[12], m[13], m[14] ends each row. The fourth row is left out and the shader
        // supplies it.
        const float rows[12] = {m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14]};
        std::memcpy(row, rows, sizeof(rows));
    }
    m_Method->EndBoneWrite();
    // Has to be set before the clamp, which compares the packed indices with it.
    m_PoseBoneCount = boneCount;
    ClampPackedBoneIndices();
    PrepareShaderAndVertexArray();
}

// Clears m_Shader as well, since both are prepared together; the record itself stays in the cache
// for other infos.
void TransformFeedbackSkinningInfo::DeleteVertexArray()
{
    if (m_VertexArray)
        GLES_CHK(glDeleteVertexArrays(1, &m_VertexArray));
    m_VertexArray = 0;
    m_Shader = nullptr;
}

// Called after each pose and from Skin, and returns quietly until both source and pose exist, so
// the two may arrive in either order.
void TransformFeedbackSkinningInfo::PrepareShaderAndVertexArray()
{
    if (!m_Method || InfluenceWords() == 0 || m_SourceBuffer == 0)
        return;
    const uint64_t shaderKey = TFShaderKey(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_MaxBoneCount);
    // The vertex array also depends on the source stride.
    const uint64_t arrayKey = shaderKey ^ (uint64_t(uint32_t(m_Stride)) << 40);
    // The source buffer needs no place in the key, because its name stays the same when its
    // storage grows.
    if (m_VertexArray && arrayKey == m_VertexArrayKey && m_ShaderGeneration == gTFShaderGeneration)
        return;
    DeleteVertexArray();
    TFShaderRecord*& cached = gTFShaders[shaderKey];
    if (!cached)
        cached = BuildTFShader(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_MaxBoneCount);
    if (!cached)
    {
        // Removes the null entry that operator[] made, because the loop that clears the cache
        // follows each pointer. A later call tries the build again.
        gTFShaders.erase(shaderKey);
        return;
    }
    m_Shader = cached;
    m_ShaderGeneration = gTFShaderGeneration;

    const GLsizei stride = GLsizei(WordsPerVertex()) * 4;
    const int* at = m_Shader->attributes;
    GLES_CHK(glGenVertexArrays(1, &m_VertexArray));
    GLES_CHK(glBindVertexArray(m_VertexArray));
    // glVertexAttribPointer records the buffer bound here in the vertex array, so it can be
    // unbound afterwards.
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer));
    auto floats = [stride](int location, int components, size_t offset) {
        if (location < 0)
            return;
        GLES_CHK(glEnableVertexAttribArray(GLuint(location)));
        GLES_CHK(glVertexAttribPointer(GLuint(location), components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset)));
    };
    size_t offset = 0;
    floats(at[TFShaderRecord::kVertex], 3, offset);
    offset += 12;
    if (m_ChannelMask & kSkinNormalBit)
    {
        floats(at[TFShaderRecord::kNormal], 3, offset);
        offset += 12;
    }
    if (m_ChannelMask & kSkinTangentBit)
        floats(at[TFShaderRecord::kTangent], 4, offset);
    // The influence record follows the vertex's own bytes: weights first, then the indices.
    size_t influence = size_t(m_Stride / 4) * 4;
    if (m_BonesPerVertex > 1)
    {
        floats(at[TFShaderRecord::kBoneWeights], m_BonesPerVertex, influence);
        influence += size_t(m_BonesPerVertex) * 4;
    }
    if (at[TFShaderRecord::kBoneIndices] >= 0)
    {
        const GLuint location = GLuint(at[TFShaderRecord::kBoneIndices]);
        GLES_CHK(glEnableVertexAttribArray(location));
        GLES_CHK(glVertexAttribIPointer(location, m_BonesPerVertex, GL_INT, stride, reinterpret_cast<const void*>(influence)));
    }
    GLES_CHK(glBindVertexArray(0));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    m_VertexArrayKey = arrayKey;
}

// Queues a job when shader, source and target are ready. With runNow it draws the whole queue,
// jobs of other infos included, and returns that count; otherwise it returns the count waiting.
int TransformFeedbackSkinningInfo::Skin(bool runNow)
{
    PrepareShaderAndVertexArray();
    const uint32_t outputBytes = 12 + ((m_ChannelMask & kSkinNormalBit) ? 12 : 0) + ((m_ChannelMask & kSkinTangentBit) ? 16 : 0);
    GLES3VBO* destination = static_cast<GLES3VBO*>(m_DestVBO);
    // Capture writes vertices tightly packed, so the stride has to match exactly: 24 bytes for
    // position and normal. The target may hold more vertices than needed.
    const bool fits = destination && destination->GetStreamStride(0) == outputBytes && int(destination->GetVertexCount()) >= m_VertexCount;
    // PrepareShaderAndVertexArray may have returned before touching m_Shader, which can then point
    // to a freed record.
    if (m_ShaderGeneration != gTFShaderGeneration)
        m_Shader = nullptr;
    if (m_Shader && m_SourceBuffer && !fits)
        ErrorStringMsg("GPU skinning target refused: stream 0 must hold %d vertices of %u bytes", m_VertexCount, outputBytes);
    if (m_Shader && m_SourceBuffer && fits)
    {
        if (!m_TransformFeedback)
            GLES_CHK(glGenTransformFeedbacks(1, &m_TransformFeedback));
        gTFJobs.insert({m_TransformFeedback, m_Shader, this});
        ++gTFJobCount;
    }
    if (runNow)
        return RunTransformFeedbackSkinningQueue();
    return gTFJobCount;
}

int RunTransformFeedbackSkinningQueue()
{
    const int jobs = gTFJobCount;
    if (gTFJobs.empty())
    {
        gTFJobCount = 0;
        return jobs;
    }
    // Only the captured vertices matter, so nothing is rasterized until the glDisable below.
    GLES_CHK(glEnable(GL_RASTERIZER_DISCARD));
    for (const TFJob& job : gTFJobs)
    {
        TransformFeedbackSkinningInfo& info = *job.info;
        DataBufferGLES30* target = static_cast<GLES3VBO*>(info.m_DestVBO)->GetTransformFeedbackTarget();
        if (!target)
            continue;
        if (gGraphicsCaps.isEmulator)
            GLES_CHK(glFlush());
        // The job's object is bound first because the indexed buffer binding belongs to the bound
        // transform feedback object.
        GLES_CHK(glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, job.transformFeedback));
        GLES_CHK(glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, target->GetBuffer()));
        UseProgramCurrent(job.shader->program);
        info.m_Method->BindBones(job.shader->bonesLocation);
        GLES_CHK(glBindVertexArray(info.m_VertexArray));
        // The mode here has to be the one of the draw. Points give one captured vertex per source
        // vertex, in the same order.
        GLES_CHK(glBeginTransformFeedback(GL_POINTS));
        GLES_CHK(glDrawArrays(GL_POINTS, 0, info.m_VertexCount));
        GLES_CHK(glEndTransformFeedback());
        GLES_CHK(glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0));
        info.m_Method->UnbindBones();
        GLES_CHK(glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0));
        target->RecordUse();
    }
    gTFJobs.clear();
    gTFJobCount = 0;
    GLES_CHK(glDisable(GL_RASTERIZER_DISCARD));
    // Binding point 0 may have held bones behind the back of the uniform buffer state, which is
    // told so that it does not take an earlier binding as still in place.
    GLES_CHK(glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0));
    if (DeviceStateGLES* state = GetCurrentGLESState())
        if (state->uniformBuffers)
            state->uniformBuffers->NoteUnbound(0);
    GLES_CHK(glBindVertexArray(0));
    GLES_CHK(glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0));
    GLES_CHK(glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0));
    return jobs;
}

int GetQueuedSkinningJobCount() { return gTFJobCount; }

namespace
{
// Empties the shader cache and the queue; the GL shaders and programs are deleted unless their
// context is gone.
void ClearSkinningShaderCache(bool deleteGLObjects)
{
    for (auto& entry : gTFShaders)
    {
        if (deleteGLObjects)
        {
            DeleteProgramCurrent(entry.second->program);
            GLES_CHK(glDeleteShader(entry.second->vertexShader));
        }
        ORBEL_DELETE(entry.second, kMemGfxDevice);
    }
    gTFShaders.clear();
    // Infos keep raw pointers to the records just freed; a changed number is how they notice.
    ++gTFShaderGeneration;
    if (gTFFragmentShader && deleteGLObjects)
        GLES_CHK(glDeleteShader(gTFFragmentShader));
    gTFFragmentShader = 0;
    gTFFragmentShaderFailed = false;
    // Queued jobs point to the deleted records, so they are dropped without running.
    gTFJobs.clear();
    gTFJobCount = 0;
    gTFStagingBones.ClearAndFreeStorage();
}
} // namespace

void ReleaseSkinningShaders() { ClearSkinningShaderCache(true); }

// For a lost context: no GL object is deleted, and each live info starts from empty at its next
// source and pose update.
void ForgetSkinningGLObjects()
{
    ClearSkinningShaderCache(false);
    for (TransformFeedbackSkinningInfo* info : gTFInfos)
        info->ForgetGLObjects();
}

size_t GetSkinningShaderCount() { return gTFShaders.size(); }
