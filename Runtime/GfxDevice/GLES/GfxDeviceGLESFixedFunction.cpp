// Transforms, fixed-function state and texture units of both GLES devices: plain state that
// the per-draw step turns into uniforms, and texture bindings sent only on change.
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/TextureIDMapGLES.h"
#include "GfxDevice/GLES/TextureUploadGLES.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/PropertySheetLookups.h"
#include "GfxDevice/TexEnv.h"
#include "GfxDevice/TextureCombiners.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// With opaque set the colour's own alpha is ignored and 1 is stored.
void CopyColor(float out[4], const ColorRGBAf& color, bool opaque)
{
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = opaque ? 1.0f : color.a;
}

// Guards each use of a caller's unit number as an index into m_State.textures.
bool IsValidUnit(int unit) { return unit >= 0 && unit < kMaxSupportedTextureUnitsGLES; }

// The record of a pass's texture stages.
class TextureCombinersGLES : public TextureCombinersHandle
{
public:
    using TextureCombinersHandle::TextureCombinersHandle;
};

// The constant colour of a stage: its vector property, or its components from constants and
// float properties.
void ResolveStageColor(const TextureCombinerStage& stage, const Vexil::PropertySheet* sheet, IPropertySheetLookups* lookups, float out[4])
{
    // The constants go in first, so whatever can't be looked up keeps its constant value.
    std::memcpy(out, stage.colorConstants, sizeof(stage.colorConstants));
    if (!lookups)
        return;
    int source = 0;
    // An index of -1 means that no property is named. A named vector rules out the components: if
    // it isn't found, the constants stand and the float properties are not tried.
    if (stage.colorVector.index != -1)
    {
        if (const float* vector = lookups->FindVector(sheet, stage.colorVector, source))
            std::memcpy(out, vector, 4 * sizeof(float));
        return;
    }
    // Each component is replaced on its own: constants 1, 1, 1, 1 with just the alpha property
    // found as 0.5 give 1, 1, 1, 0.5.
    for (int c = 0; c < 4; ++c)
        if (stage.colorComponents[c].index != -1)
            if (const float* value = lookups->FindValue(sheet, stage.colorComponents[c], source))
                out[c] = *value;
}
}

// --- transforms

const Matrix4x4f& GfxDeviceGLESBase::WorldView() const
{
    // Bit 1 marks a changed world matrix and the value 3 a changed view, so either one triggers
    // the product. Bit 4, the projection, has no part in it and stays set.
    if (m_TransformDirty & 3)
    {
        MultiplyMatrices4x4NEON(&m_View, &m_World, &m_WorldView);
        m_TransformDirty &= ~3;
    }
    return m_WorldView;
}

void GfxDeviceGLESBase::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    // The previous matrix starts out equal to the current one, which means no motion. A different
    // previous matrix has to be set after this call, or it is overwritten here.
    m_PreviousWorld = matrix;
    m_TransformDirty |= 1;
}

// The order of calls matters: the view-projection product takes the projection in force at this
// moment, and the world matrix is reset to identity. So set the projection first, then the view,
// then the world matrix.
void GfxDeviceGLESBase::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_TransformDirty |= 3;
    MultiplyMatrices4x4NEON(&m_Projection, &m_View, &m_ViewProjection);
    m_World.SetIdentity();
    m_PreviousWorld.SetIdentity();
    std::memcpy(m_BuiltinValues.matrices[kShaderMatView], matrix.m_Data, sizeof(matrix.m_Data));
    std::memcpy(m_BuiltinValues.matrices[kShaderMatViewProj], m_ViewProjection.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceGLESBase::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    // This bit doesn't make WorldView recompute. The full model-view-projection product is formed
    // for each draw that needs it, from m_Projection itself.
    m_TransformDirty |= 4;
    std::memcpy(m_BuiltinValues.matrices[kShaderMatProj], matrix.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceGLESBase::GetWorldViewMatrix(Matrix4x4f& outMatrix) const { outMatrix = WorldView(); }
void GfxDeviceGLESBase::GetWorldMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_World; }
void GfxDeviceGLESBase::GetViewMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_View; }
void GfxDeviceGLESBase::GetProjectionMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_Projection; }
// The device projection is the matrix as it was set, with no conversion of the depth range or
// direction.
void GfxDeviceGLESBase::GetDeviceProjectionMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_Projection; }

