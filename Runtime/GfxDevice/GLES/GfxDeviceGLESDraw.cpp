// Per-draw state application of both GLES devices: before every draw the deferred matrices,
// fixed-function values and per-draw properties become uniforms of the program that draws, a
// GLSL program or a generated one.
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cmath>
#include <cstring>
#include <map>

namespace
{
// Lexicographic comparison of the fields a cache keys by; per-unit fields only for the units
// in use.
enum KeyFields
{
    kKeyLights = 1 << 0,       // light types and count, flags
    kKeyUnitFlags = 1 << 1,    // matrix and projected bits
    kKeyAlpha = 1 << 2,
    kKeyCombiners = 1 << 3,
};

// Keys that agree in the chosen fields count as the same map entry, because neither orders before
// the other. Two keys that differ only in alphaTest thus find one shared vertex shader but two
// fragment shaders.
template <int Fields>
struct KeyLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const
    {
        // At most eight pairs are added below, so twelve slots leave room; further key fields must
        // stay within that.
        uint32_t left[12], right[12];
        int n = 0;
        auto add = [&](uint32_t x, uint32_t y) { left[n] = x; right[n] = y; ++n; };
        if (Fields & kKeyLights)
            add(a.lightTypes, b.lightTypes);
        if (Fields & kKeyUnitFlags)
            add(a.texUnitFlags, b.texUnitFlags);
        // The cube map units, the unit count and the fog mode are compared whatever Fields holds,
        // so a change in one of them separates entries in all three caches.
        add(a.cubeMapUnits, b.cubeMapUnits);
        add(a.texUnitCount, b.texUnitCount);
        if (Fields & kKeyLights)
            add(a.lightCount, b.lightCount);
        add(static_cast<uint8_t>(a.fogMode), static_cast<uint8_t>(b.fogMode));
        if (Fields & kKeyAlpha)
            add(a.alphaTest, b.alphaTest);
        if (Fields & kKeyLights)
            add(a.flags, b.flags);
        for (int i = 0; i < n; ++i)
            if (left[i] != right[i])
                return left[i] < right[i];
        // The counts are equal by now, since texUnitCount was compared above, so the count of one
        // key bounds both. With two units in use, whatever the third entry still holds has no
        // influence.
        const int units = a.texUnitCount < 8 ? a.texUnitCount : 8;
        for (int j = 0; j < units; ++j)
        {
            if (a.texGenModes[j] != b.texGenModes[j])
                return a.texGenModes[j] < b.texGenModes[j];
            if (Fields & kKeyCombiners)
            {
                if (a.colorCombiners[j] != b.colorCombiners[j])
                    return a.colorCombiners[j] < b.colorCombiners[j];
                if (a.alphaCombiners[j] != b.alphaCombiners[j])
                    return a.alphaCombiners[j] < b.alphaCombiners[j];
            }
        }
        return false;
    }
};

template <class Value, int Fields>
using KeyMap = std::map<FixedFunctionStateGLES, Value, KeyLess<Fields>,
                        LabelledAllocator<std::pair<const FixedFunctionStateGLES, Value>, kMemGfxDevice>>;

void SetIdentity(float* m)
{
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(m, kIdentity, sizeof(kIdentity));
}

// Elements are stored by column, so the loops touch indices 0-2, 4-6 and 8-10 and leave the
// translation in 12-14 and the bottom row as they are.
void ScaleUpper3x3(Matrix4x4f& m, float s)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.m_Data[r + 4 * c] *= s;
}

// The length of the first column is the scale along x. It stands for the whole matrix only if the
// scale is uniform: a rotation scaled by 2 gives 2.
float FirstColumnLength(const Matrix4x4f& m)
{
    return std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
}
}

