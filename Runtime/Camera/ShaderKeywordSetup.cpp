/*
 * Sets the device and keyword state that a single draw depends on, and runs through the shader
 * variants ahead of use. Keywords live in the global set and lightmap values in the device's
 * built-in values, so what one object sets stays in force until the next call changes it. The
 * script pass call goes through the quality filter before it touches the device. The warm-up
 * overwrites both the global keywords and the matrices while it runs and puts them back.
 */
#include "Camera/ShaderKeywordSetup.h"

#include "Camera/CameraUtility.h"
#include "Camera/LightmapSettings.h"

#include "Renderers/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/Program.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/TimeManager.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture.h"
#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace
{
// Where one lightmap texture goes: its built-in texture slot and its texel-size vector.
struct BuiltinLightmapSlot
{
    // A negative slot means the name has no built-in texture; BindLightmap then does nothing.
    int texture = -1;
    int texelSize = -1;
};

BuiltinLightmapSlot FindSlot(const char* name)
{
    BuiltinLightmapSlot slot;
    FindBuiltinTexture(name, slot.texture);
    FindBuiltinVector((std::string(name) + "_TexelSize").c_str(), slot.texelSize);
    return slot;
}

void BindLightmap(BuiltinShaderValues& values, const BuiltinLightmapSlot& slot, TextureID id, bool blackWhenMissing)
{
    if (slot.texture < 0)
        return;
    // An ID of 0 means no texture, and an ID whose texture is gone also gives null, so both cases
    // can fall back to black.
    TexEnvTexture* texture = id ? Texture::FindTextureByID(id) : nullptr;
    if (!texture && blackWhenMissing)
        texture = GetBuiltinBlackTexture();
    values.textures[slot.texture].SetTextureWithTexelSize(texture, nullptr, slot.texelSize);
}

// A degenerate triangle from the streaming buffer, drawn with the channels of the pass just
// applied; false when the buffer gives no chunk.
bool DrawDegenerateTriangle(DynamicVBO& vbo, const VertexChannelBinding* channels)
{
    // Three vertices without indices: one triangle (the buffer draws unindexed vertices as a strip).
    const uint32_t kAllChannels = 0x3F;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.ReserveChunk(kAllChannels, 3, 0, kDrawTriangleStrip, &vertices, &indices))
        return false;
    // Zeroed vertices all share one position, so the triangle has no area and covers no pixels,
    // yet the draw still makes the driver use the applied programs.
    std::memset(vertices, 0, 3 * DynamicVBO::GetChunkVertexSize(kAllChannels));
    vbo.CommitChunk(3, 0);
    // Unless drawn, the committed chunk is given back by the next reservation.
    if (channels)
        vbo.DrawCommittedChunk(*channels);
    // True says that a chunk was available, not that something was drawn; null channels still give
    // true.
    return true;
}
} // namespace

void SetWorldMatrixAndTransformType(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}

void SetRendererWorldMatrices(const BaseRenderer& renderer, const Matrix4x4f& matrix, int transformType)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(matrix, transformType);
    // The previous matrix comes from the renderer, not from the caller, so the two matrices set
    // here can have different sources.
    device.SetPreviousWorldMatrix(renderer.GetPreviousWorldMatrix());
}

bool GetSoftVegetation()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings && settings->GetCurrent().softVegetation;
}

bool IsPassEnabledForQuality(int passIndex, Material& material)
{
    Shader* shader = material.GetShader();
    Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || runtime->GetSubShaderCount() == 0)
        return false;
    Vexil::SubShader& sub = runtime->GetActiveSubShader();
    if (passIndex < 0 || passIndex >= sub.GetPassCount())
        return false;
    Vexil::Pass& pass = sub.GetPass(passIndex);
    pass.GetLightMode();
    // The low 16 bits are the options the pass needs; the higher bits are ignored here.
    const int requiredOptions = pass.GetLightModeWord() & 0xFFFF;
    const int softVegetation = GetSoftVegetation() ? 1 : 0;
    // Any required bit other than an active soft vegetation bit rules the pass out. With the flag
    // on the mask is 0xFFFE, so a requirement of 1 passes; with it off the mask is 0xFFFF and 1
    // fails. A requirement of 2 fails either way.
    return (requiredOptions & (softVegetation ^ 0xFFFF)) == 0;
}

bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix)
{
    // The names are looked up once, on the first call, and the slots are reused for each object
    // after that.
    static const BuiltinLightmapSlot kSlots[3] = {FindSlot("orbel_Lightmap"), FindSlot("orbel_LightmapInd"), FindSlot("orbel_LightmapThird")};
    const std::vector<LightmapSettings::TextureIDs>* table = settings ? &settings->GetTextureIDs() : nullptr;
    // The index must lie inside the table and its main lightmap must still exist as a texture;
    // otherwise the object is treated as not lightmapped.
    if (table && lightmapIndex >= 0 && lightmapIndex < int(table->size()) && (*table)[lightmapIndex].lightmap != 0 &&
        Texture::FindTextureByID((*table)[lightmapIndex].lightmap))
    {
        const LightmapSettings::TextureIDs& ids = (*table)[lightmapIndex];
        GlobalShaderKeywords.Enable(kKeywordLightmapOn);
        GlobalShaderKeywords.Disable(kKeywordLightmapOff);
        const bool directional = settings->GetLightmapsMode() == kDirectionalLightmapsMode;
        // The on and off keywords are kept as opposites: enabling one without disabling the other
        // would leave both set from the object before.
        GlobalShaderKeywords.Enable(directional ? kKeywordDirLightmapOn : kKeywordDirLightmapOff);
        GlobalShaderKeywords.Disable(directional ? kKeywordDirLightmapOff : kKeywordDirLightmapOn);

        GfxDevice& device = GetGfxDevice();
        BuiltinShaderValues& values = device.GetBuiltinValues();
        BindLightmap(values, kSlots[0], ids.lightmap, false);
        BindLightmap(values, kSlots[1], ids.indirect, true);
        BindLightmap(values, kSlots[2], ids.third, true);
        int index = -1;
        if (FindBuiltinVector("orbel_LightmapST", index))
            std::memcpy(values.GetVector(index), &tilingOffset.x, 4 * sizeof(float));
        if (setMatrix && FindBuiltinMatrix("orbel_LightmapMatrix", index))
        {
            Matrix4x4f matrix;
            matrix.SetIdentity();
            // Elements 0 and 5 hold the scale and 12 and 13 the translation, so the matrix does uv
            // * tiling + offset. With (0.5, 0.5, 0.25, 0), uv (1, 1) becomes (0.75, 0.5).
            matrix.m_Data[0] = tilingOffset.x;
            matrix.m_Data[5] = tilingOffset.y;
            matrix.m_Data[12] = tilingOffset.z;
            matrix.m_Data[13] = tilingOffset.w;
            std::memcpy(values.GetMatrix(index), matrix.m_Data, sizeof(matrix.m_Data));
        }
        return true;
    }
    GlobalShaderKeywords.Enable(kKeywordLightmapOff);
    GlobalShaderKeywords.Enable(kKeywordDirLightmapOff);
    GlobalShaderKeywords.Disable(kKeywordLightmapOn);
    GlobalShaderKeywords.Disable(kKeywordDirLightmapOn);
    return false;
}

bool SetMaterialPassFromScript(Material& material, int passIndex)
{
    const int count = material.GetPassCount();
    if (passIndex < 0 || passIndex >= count)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", passIndex,
                      material.GetName(), count);
        ErrorStringObject(message, material.GetInstanceID());
        return false;
    }
    // A pass filtered out by quality is an ordinary outcome, so unlike a bad index it logs
    // nothing.
    if (!IsPassEnabledForQuality(passIndex, material))
        return false;
    return material.SetPass(passIndex, 0) != nullptr;
}

void WarmupAllShaders()
{
    const double start = GetTimeSinceStartup();
    GfxDevice* device = GetGfxDeviceUnchecked();
    DynamicVBO* vbo = device ? device->GetDynamicVBO() : nullptr;
    // A trial reservation without drawing: if it fails, the function leaves before any matrix or
    // keyword has been changed.
    if (!vbo || !DrawDegenerateTriangle(*vbo, nullptr))
        return;

    SavedDeviceMatrices savedMatrices(*device);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, *device);

    // A pass or a variant list can be met more than once, and these sets keep the work to one time
    // each.
    std::set<const Vexil::Pass*> handledPasses;
    std::set<const Vexil::Program*> handledVariantLists;
    int shaderCount = 0;
    int combinations = 0;
    std::vector<Object*> shaders;
    Object::CollectDerivedObjects(Shader::kClassID, shaders, false);
    for (Object* object : shaders)
    {
        Shader* shader = static_cast<Shader*>(object);
        Vexil::RuntimeShader* runtime = shader->GetRuntimeShader();
        if (!runtime)
            continue;
        const Vexil::PropertySheet* sheet = &runtime->GetDefaultProperties();
        // A copy, not a reference, because the loop below assigns to the global set for each
        // variant.
        const ShaderKeywordSet keywords = GlobalShaderKeywords;
        for (int s = 0; s < runtime->GetSubShaderCount(); ++s)
        {
            Vexil::SubShader& sub = runtime->GetSubShader(s);
            for (int p = 0; p < sub.GetPassCount(); ++p)
            {
                Vexil::Pass& pass = sub.GetPass(p);
                if (pass.GetKind() != Vexil::Pass::kKindNormal || !handledPasses.insert(&pass).second)
                    continue;
                const Vexil::Program* vertex = pass.GetState().GetProgram(Vexil::kProgramVertex);
                const Vexil::Program* fragment = pass.GetState().GetProgram(Vexil::kProgramFragment);
                // The program with more variants drives the loop, since its list covers more
                // keyword sets. With 4 vertex and 6 fragment variants the fragment list is used; a
                // tie keeps the vertex list.
                const Vexil::Program* variants = vertex;
                if (!vertex || (fragment && fragment->GetSubProgramCount() > vertex->GetSubProgramCount()))
                    variants = fragment;
                // Without variants to walk, the pass is applied once under the current keywords.
                if (!variants || variants->GetSubProgramCount() == 0)
                {
                    DrawDegenerateTriangle(*vbo, Vexil::ApplyShaderPass(pass, 0, sheet));
                    ++combinations;
                    continue;
                }
                // When two passes share the chosen program, only the first one met runs through
                // its variants.
                if (!handledVariantLists.insert(variants).second)
                    continue;
                for (size_t v = 0; v < variants->GetSubProgramCount(); ++v)
                {
                    // The global set becomes exactly this variant's keywords, so that applying the
                    // pass selects it.
                    GlobalShaderKeywords = variants->GetKeywords(v);
                    DrawDegenerateTriangle(*vbo, Vexil::ApplyShaderPass(pass, 0, sheet));
                    // Counts applied combinations, including those that gave no channels and so
                    // drew nothing.
                    ++combinations;
                }
            }
        }
        // Restored after each shader, so the next one starts from the caller's keywords and not
        // from the last variant.
        GlobalShaderKeywords = keywords;
        ++shaderCount;
    }
    ConsolePrintf("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinations, GetTimeSinceStartup() - start);
    savedMatrices.Restore();
}