// --- fixed-function lighting, material, colour, fog

void GfxDeviceGLESBase::SetFixedFunctionLighting(bool enable, bool separateSpecular, int colorMaterial)
{
    // These values only change the state; the next draw reads them when it builds its program key
    // and uniforms.
    m_State.lightingEnabled = enable;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = static_cast<uint8_t>(colorMaterial);
}

void GfxDeviceGLESBase::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess)
{
    // Only the diffuse colour keeps its alpha; the other three are stored as opaque.
    CopyColor(m_State.materialAmbient, ambient, true);
    CopyColor(m_State.materialDiffuse, diffuse, false);
    CopyColor(m_State.materialSpecular, specular, true);
    CopyColor(m_State.materialEmission, emissive, true);
    // The input of 0..1 becomes the exponent range 0..128: 0.5 gives 64, and 2.0 is clamped and
    // gives 128.
    m_State.materialShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLESBase::SetColor(const ColorRGBAf& color)
{
    CopyColor(m_State.color, color, false);
    ImmediateColor(color.r, color.g, color.b, color.a);
}

// startLight is the number of lights that stay on: 1 keeps light 0 and resets the ones from light
// 1 up. A negative number turns all of them off.
void GfxDeviceGLESBase::DisableLights(int startLight)
{
    const int count = std::clamp(startLight, 0, gGraphicsCaps.maxLights);
    // The cap may exceed what the generated shaders handle, so the stored count gets a second
    // limit.
    m_State.lightCount = std::min(count, int(kMaxFixedFunctionLightsGLES));
    if (count > 3)
        return;
    float (*vectors)[4] = m_BuiltinValues.vectors;
    for (int light = count; light < kMaxFixedFunctionLightsGLES; ++light)
    {
        // An unused light gets a valid direction, with w = 0, and a black colour, so a shader that
        // sums over all lights adds nothing for it.
        const float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
        std::memcpy(vectors[kShaderVecLightPosition0 + light], position, sizeof(position));
        std::memset(vectors[kShaderVecLightColor0 + light], 0, 4 * sizeof(float));
    }
}

void GfxDeviceGLESBase::SetLight(int light, const GfxLight& data)
{
    if (light < 0 || light >= kMaxFixedFunctionLightsGLES)
        return;
    // The type is kept in the fixed-function state, apart from the light's values, which go to the
    // built-in vectors. How many lights are in use is set by DisableLights.
    m_State.lightTypes[light] = data.type;
    SetupLightBuiltins(light, data);
}

void GfxDeviceGLESBase::SetAmbient(const ColorRGBAf& ambient)
{
    CopyColor(m_State.ambient, ambient, false);
    std::memcpy(m_BuiltinValues.vectors[kShaderVecLightModelAmbient], m_State.ambient, sizeof(m_State.ambient));
}

// --- texture units

unsigned GfxDeviceGLESBase::GetGLTextureName(TextureID texture) const { return m_TextureIDs->Get(texture); }

// glGenTextures merely reserves a name. The texture gets its kind, such as 2D or cube, from the
// target of its first bind.
unsigned GfxDeviceGLESBase::GetOrCreateGLTextureName(TextureID texture)
{
    unsigned name = m_TextureIDs->Get(texture);
    if (name == 0)
    {
        GLES_CHK(glGenTextures(1, &name));
        m_TextureIDs->Set(texture, name);
    }
    return name;
}

void GfxDeviceGLESBase::SetGLTextureName(TextureID texture, unsigned name)
{
    // An unchanged name leaves the unit records valid, so nothing has to be bound again.
    const unsigned old = m_TextureIDs->Get(texture);
    if (old == name)
        return;
    // A unit that held the old name must bind the new one.
    for (TextureUnitStateGLES& unit : m_State.textures)
        if (unit.texture == static_cast<int>(old))
            unit.Invalidate();
    // The old name is just unlinked and not deleted in GL, so whoever owns it has to do that.
    if (name == 0)
        m_TextureIDs->Remove(texture);
    else
        m_TextureIDs->Set(texture, name);
}

void GfxDeviceGLESBase::DeleteTexture(TextureID texture)
{
    unsigned name = m_TextureIDs->Get(texture);
    // A texture that never got a GL name has nothing to delete, so a second delete ends here too.
    if (name == 0)
        return;
    GLES_CHK(glDeleteTextures(1, &name));
    // GL may hand the name out again: no unit may think it still holds it.
    for (TextureUnitStateGLES& unit : m_State.textures)
        if (unit.texture == static_cast<int>(name))
            unit.Invalidate();
    m_TextureIDs->Remove(texture);
    UnregisterTrackedAllocation(TrackedTextureKey(texture));
}

void* GfxDeviceGLESBase::GetNativeTexturePointer(TextureID texture)
{
    // The pointer carries the GL name as a number and must not be dereferenced. A texture without
    // a name gives null.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(m_TextureIDs->Get(texture)));
}

// Mirrors the two needs of a unit in one bit each, so the queries over all units need no loop.
// Unit 2 owns the value 4. The caller must have checked the unit number.
void GfxDeviceGLESBase::UpdateTexGenMasks(int unit)
{
    const TextureUnitStateGLES& state = m_State.textures[unit];
    const uint32_t bit = 1u << unit;
    m_State.texGenPositionMask = state.needsPosition ? (m_State.texGenPositionMask | bit) : (m_State.texGenPositionMask & ~bit);
    m_State.texGenNormalMask = state.needsNormal ? (m_State.texGenNormalMask | bit) : (m_State.texGenNormalMask & ~bit);
}

void GfxDeviceGLESBase::SetTexture(int, int unit, int, TextureID texture, int dimension, float bias)
{
    if (!IsValidUnit(unit))
        return;
    const unsigned name = m_TextureIDs->Get(texture);
    GLenum target = 0;
    if (dimension == kTexDimCUBE)
        target = GL_TEXTURE_CUBE_MAP;
    else if (dimension == kTexDim2D)
        target = GL_TEXTURE_2D;
    else if (m_IsES3 && dimension == kTexDim3D)
        target = GL_TEXTURE_3D;
    // ES 3.0 leaves the unit alone for a texture it cannot bind.
    if (m_IsES3 && (target == 0 || name == 0))
        return;
    TextureUnitStateGLES& state = m_State.textures[unit];
    // Infinity means that the bias should stay as it is. It is stored before the test for a
    // repeated texture, so a new bias counts even if the texture doesn't change.
    if (m_IsES3 && bias != std::numeric_limits<float>::infinity())
        state.bias = bias;
    if (!m_IsES3 && unit != m_State.activeTextureUnit)
    {
        GLES_CHK(glActiveTexture(GL_TEXTURE0 + unit));
        m_State.activeTextureUnit = unit;
    }
    // The record of a unit is relied on only below textureCount; a unit past it is bound again
    // even if the names match.
    if (unit < m_State.textureCount && state.texture == static_cast<int>(name))
        return;
    if (m_IsES3 && unit != m_State.activeTextureUnit)
    {
        GLES_CHK(glActiveTexture(GL_TEXTURE0 + unit));
        m_State.activeTextureUnit = unit;
    }
    if (target)
        GLES_CHK(glBindTexture(target, name));
    // The count can only grow here: binding unit 3 raises a count of 1 to 4.
    // SetTextureCombinersThreadable sets it outright and can lower it.
    m_State.textureCount = std::max(m_State.textureCount, unit + 1);
    state.texture = static_cast<int>(name);
    state.dimension = dimension;
    // A unit without a coordinate mode gets mode 0, since TexGenMatrixGLES has no case for -1.
    if (state.texGen == -1)
        state.texGen = 0;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLESBase::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap, int)
{
    // The name must exist before the bind, because SetTexture on ES 3.0 returns early for a
    // texture without one.
    GetOrCreateGLTextureName(texture);
    // glTexParameteri acts on the bound texture, so it is bound to unit 0 first, in place of what
    // the unit held.
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    GLenum target = GL_TEXTURE_2D;
    if (dimension == kTexDimCUBE)
        target = GL_TEXTURE_CUBE_MAP;
    else if (m_IsES3 && dimension == kTexDim3D)
        target = GL_TEXTURE_3D;
    const GraphicsCaps& caps = gGraphicsCaps;
    // The anisotropy parameter belongs to an extension, and GL rejects values below 1.
    if (caps.hasAnisoFilter)
        GLES_CHK(glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(anisoLevel, 1, caps.maxAnisoLevel)));
    const GLint wrapMode = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode));
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode));
    // The clamped value also serves as the index into kMipFilters.
    filter = std::clamp(filter, 0, 2);
    // Mode 2 blends between mip levels; without them it falls back to plain linear filtering.
    if (filter == 2 && !hasMipMap)
        filter = 1;
    const GLint magnify = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static const GLint kMipFilters[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify));
    // A minifying filter that uses mip levels would make a texture without them incomplete, so
    // such a texture gets the magnifying filter. Filter 1 with mip levels gives GL_LINEAR
    // magnifying and GL_LINEAR_MIPMAP_NEAREST minifying.
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MIN_FILTER, hasMipMap ? kMipFilters[filter] : magnify));
    if (!m_IsES3)
        SetTexture(kShaderFragment, 0, 0, 0, kTexDim2D, 0.0f);
}