// The three caches of generated programs: programs by the whole key, vertex shaders by what
// lighting and texture coordinates need, fragment shaders by what combining and alpha need.
struct GeneratedProgramCachesGLES
{
    // The map owns these programs, and PurgeGeneratedPrograms deletes them. Several programs may
    // be built from the same shader, so shaders are owned by their own maps and not by a program.
    KeyMap<FixedFunctionProgramGLES*, kKeyLights | kKeyUnitFlags | kKeyAlpha | kKeyCombiners> programs;
    KeyMap<unsigned, kKeyLights | kKeyUnitFlags> vertexShaders;
    KeyMap<unsigned, kKeyAlpha | kKeyCombiners> fragmentShaders;
};

namespace
{
typedef void (*GenerateShaderFunc)(std::string& text, const FixedFunctionStateGLES& key, int glslVersion);

// The cached shader of a stage for the key, generated and compiled on a miss.
template <class Map>
unsigned FindOrCompileShader(Map& cache, const FixedFunctionStateGLES& key, GLenum type, int logKind, GenerateShaderFunc generate, int version)
{
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    GLuint shader = 0;
    GLES_CHK(shader = glCreateShader(type));
    std::string text;
    generate(text, key, version);
    CompileShaderGLES(shader, logKind, text);
    // The entry answers later keys that match in the fields of this map, even if their other
    // fields differ. The generated text may therefore depend on nothing but those fields, or a
    // draw would get a shader made for another state.
    cache.emplace(key, shader);
    return shader;
}
}

GeneratedProgramCachesGLES* CreateGeneratedProgramCaches() { return ORBEL_NEW(GeneratedProgramCachesGLES, kMemGfxDevice)(); }
// Deleting the record frees the maps but neither the programs they point to nor the GL shaders, so
// PurgeGeneratedPrograms has to run before this.
void DestroyGeneratedProgramCaches(GeneratedProgramCachesGLES* caches) { ORBEL_DELETE(caches, kMemGfxDevice); }

// Empties all three caches, so the next fixed-function draw generates its program anew. Pointers
// handed out by GetFixedFunctionProgram dangle afterwards.
void GfxDeviceGLESBase::PurgeGeneratedPrograms()
{
    GeneratedProgramCachesGLES& caches = *m_GeneratedPrograms;
    for (auto& entry : caches.programs)
        ORBEL_DELETE(entry.second, kMemGfxDevice);
    // The programs go first: GL only marks a shader for deletion while it is still attached to a
    // program and frees it once it is detached.
    for (auto& entry : caches.vertexShaders)
        GLES_CHK(glDeleteShader(entry.second));
    for (auto& entry : caches.fragmentShaders)
        GLES_CHK(glDeleteShader(entry.second));
    caches.programs.clear();
    caches.vertexShaders.clear();
    caches.fragmentShaders.clear();
}

size_t GfxDeviceGLESBase::GetGeneratedProgramCount() const { return m_GeneratedPrograms->programs.size(); }
// A shader used by several programs counts once, so this number can be smaller than twice the
// program count.
size_t GfxDeviceGLESBase::GetGeneratedShaderCount() const
{
    return m_GeneratedPrograms->vertexShaders.size() + m_GeneratedPrograms->fragmentShaders.size();
}

// Turns the current state into a key and looks for a whole program first. On a miss each shader is
// looked up by its own part of the key: if just the alpha test changed, the vertex shader is
// reused, one fragment shader is compiled and a new program joins the two.
FixedFunctionProgramGLES* GfxDeviceGLESBase::GetFixedFunctionProgram()
{
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(m_State, m_FogMode, key);
    GeneratedProgramCachesGLES& caches = *m_GeneratedPrograms;
    auto found = caches.programs.find(key);
    if (found != caches.programs.end())
        return found->second;

    // A shader that fails to compile stays cached, so the failure is not repeated.
    const int version = m_IsES3 ? 300 : 200;
    const unsigned vertexShader = FindOrCompileShader(caches.vertexShaders, key, GL_VERTEX_SHADER, kGLSLLogVertex, GenerateFixedFunctionVertexShader, version);
    const unsigned fragmentShader = FindOrCompileShader(caches.fragmentShaders, key, GL_FRAGMENT_SHADER, kGLSLLogFragment, GenerateFixedFunctionFragmentShader, version);
    FixedFunctionProgramGLES* program = ORBEL_NEW(FixedFunctionProgramGLES, kMemGfxDevice)(vertexShader, fragmentShader);
    caches.programs.emplace(key, program);
    return program;
}

