// The operations of texture environments that read property sheets: assignment with the
// default texture, scale and offset, and the binding record for the device.
#include "GfxDevice/TexEnv.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/ParsedShader.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"

#include "Foundation/Logging/LogAssert.h"

#include <cmath>
#include <cstring>

namespace
{
// The comparison is strict and absolute, for scale and offset alike.
const float kScaleEpsilon = 1e-6f;

// Scale and offset snap to their identity values when within the epsilon of them; only a
// value that does not snap makes the matrix no longer the identity.
void SetPlacementPair(float* pair, float x, float y, float identityValue, float* matrixX, float* matrixY, bool& identityMatrix)
{
    // Both components must be close for either to snap: (1.0000005, 2) is stored unchanged. The
    // flag is only cleared, not set again, because this function sees two matrix elements and
    // cannot tell whether the others are still identity.
    if (std::fabs(x - identityValue) < kScaleEpsilon && std::fabs(y - identityValue) < kScaleEpsilon)
        x = y = identityValue;
    else
        identityMatrix = false;
    pair[0] = *matrixX = x;
    pair[1] = *matrixY = y;
}
}

TexEnv::TexEnv(const Vexil::ParserProperty& property)
    : m_CurrentDimension(property.textureDimension), m_DeclaredDimension(property.textureDimension), m_TexGen(property.texGenMode)
{
    if (!property.defaultTextureName.empty())
        m_DefaultName.Init(property.defaultTextureName.c_str());
    if (!property.textureMatrixName.empty())
    {
        // A named matrix gets its value from property sheets at binding time, so it cannot be
        // assumed to be the identity.
        m_MatrixName.Init(property.textureMatrixName.c_str());
        m_IdentityMatrix = false;
    }
}

// Finds the slot that the default name refers to, among the built-in values or in the global
// sheet, and returns that slot's effective texture. The result is 0 when there is no name, no such
// slot, or no place to look.
TextureID TexEnv::DefaultTextureID() const
{
    if (m_DefaultName.index == -1)
        return 0;
    if (m_DefaultName.IsBuiltin())
    {
        BuiltinShaderValues* values = GetBuiltinShaderValuesUnchecked();
        const TexEnv* slot = values ? values->FindTexture(m_DefaultName) : nullptr;
        return slot ? slot->m_TextureID : 0;
    }
    const Vexil::PropertySheet* global = Vexil::GetGlobalProperties();
    const TexEnv* env = global ? global->GetTexEnv(m_DefaultName) : nullptr;
    return env ? env->m_TextureID : 0;
}

void TexEnv::SetTexture(TextureID textureID, int dimension, TexEnvTexture* texture, float* scaleOffset)
{
    m_ScaleOffsetVector = scaleOffset;
    // The assigned ID stays 0 when the default steps in, which keeps "nothing assigned"
    // distinguishable from the texture actually shown.
    m_AssignedTextureID = textureID;
    m_TextureID = textureID != 0 ? textureID : DefaultTextureID();
    m_CurrentDimension = dimension;
    // Neutral values first, so that the path without a texture object does not keep the previous
    // texture's scale and bias.
    m_UVScale[0] = m_UVScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (!texture)
    {
        // The slot no longer shows the old texture, so that texture's changes no longer apply.
        UnlinkFromTexture();
        return;
    }
    m_UVScale[0] = texture->GetUVScaleX();
    m_UVScale[1] = texture->GetUVScaleY();
    m_MipBias = texture->GetMipBias();
    // Leave the old texture's user list before joining the new one, so the slot is not registered
    // with two textures.
    UnlinkFromTexture();
    texture->AddTexEnvUser(this);
    // A mismatch is only reported; the assignment above stands.
    if (m_DeclaredDimension != kTexDimAny && m_DeclaredDimension != texture->GetDimension())
        ErrorStringMsg("Error assigning %s texture to %s texture property: Dimensions must match",
                       GetTextureDimensionName(texture->GetDimension()), GetTextureDimensionName(m_DeclaredDimension));
}

void TexEnv::SetScale(float x, float y)
{
    // The matrix is stored by columns: elements 0 and 5 scale u and v, while 12 and 13 move them.
    SetPlacementPair(m_Scale, x, y, 1.0f, &m_Matrix[0], &m_Matrix[5], m_IdentityMatrix);
}

void TexEnv::SetOffset(float x, float y)
{
    SetPlacementPair(m_Offset, x, y, 0.0f, &m_Matrix[12], &m_Matrix[13], m_IdentityMatrix);
}