void GfxDeviceGLESBase::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const Matrix4x4f& matrix)
{
    if (!IsValidUnit(unit))
        return;
    TextureUnitStateGLES& state = m_State.textures[unit];
    state.texGen = texGen;
    // Modes 2 and 3 compute coordinates from the position, modes 1, 4 and 5 from the normal. The
    // flags reach the masks through UpdateTexGenMasks below.
    state.needsPosition = texGen == 2 || texGen == 3;
    state.needsNormal = texGen == 1 || texGen == 4 || texGen == 5;
    if (identity)
        state.matrix.SetIdentity();
    else
        state.matrix = matrix;
    state.identityMatrix = identity;
    const float* m = state.matrix.m_Data;
    // The bottom row, elements 3, 7, 11 and 15, decides whether w can differ from 1. A row of 0,
    // 0, 0, 1 leaves w alone and needs no division; an m[11] of 1 makes w depend on the third
    // coordinate.
    state.projected = dimension == kTexDim2D && !identity && (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    UpdateTexGenMasks(unit);
}

bool GfxDeviceGLESBase::IsPositionRequiredForTexGen(int unit) const
{
    // The range test comes first, since it protects the array access. A GLSL program does its own
    // coordinate work, so the fixed-function needs don't count while one is set.
    return IsValidUnit(unit) && unit < m_State.textureCount && !m_GlslProgram && m_State.textures[unit].needsPosition;
}

bool GfxDeviceGLESBase::IsNormalRequiredForTexGen(int unit) const
{
    return IsValidUnit(unit) && unit < m_State.textureCount && !m_GlslProgram && m_State.textures[unit].needsNormal;
}

bool GfxDeviceGLESBase::ProgramReadsPreviousWorldMatrix() const
{
    // A negative location means that the program has no such matrix, so a caller need not supply
    // one.
    return m_GlslProgram && m_GlslParams && m_GlslParams->GetBuiltinBindings().matrices[kShaderObjMatPrevObject2World].location >= 0;
}

bool GfxDeviceGLESBase::AnyPositionRequiredForTexGen() const { return m_State.texGenPositionMask != 0 && !m_GlslProgram; }
bool GfxDeviceGLESBase::AnyNormalRequiredForTexGen() const { return m_State.texGenNormalMask != 0 && !m_GlslProgram; }

// --- texture combiners

TextureCombinersHandle* GfxDeviceGLESBase::CreateTextureCombiners(int count, const TextureCombinerStage* stages)
{
    // Each stage needs a texture-coordinate attribute after position, colour and normal.
    if (count < 0 || count + 3 >= gGraphicsCaps.maxVertexAttribs || (count > 0 && !stages))
        return nullptr;
    // With 16 vertex attributes up to 12 stages get here, as 12 + 3 is below 16 while 13 + 3 is
    // not.
    return ORBEL_NEW(TextureCombinersGLES, kMemGfxDevice)(count, stages);
}

void GfxDeviceGLESBase::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    ORBEL_DELETE(combiners, kMemGfxDevice);
    combiners = nullptr;
}