// Decides which path BeforeDrawCall takes. A usable GLSL program with a parameter block is
// remembered for it; otherwise the members are cleared and the draw uses a generated program. The
// vertex slot alone is read, for the program as well as its parameters.
void GfxDeviceGLESBase::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* params, const uint8_t* const* paramsBuffer)
{
    GpuProgram* program = programs ? programs[kShaderVertex] : nullptr;
    // The cast gives null for a null program as well as for one of another class, so both end in
    // the branch that clears the members.
    GlslGpuProgramGLES* glsl = dynamic_cast<GlslGpuProgramGLES*>(program);
    const GpuProgramParameters* block = params ? params[kShaderVertex] : nullptr;
    if (!glsl || glsl->implType != 6 || !block)
    {
        m_GlslProgram = nullptr;
        m_GlslParams = nullptr;
        m_GlslValues.clear();
        return;
    }
    m_GlslProgram = glsl;
    // Just the pointer is kept, so the block must stay alive until another program is set.
    m_GlslParams = block;
    const uint8_t* values = paramsBuffer ? paramsBuffer[kShaderVertex] : nullptr;
    // The values are copied, so the caller may reuse its buffer. It must hold at least
    // GetValuesSize() bytes. Without a buffer the empty vector makes BeforeDrawCall pass null to
    // Apply.
    if (values)
        m_GlslValues.assign(values, values + block->GetValuesSize());
    else
        m_GlslValues.clear();
}

int GfxDeviceGLESBase::CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters& params)
{
    GlslGpuProgramGLES* glsl = dynamic_cast<GlslGpuProgramGLES*>(program);
    // A program of another class yields 0 and leaves params untouched.
    return glsl ? glsl->CreateFogVariant(fogMode, params) : 0;
}

// The order matters: the render target and the held clear are settled first, then the built-in
// values are filled, because the program reads them in Apply. Uniform uploads follow Apply, since
// glUniform calls write to the current program.
void GfxDeviceGLESBase::BeforeDrawCall(bool)
{
    if (!m_IsES3)
        BindPendingRenderTarget();
    IssueHeldClearIfBackBufferBound();
    // Called for its side effect: it refreshes m_WorldView, which UploadBuiltinMatrices reads
    // directly.
    WorldView();

    float (*vectors)[4] = m_BuiltinValues.vectors;
    if (m_State.lightingEnabled)
    {
        std::memcpy(vectors[kShaderVecFFMatEmission], m_State.materialEmission, 16);
        std::memcpy(vectors[kShaderVecFFMatAmbient], m_State.materialAmbient, 16);
        std::memcpy(vectors[kShaderVecFFMatDiffuse], m_State.materialDiffuse, 16);
        std::memcpy(vectors[kShaderVecFFMatSpecular], m_State.materialSpecular, 16);
        // The value fills all four components, so a shader may read it from whichever it likes.
        // SetMaterial has already scaled it to 0..128.
        for (float& v : vectors[kShaderVecFFMatShininess])
            v = m_State.materialShininess;
    }
    // Without fog the two vectors keep their former values.
    if (m_FogMode > 0)
    {
        std::memcpy(vectors[kShaderVecFFFogColor], m_FogColor, 16);
        CalculateFogParams(m_FogMode, m_FogStart, m_FogEnd, m_FogDensity, vectors[kShaderVecFFFogParams]);
    }
    for (float& v : vectors[kShaderVecFFAlphaTestRef])
        v = m_State.alphaRef;

    // Both stay null if the generated program has no GL program, and the uploads further down are
    // then skipped.
    const GpuProgramParameters* params = nullptr;
    UniformCache* cache = nullptr;
    if (!m_GlslProgram)
    {
        std::memcpy(vectors[kShaderVecFFColor], m_State.color, 16);
        // textureCount is bounded elsewhere by kMaxSupportedTextureUnitsGLES, a different
        // constant, so the loop needs its own limit to stay within the environment colours.
        for (int j = 0; j < m_State.textureCount && j < kMaxFixedFunctionTextureUnitsGLES; ++j)
            std::memcpy(vectors[kShaderVecFFTextureEnvColor0 + j], m_State.textures[j].color, 16);
        FixedFunctionProgramGLES* program = GetFixedFunctionProgram();
        program->Apply(m_BuiltinValues, m_UniformBuffers);
        if (program->GetProgram())
        {
            params = &program->GetParams();
            cache = &program->GetUniformCache();
        }
    }
    else
    {
        // The fog mode that Apply returns picks the uniform cache, not m_FogMode, so the cached
        // values belong to the variant that really draws.
        const int fogMode = m_GlslProgram->Apply(*m_GlslParams, m_GlslValues.empty() ? nullptr : m_GlslValues.data());
        params = m_GlslParams;
        cache = &m_GlslProgram->GetUniformCache(fogMode);
    }
    m_ActiveBuiltinBindings = params ? &params->GetBuiltinBindings() : nullptr;
    if (params)
        UploadBuiltinMatrices(*params, *cache);
    if (m_GlslProgram && cache)
        UploadShaderProperties(*cache);
    // Property records last for one draw. They are dropped even if no program took them, so they
    // can't leak into the next draw.
    m_PropertyRecords.clear();
    m_PropertyValues.clear();
    // Comes last, because UploadBuiltinMatrices may have written matrices into these buffers for
    // this draw.
    if (m_UniformBuffers)
        m_UniformBuffers->Upload();
}

