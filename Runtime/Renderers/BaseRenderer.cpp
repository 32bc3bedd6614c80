/*
 * Keeps the state that culling and drawing share for a renderer: transform and bounds refreshed on
 * demand, the previous frame's matrix, the lightmap index and an optional property block.
 * GetWorldAABB is where the derived class's UpdateMatrixAndBounds gets run, and
 * StorePreviousWorldMatrix goes through it to copy a current matrix. ApplyCustomProperties feeds
 * the block into a draw, split between the material and the device.
 */
#include "Renderers/BaseRenderer.h"

#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"

#include "Foundation/Utilities/Hash.h"

#include <cstring>
#include <set>

#include "Foundation/Logging/LogAssert.h"

// Both dirty flags start set, so the first GetWorldAABB computes real values over the identity
// placeholders. The previous matrix is not filled in here; its false flag keeps
// GetPreviousWorldMatrix from reading it.
BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f},
      m_RendererType(uint8_t(type)),
      m_LightmapIndex(kNoLightmapIndex),
      m_CastShadows(true),
      m_ReceiveShadows(true),
      m_IsVisibleInScene(false),
      m_TransformDirty(true),
      m_BoundsDirty(true),
      m_HasPreviousWorldMatrix(false),
      m_TransformInfo(),
      m_CustomProperties(nullptr),
      m_CustomPropertiesHash(0),
      m_SortingKey(0)
{
    m_TransformInfo.worldMatrix.SetIdentity();
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = 0;
}

BaseRenderer::~BaseRenderer()
{
    // The renderer owns its property block.
    ORBEL_DELETE(m_CustomProperties, kMemRenderer);
}

const AABB& BaseRenderer::GetWorldAABB()
{
    // One update serves both flags. GetWorldMatrix and the other plain getters make no such check,
    // so they can return old values until this has run.
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateMatrixAndBounds();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_TransformInfo.worldAABB;
}

void BaseRenderer::StorePreviousWorldMatrix()
{
    // Called only for its refresh; the returned box is not needed.
    GetWorldAABB();
    m_PreviousWorldMatrix = m_TransformInfo.worldMatrix;
    m_HasPreviousWorldMatrix = true;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    // The cast folds both range checks into one: -2 becomes 4294967294 and fails like 256 does.
    // 255 passes and is stored as the value for none.
    if (unsigned(index) > 255u)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    m_LightmapIndex = uint8_t(index);
}

void BaseRenderer::UpdatePropertyBlockHash()
{
    if (!m_CustomProperties)
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    // Only the values are hashed, not the property names, so equal hashes do not prove equal
    // blocks. The hash is a stored copy and has to be recomputed after the block changes.
    const dynamic_array<float>& values = m_CustomProperties->GetValues();
    m_CustomPropertiesHash = MurmurHash2(values.data(), values.size() * sizeof(float), 0x9747b28c);
}

namespace
{
// The textures of one block a draw takes at most.
constexpr size_t kMaxBlockTextures = 8;
} // namespace

void BaseRenderer::ApplyCustomProperties(Material& material, const Shader* shader, int passIndex) const
{
    if (!m_CustomProperties || !shader || !shader->GetRuntimeShader())
        return;
    const Vexil::SubShader& subShader = shader->GetRuntimeShader()->GetActiveSubShader();
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return;
    const std::set<int>& used = subShader.GetPass(passIndex).GetPropertyUsage().names;
    if (used.empty())
        return;
    const float* values = m_CustomProperties->GetValues().data();
    // Textures go to the device as the next draw's (it binds those its program samples), never
    // into the material: the shared material keeps its own, so its draws without a block (an
    // untextured canvas batch after a textured one) still sample the material's texture.
    ShaderPropertyRecord textures[kMaxBlockTextures];
    size_t textureCount = 0;
    for (const MaterialPropertyBlock::Property& property : m_CustomProperties->GetProperties())
    {
        // Textures skip the test against the pass's names, as the device does the picking; those
        // after the eighth are dropped.
        if (property.textureDimension != 0)
        {
            if (textureCount < kMaxBlockTextures)
                textures[textureCount++] = property;
            continue;
        }
        if (used.count(property.name) == 0)
            continue;
        FastPropertyName name;
        name.index = property.name;
        // The offset counts floats in the block's one shared array: a 4x4 matrix at offset 5 takes
        // values 5 to 20.
        const float* v = values + property.offset;
        if (property.rows == 1 && property.columns == 4)
            material.SetColor(name, ColorRGBAf{v[0], v[1], v[2], v[3]});
        else if (property.rows == 1 && property.columns == 1)
            material.SetFloat(name, v[0]);
        else if (property.rows == 4 && property.columns == 4)
        {
            Matrix4x4f matrix;
            std::memcpy(matrix.m_Data, v, sizeof(matrix.m_Data));
            material.SetMatrix(name, matrix);
        }
    }
    if (textureCount != 0)
        GetGfxDevice().SetShaderProperties(textures, textureCount, values, m_CustomProperties->GetValues().size());
}