// Resolves the stages against a property sheet into plain bindings and colours, then passes them
// to SetTextureCombinersThreadable, which needs no property lookup.
void GfxDeviceGLESBase::SetTextureCombiners(TextureCombinersHandle* combiners, const Vexil::PropertySheet* properties)
{
    if (!combiners)
        return;
    const int count = combiners->stageCount;
    // These arrays live for this call only. The threadable step copies what it keeps from them.
    std::vector<TexEnvBinding> bindings(count);
    std::vector<float> colors(count * 4);
    IPropertySheetLookups* lookups = GetPropertySheetLookups();
    for (int j = 0; j < count; ++j)
    {
        const TextureCombinerStage& stage = combiners->stages[j];
        TexEnvBinding& binding = bindings[j];
        std::memset(&binding, 0, sizeof(binding));
        // Each stage starts from a zeroed binding with an identity matrix, which stands if no
        // texture environment is found for it.
        binding.flags = static_cast<uint16_t>((stage.textureDimension & TexEnvBinding::kDimensionMask) | TexEnvBinding::kIdentityMatrixFlag);
        binding.matrix[0] = binding.matrix[5] = binding.matrix[10] = binding.matrix[15] = 1.0f;
        int source = 0;
        if (lookups)
            if (TexEnv* texEnv = lookups->FindTexEnv(properties, stage.texture, stage.textureDimension, source))
                lookups->PrepareTexEnvBinding(*texEnv, j, properties, binding);
        ResolveStageColor(stage, properties, lookups, &colors[j * 4]);
    }
    // The flat list is read as rows of four floats, so the colour of stage 2 starts at element 8.
    SetTextureCombinersThreadable(combiners, bindings.data(), reinterpret_cast<const float (*)[4]>(colors.data()));
}