namespace
{
// The texture matrix of a fixed-function unit by its coordinate generation: its own matrix, the
// sphere map of the view-space direction, its matrix times the model-view one, or the model-view
// rotation without scale.
void TexGenMatrixGLES(const TextureUnitStateGLES& state, const Matrix4x4f& worldView, const Matrix4x4f& world, Matrix4x4f& m)
{
    switch (state.texGen)
    {
        // Both modes use the unit's own matrix. They differ in the vertex data they need:
        // SetTextureTransform asks for the position in mode 2 but not in mode 0.
        case 0:
        case 2:
            if (state.identityMatrix)
                SetIdentity(m.m_Data);
            else
                m = state.matrix;
            break;
        case 1:
        {
            // Sphere map: the view-space direction mapped to 0..1.
            const float length = FirstColumnLength(worldView);
            // Dividing by the length takes out the scale and the half brings -1..1 to -0.5..0.5.
            // With a scale of 2, k is 0.25: a direction of x = 1 becomes 2 in view space, then
            // 0.5, and the offset makes it 1.0. A zero length gives k = 0, which maps everything
            // to the centre.
            const float k = length > 0.0f ? 0.5f / length : 0.0f;
            Matrix4x4f sphere;
            SetIdentity(sphere.m_Data);
            sphere.m_Data[0] = k;
            sphere.m_Data[5] = k;
            sphere.m_Data[10] = 0.0f;
            sphere.m_Data[12] = 0.5f;
            sphere.m_Data[13] = 0.5f;
            Matrix4x4f rotation = worldView;
            // A direction must not move with the object, so the translation is removed.
            rotation.m_Data[12] = rotation.m_Data[13] = rotation.m_Data[14] = 0.0f;
            Matrix4x4f work;
            // The rightmost matrix acts first: rotate into view space, map to 0..1, then apply the
            // unit's own matrix.
            MultiplyMatrices4x4NEON(&state.matrix, &sphere, &work);
            MultiplyMatrices4x4NEON(&work, &rotation, &m);
            break;
        }
        case 3:
            MultiplyMatrices4x4NEON(&state.matrix, &worldView, &m);
            break;
        case 4:
        case 5:
        {
            // The scale is measured on the world matrix but taken out of the model-view one, which
            // relies on a view matrix without scale. A world scale of 4 gives an inverse of 0.25.
            // The unit's own matrix has no part in modes 4 and 5.
            const float length = FirstColumnLength(world);
            const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
            m = worldView;
            ScaleUpper3x3(m, inverse);
            m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
            break;
        }
        default:
            // The unit's matrix is unknown here: the identity keeps the draw sound.
            LogMessageFormatted(kLogModeError, 0, __LINE__, "Unknown TexGen mode %d", state.texGen);
            SetIdentity(m.m_Data);
            break;
    }
}
} // namespace