// Indices 0 and 1 address the scale, 2 and 3 the offset; index 3, for example, sets m_Offset[1]
// and thereby m_Matrix[13]. Other indices are ignored. Nothing snaps here, and the identity flag
// is cleared even for an identity value.
void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    if (index < 0 || index > 3)
        return;
    m_IdentityMatrix = false;
    if (index < 2)
        m_Scale[index] = value;
    else
        m_Offset[index - 2] = value;
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

void TexEnv::SetMatrix(const float matrix[16])
{
    std::memcpy(m_Matrix, matrix, sizeof(m_Matrix));
    // PrepareBinding prefers a named matrix to m_Matrix, so a name left in place would hide the
    // values just copied.
    m_MatrixName = FastPropertyName();
    m_IdentityMatrix = false;
}

void TexEnv::SetTextureIDDirect(TextureID textureID, float uvScaleX, float uvScaleY)
{
    // Assigned as well as effective, so that lookups take the slot as holding a texture.
    m_AssignedTextureID = m_TextureID = textureID;
    m_MipBias = 0.0f;
    UnlinkFromTexture();
    m_UVScale[0] = uvScaleX;
    m_UVScale[1] = uvScaleY;
    m_ScaleOffsetVector = nullptr;
}

void TexEnv::SetTextureWithTexelSize(TexEnvTexture* texture, float* outVector, int builtinVectorIndex)
{
    // Without a texture, outVector and the built-in vector keep their earlier contents.
    if (!texture)
    {
        SetTexture(0, kTexDimNone, nullptr, nullptr);
        return;
    }
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, nullptr);
    const float texel[4] = {texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                            static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight())};
    if (outVector)
        std::memcpy(outVector, texel, sizeof(texel));
    BuiltinShaderValues* values = GetBuiltinShaderValuesUnchecked();
    // A negative index, or one past the last built-in vector, means that no built-in vector is
    // written.
    if (values && builtinVectorIndex >= 0 && builtinVectorIndex < kBuiltinVectorCount)
        std::memcpy(values->GetVector(builtinVectorIndex), texel, sizeof(texel));
}

void TexEnv::PrepareBinding(int bindingIndex, FastPropertyName matrixOverride, const Vexil::PropertySheet* sheet, TexEnvBinding& out)
{
    std::memset(&out, 0, sizeof(out));
    // The fallback is stored in the slot as its effective texture, so later calls find it already
    // there; the assigned ID remains untouched.
    if (m_TextureID == 0)
    {
        m_TextureID = GetDefaultTextureIDForDimension(m_DeclaredDimension);
        // None and Any do not name a concrete kind of texture, so the flags below would have
        // nothing definite to carry.
        if (m_CurrentDimension == kTexDimNone || m_CurrentDimension == kTexDimAny)
            m_CurrentDimension = kTexDim2D;
    }
    out.textureID = m_TextureID;
    out.bindingIndex = bindingIndex;
    out.mipBias = m_MipBias;

    bool identity = m_IdentityMatrix;
    // The caller's override wins over the slot's own name, and either wins over m_Matrix.
    const FastPropertyName matrixName = matrixOverride.index != -1 ? matrixOverride : m_MatrixName;
    if (matrixName.index == -1)
        std::memcpy(out.matrix, m_Matrix, sizeof(out.matrix));
    else
    {
        int count = 0;
        Vexil::PropertySource source;
        const float* matrix = Vexil::PropertySheet::FindMatrixProperty(sheet, matrixName, 16, count, source);
        std::memcpy(out.matrix, matrix, sizeof(out.matrix));
        // The values from the sheet are not inspected, so they are treated as a general matrix.
        identity = false;
    }
    if (m_UVScale[0] != 1.0f || m_UVScale[1] != 1.0f)
    {
        // Scaling the first two rows in all columns applies the UV scale after the matrix, offset
        // included: scale 2 and offset 0.5 with a UV scale of 0.5 become 1 and 0.25. Only the copy
        // in out changes, so repeated calls do not compound.
        for (int column = 0; column < 4; ++column)
        {
            out.matrix[column * 4 + 0] *= m_UVScale[0];
            out.matrix[column * 4 + 1] *= m_UVScale[1];
        }
        identity = false;
    }
    // The masks keep each field within its own bits, so an out-of-range value cannot spill into
    // its neighbours.
    out.flags = static_cast<uint16_t>((m_CurrentDimension & TexEnvBinding::kDimensionMask) |
                                      ((m_TexGen << TexEnvBinding::kTexGenShift) & TexEnvBinding::kTexGenMask) |
                                      (identity ? TexEnvBinding::kIdentityMatrixFlag : 0));
}