void GfxDeviceGLESBase::SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const TexEnvBinding* bindings, const float (*colors)[4])
{
    if (!combiners)
        return;
    // More stages than the hardware or the unit array can take are dropped from the end.
    const int count = std::min(combiners->stageCount, std::min(gGraphicsCaps.maxTexImageUnits, int(kMaxSupportedTextureUnitsGLES)));
    // Set before the loop, so that SetTexture can skip textures these units already hold, and
    // units left from a longer pass no longer count.
    m_State.textureCount = count;
    for (int j = 0; j < count; ++j)
    {
        const TexEnvBinding& binding = bindings[j];
        const int dimension = binding.flags & TexEnvBinding::kDimensionMask;
        // The bits hold a signed mode: values from 8 up have 16 subtracted below, so 15 becomes -1
        // while 3 stays 3.
        const int texGenBits = (binding.flags & TexEnvBinding::kTexGenMask) >> TexEnvBinding::kTexGenShift;
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, binding.matrix, sizeof(matrix.m_Data));
        SetTexture(kShaderFragment, j, j, binding.textureID, dimension, binding.mipBias);
        // Follows SetTexture, so the mode from the binding replaces any default chosen there.
        SetTextureTransform(j, dimension, texGenBits >= 8 ? texGenBits - 16 : texGenBits, (binding.flags & TexEnvBinding::kIdentityMatrixFlag) != 0, matrix);
        TextureUnitStateGLES& state = m_State.textures[j];
        std::memcpy(state.color, colors[j], sizeof(state.color));
        state.colorCombiner = static_cast<int>(combiners->stages[j].colorCombiner);
        state.alphaCombiner = static_cast<int>(combiners->stages[j].alphaCombiner);
    }
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. With two stages the
    // mask is 3, which clears the needs that higher units left from an earlier pass.
    const uint32_t inUse = count >= 32 ? ~0u : ((1u << count) - 1);
    m_State.texGenPositionMask &= inUse;
    m_State.texGenNormalMask &= inUse;
    // The fixed-function path draws from here on.
    m_GlslProgram = nullptr;
    m_GlslParams = nullptr;
    m_GlslValues.clear();
    // The record changes together with GL; if they differed, SetTexture would leave out a
    // glActiveTexture call it needs.
    if (m_State.activeTextureUnit != 0)
    {
        GLES_CHK(glActiveTexture(GL_TEXTURE0));
        m_State.activeTextureUnit = 0;
    }
}