// Computes and sends just the matrices the program has a place for. The program must be current
// and m_WorldView up to date, which BeforeDrawCall sees to.
void GfxDeviceGLESBase::UploadBuiltinMatrices(const GpuProgramParameters& params, UniformCache& cache)
{
    const BuiltinShaderBindings& bindings = params.GetBuiltinBindings();
    const Matrix4x4f& worldView = m_WorldView;
    // Multiplying the upper 3 x 3 part by this value takes a uniform scale out: at a world scale
    // of 2 it is 0.5, and the columns get length 1 again. It is applied only if worldTransformType
    // is 1.
    const float inverseScale = m_BuiltinValues.objectVector[3];
    const bool uniformScale = m_State.worldTransformType == 1;

    // A matrix goes to its uniform, or on ES 3.0 into its uniform block's buffer.
    auto send = [&](const BuiltinMatrixBinding& binding, const float* m) {
        const bool matrix3 = binding.rows == 3;
        if (binding.block < 0)
        {
            if (matrix3)
            {
                // glUniformMatrix3fv wants nine packed floats, so the fourth element of each
                // column, 3, 7 and 11, is left out.
                const float m3[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
                GLES_CHK(glUniformMatrix3fv(binding.location, 1, GL_FALSE, m3));
            }
            else
                GLES_CHK(glUniformMatrix4fv(binding.location, 1, GL_FALSE, m));
            return;
        }
        const auto& blocks = params.GetUniformBlocks();
        // Without uniform buffers, or with a block index past the list, the matrix is not sent.
        if (!m_UniformBuffers || binding.block >= static_cast<int>(blocks.size()))
            return;
        const GpuProgramParameters::UniformBlock& block = blocks[binding.block];
        // For a matrix in a block, location is a byte offset. A 3 x 3 matrix at offset 64 writes
        // 12 bytes each at 64, 80 and 96; a 4 x 4 one writes its 64 bytes in one go.
        const int buffer = m_UniformBuffers->SetBinding(block.name, block.bindIndex, block.size);
        // A 3 x 3 matrix in a block is three columns of four floats.
        for (int c = 0; c < (matrix3 ? 3 : 1); ++c)
            m_UniformBuffers->SetData(buffer, binding.location + c * 16, m + c * 4, matrix3 ? 12 : 64);
    };
    // Location 0 is a valid place; a negative one means that the program doesn't use the matrix.
    auto used = [&](int index) -> const BuiltinMatrixBinding* {
        const BuiltinMatrixBinding& binding = bindings.matrices[index];
        return binding.location >= 0 ? &binding : nullptr;
    };

    Matrix4x4f m, work;
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatMVP))
    {
        MultiplyMatrices4x4NEON(&m_Projection, &worldView, &m);
        send(*b, m.m_Data);
    }
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatMV))
        send(*b, worldView.m_Data);
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatTransposeMV))
    {
        TransposeMatrix4x4NEON(&worldView, &m);
        send(*b, m.m_Data);
    }
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatInvTransposeMV))
    {
        // The scaling below works on a copy, since m_WorldView is a cached value that later draws
        // may reuse.
        work = worldView;
        if (uniformScale)
            ScaleUpper3x3(work, inverseScale);
        // The affine inverse relies on a bottom row of 0, 0, 0, 1, which the scaling leaves alone.
        InvertAffineMatrix4x4(work, m);
        TransposeMatrix4x4NEON(&m, &work);
        send(*b, work.m_Data);
    }
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatObject2World))
        send(*b, m_World.m_Data);
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatPrevObject2World))
        send(*b, m_PreviousWorld.m_Data);
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatWorld2Object))
    {
        // With a uniform scale this inverts rotation and translation only, and the scale travels
        // separately in the vector below. At scale 2 and translation 4, a world x of 10 becomes 6;
        // times the inverse scale 0.5 that is 3, the full inverse.
        work = m_World;
        if (uniformScale)
            ScaleUpper3x3(work, inverseScale);
        InvertAffineMatrix4x4(work, m);
        send(*b, m.m_Data);
    }
    if (const BuiltinMatrixBinding* b = used(kShaderObjMatNormalMatrix))
    {
        // No inversion is needed here: for a rotation without scale, the inverse transpose is the
        // rotation itself.
        work = worldView;
        if (uniformScale)
            ScaleUpper3x3(work, inverseScale);
        send(*b, work.m_Data);
    }
    const BuiltinVectorBinding& scale = bindings.vector;
    if (scale.location >= 0)
    {
        const float value[4] = {0.0f, 0.0f, 0.0f, inverseScale};
        if (scale.block < 0)
            SetUniformByComponents(cache, false, scale.location, value, scale.size);
    }

    // Runs over all fixed-function units, not just those in use: a program may read the matrix of
    // an unused unit, which then gets the identity and not a leftover.
    for (int unit = 0; unit < kMaxFixedFunctionTextureUnitsGLES; ++unit)
    {
        const BuiltinMatrixBinding* b = used(kShaderObjMatTexture0 + unit);
        if (!b)
            continue;
        const TextureUnitStateGLES& state = m_State.textures[unit];
        if (unit >= m_State.textureCount)
            SetIdentity(m.m_Data);
        else
            TexGenMatrixGLES(state, worldView, m_World, m);
        send(*b, m.m_Data);
    }
}

// Writes the property records collected for this draw into the GLSL program. Records whose values
// lie outside the list, and names the program doesn't have, are passed over.
void GfxDeviceGLESBase::UploadShaderProperties(UniformCache& cache)
{
    // The shader system hands prepared parameter blocks; looking a name up keeps them so.
    GpuProgramParameters& params = const_cast<GpuProgramParameters&>(*m_GlslParams);
    const size_t valueCount = m_PropertyValues.size();
    for (const ShaderPropertyRecord& record : m_PropertyRecords)
    {
        // An array size of 0 means a single value: a 4 x 4 record counts 16 floats, and 48 with an
        // array size of 3.
        const size_t words = static_cast<size_t>(record.rows) * record.columns * (record.arraySize > 0 ? record.arraySize : 1);
        if (record.offset < 0 || static_cast<size_t>(record.offset) + words > valueCount || words == 0)
            continue;
        const float* value = &m_PropertyValues[record.offset];
        if (record.textureDimension != 0)
        {
            if (const GpuProgramParameters::TextureParameter* texture = params.FindTextureParam(record.name, record.textureDimension))
            {
                TextureID id;
                // The float slot carries the bits of the texture ID, so they are copied as they
                // are; a numeric conversion would change them.
                std::memcpy(&id, value, sizeof(id));
                // Binding through SetTexture keeps the record of what each unit holds in step with
                // GL.
                SetTexture(kShaderFragment, texture->unit, texture->samplerIndex, id, record.textureDimension, 0.0f);
            }
            continue;
        }
        int block = -1;
        const GpuProgramParameters::ValueParameter* param = params.FindValueParam(record.name, block);
        if (!param || block >= 0)
            continue;
        // One matrix is sent even if the record is an array, and the size test makes sure that 16
        // floats are there to read.
        if (record.rows == 4 && param->rows == 4 && words >= 16)
            GLES_CHK(glUniformMatrix4fv(param->index, 1, GL_FALSE, value));
        else if (record.rows == 1 && param->rows == 1)
        {
            // Missing components become zero: a two-column record arrives as x, y, 0, 0. The limit
            // of four keeps an array record from running past the local vector.
            float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            std::memcpy(vector, value, std::min<size_t>(words, 4) * sizeof(float));
            SetUniformByComponents(cache, param->type != kShaderParamFloat, param->index, vector, param->columns);
        }
    }
}
