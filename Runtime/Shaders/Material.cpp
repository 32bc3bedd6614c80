/*
 * Keeps material properties in two places: saved maps that are serialized, and a property sheet
 * that shader passes read. Building the sheet fills gaps in the saved maps from the shader's
 * defaults, then writes the saved values into the sheet, with colors converted in linear color
 * space. The float, color and texture setters update both sides and then refresh the hashes under
 * which passes keep their states. Setting a pass merges the material's keywords into the global
 * ones for that call and applies the pass with the properties hash and the sheet. EnsureSheet
 * makes a missing sheet on demand.
 */
#include "Shaders/Material.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Shaders/Vexil/ParsedShader.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Textures/Texture.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Math/Matrix4x4.h"

#include <algorithm>
#include <string>

namespace
{
// Built-in materials are hidden and never saved.
const int kBuiltinMaterialHideFlags = 13;
// An instance ID instead of a pointer: once the material is destroyed the ID no longer resolves,
// and the getter makes a new one.
int g_DefaultMaterialID = 0;
int g_EmptyMaterialID = 0;

// Saved colors stay in gamma space; when this is true, color properties are converted on their way
// into the sheet and back again in GetColor.
bool IsMaterialColorSpaceLinear()
{
    return GetActiveColorSpace() == 1;
}

std::vector<Material*> CollectLiveMaterials()
{
    std::vector<Object*> objects;
    Object::CollectDerivedObjects(Material::kClassID, objects, false);
    std::vector<Material*> materials;
    materials.reserve(objects.size());
    // The cast relies on the objects having been collected by Material's class ID.
    for (Object* object : objects)
        materials.push_back(static_cast<Material*>(object));
    return materials;
}

void ClearAllPassCaches()
{
    for (Material* material : CollectLiveMaterials())
        material->ClearPassCache();
}

void UpdateAllHashes()
{
    for (Material* material : CollectLiveMaterials())
        material->UpdateHashes();
}

void InitializeMaterialClass()
{
    // Shader code reaches the live materials through these two function pointers and needs no
    // knowledge of the class.
    ShaderMaterialHooks hooks;
    hooks.dropCachedPassStates = &ClearAllPassCaches;
    hooks.recomputeStateHashes = &UpdateAllHashes;
    SetShaderMaterialHooks(hooks);
}

void CleanupMaterialClass()
{
    // Empty hooks take the place of the registered ones, so shader code stops calling into this
    // class after cleanup.
    SetShaderMaterialHooks(ShaderMaterialHooks());
    g_DefaultMaterialID = 0;
    g_EmptyMaterialID = 0;
}

// Callers must return on false before they write anything, since the component goes on to index
// the floats of a color or of a scale and offset.
bool CheckComponent(int component, FastPropertyName name, int instanceID)
{
    if (component >= 0 && component <= 3)
        return true;
    ErrorStringObject(("Component index " + std::to_string(component) + " of material property '" + name.GetName() +
                       "' is outside 0 to 3")
                          .c_str(),
                      instanceID);
    return false;
}

// Whether a vector of the sheet is the scale-and-offset or texel-size companion of one of its
// textures (the material does not save those).
bool IsTextureCompanion(const Vexil::PropertySheet& sheet, const float* value)
{
    // Compares addresses, not values: a texture entry points at the very vectors that belong to
    // it. The value must therefore point into this same sheet; the address of a copy would never
    // match.
    for (const auto& texture : sheet.GetTexturesMap())
        if (texture.second.scaleOffset == value || texture.second.texelSize == value)
            return true;
    return false;
}

Material* NewMaterialObject()
{
    return CreateObjectFromCode<Material>(kDidCopyOrCreate, kMemBaseObject);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Material, &InitializeMaterialClass, nullptr, &CleanupMaterialClass)

template<class TransferFunction>
void OrbelTexEnv::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Texture);
    transfer.Transfer(m_Scale, "m_Scale", 0x200000);
    transfer.Transfer(m_Offset, "m_Offset", 0x200000);
}

template<class TransferFunction>
void OrbelPropertySheet::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    TRANSFER(m_TexEnvs);
    TRANSFER(m_Floats);
    TRANSFER(m_Colors);
}

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    TRANSFER(m_Shader);
    TRANSFER(m_ShaderKeywords);
    TRANSFER(m_CustomRenderQueue);
    TRANSFER(m_SavedProperties);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Material)

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    // Released without DropPropertySheet, as no later pass needs the changed flag.
    if (m_PropertySheet)
        m_PropertySheet->Release();
    m_PropertySheet = nullptr;
    ClearPassCache();
}

void Material::Reset()
{
    Super::Reset();
    // Any negative value means no queue of its own, so GetRenderQueue asks the shader.
    m_CustomRenderQueue = -1;
    DropPropertySheet();
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    // The same choice GetShader makes; with neither shader there are no defaults to build from,
    // and the sheet waits for EnsureSheet.
    if (m_Shader.Resolve() || Shader::GetErrorShader())
    {
        BuildShaderKeywordSet();
        BuildPropertySheet();
    }
}

void Material::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Keywords come before the sheet: BuildPropertySheet ends by computing the shadow hashes,
    // which take the keyword set as input.
    BuildShaderKeywordSet();
    DropPropertySheet();
    BuildPropertySheet();
}

int Material::GetMemorySize() const
{
    // Counts the sheet only when it exists; asking for the size does not build one.
    return static_cast<int>(sizeof(Material)) + (m_PropertySheet ? m_PropertySheet->GetMemoryEstimate() : 0);
}

// --- creation

Material* Material::CreateMaterial(Shader* shader, int hideFlags)
{
    Material* material = NewMaterialObject();
    if (!material)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader ? shader->GetName() : "");
    // The shader is stored before the sheet is built, because the sheet and its defaults come from
    // it. With a null shader GetShader falls back to the error shader.
    material->m_Shader = PPtr<Shader>(shader);
    material->BuildPropertySheet();
    return material;
}

Material* Material::CreateWithShaderText(const std::string& text, int hideFlags)
{
    Object* object = ProduceObjectOfClass<Shader>(kMemBaseObject, kCreateObjectDefault);
    if (!object)
        return nullptr;
    Shader* shader = static_cast<Shader*>(object);
    // The object is set up by hand: ID, reset, flags and text first, the awake last, since that
    // turns the text into a usable shader.
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    // The text is parsed once, by the awake.
    shader->TextAsset::SetScriptText(text, false);
    shader->OnLoadedOrCreated(kDidCopyOrCreate);
    // The shader has to be awake by now: creating the material reads its name and its runtime
    // shader. Both objects get the same hide flags.
    return CreateMaterial(shader, hideFlags);
}

// Takes over the source's shader, name and saved values. Keywords, custom queue and values held
// only by the sheet are left out; GetInstantiatedCopy carries those.
Material* Material::CreateFromMaterial(const Material& source, int hideFlags)
{
    Material* material = NewMaterialObject();
    if (!material)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    OrbelPropertySheet& saved = material->m_SavedProperties;
    // Goes in before the sheet is built, so BuildPropertySheet finds these values and adds
    // defaults only for names that are absent.
    saved.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(), source.m_SavedProperties.m_TexEnvs.end());
    saved.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(), source.m_SavedProperties.m_Floats.end());
    saved.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(), source.m_SavedProperties.m_Colors.end());
    material->BuildPropertySheet();
    return material;
}

Material* Material::GetDefaultMaterial()
{
    // Made once and then found again by ID as long as it lives.
    if (Object* known = ResolveInstanceID(g_DefaultMaterialID, kClassID))
        return static_cast<Material*>(known);
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper ? mapper->FindShader("Diffuse") : nullptr;
    if (!shader)
        shader = Shader::GetErrorShader();
    Material* material = CreateMaterial(shader, kBuiltinMaterialHideFlags);
    g_DefaultMaterialID = material ? material->GetInstanceID() : 0;
    return material;
}

Material* Material::GetEmptyMaterial()
{
    if (Object* known = ResolveInstanceID(g_EmptyMaterialID, kClassID))
        return static_cast<Material*>(known);
    // The shader reference stays empty, so UpdateHashes leaves the hashes at 0 and GetTag gives
    // its default value, even though GetShader may answer with the error shader.
    Material* material = CreateMaterial(nullptr, kBuiltinMaterialHideFlags);
    g_EmptyMaterialID = material ? material->GetInstanceID() : 0;
    return material;
}

namespace
{
Material::InstantiatedCopyFactory gInstantiatedCopyFactory = nullptr;
}

void Material::SetInstantiatedCopyFactory(InstantiatedCopyFactory factory) { gInstantiatedCopyFactory = factory; }

Material* Material::GetInstantiatedCopy(Material* material, const Object* owner)
{
    if (!material)
        material = GetDefaultMaterial();
    if (!material)
        return nullptr;
    // 0 stands for no owner. A copy passed in again with its own owner comes back as it is, while
    // a material of owner 7 requested for owner 9 is copied.
    const int ownerID = owner ? owner->GetInstanceID() : 0;
    if (material->m_Owner == ownerID)
        return material;

    // The factory can supply the object that becomes the copy; without one, or when it returns
    // null, a plain material is made. The state is filled in below either way.
    Material* copy = gInstantiatedCopyFactory ? gInstantiatedCopyFactory(*material) : nullptr;
    if (!copy)
        copy = NewMaterialObject();
    if (!copy)
        return nullptr;
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_Owner = ownerID;
    // The sheet is copied rather than rebuilt from the saved values, which would lose what only
    // the sheet holds, such as matrices.
    if (material->m_PropertySheet)
        copy->TakeSheetCopyOf(*material);
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    // The hashes are taken over instead of computed again, as the shader, keywords and sheet they
    // were made from come along too.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_PropertiesHash = material->m_PropertiesHash;
    return copy;
}

// --- shader and sheet

Shader* Material::GetShader() const
{
    // Can still be null when there is no error shader either, so callers test the result. Code
    // that must not mistake the error shader for the material's own, such as UpdateHashes and
    // GetTag, resolves m_Shader directly.
    if (Shader* shader = m_Shader.Resolve())
        return shader;
    return Shader::GetErrorShader();
}

void Material::SetShader(Shader* shader)
{
    // Null only clears the reference; the current sheet stays in use and is not rebuilt.
    if (!shader)
    {
        m_Shader = PPtr<Shader>();
        return;
    }
    m_Shader = PPtr<Shader>(shader);
    // Values saved under the previous shader stay in the maps even if the new one does not declare
    // them, so switching back finds them again.
    BuildPropertySheet();
    ClearPassCache();
}

void Material::DropPropertySheet()
{
    if (m_PropertySheet)
        m_PropertySheet->Release();
    m_PropertySheet = nullptr;
    // Whatever was derived from the old sheet counts as out of date.
    m_PropertiesChanged = true;
}

void Material::ClearPassCache()
{
    // Passes keep their device states per properties hash; the material holds none itself.
    m_PropertiesChanged = false;
}

void Material::TakeSheetCopyOf(Material& source)
{
    // Builds the source's sheet first if it has none. The source must not be this material, which
    // CopyPropertiesFromMaterial checks.
    Vexil::PropertySheet& sheet = source.EnsureSheet();
    Vexil::PropertySheet* copy = new Vexil::PropertySheet(sheet);
    if (m_PropertySheet)
        m_PropertySheet->Release();
    m_PropertySheet = copy;
    m_PropertySheet->SetOwner(this);
}

// Works in three steps: a fresh sheet from the shader, the shader's defaults into the saved maps
// where a name is absent, then the saved values into the sheet. Values that were only in the old
// sheet are gone afterwards.
void Material::BuildPropertySheet()
{
    if (m_PropertySheet)
    {
        m_PropertySheet->Release();
        m_PropertySheet = nullptr;
    }
    Shader* shader = GetShader();
    // Leaves without a sheet; EnsureSheet then supplies an empty one.
    if (!shader || !shader->GetRuntimeShader())
        return;
    m_PropertySheet = shader->CreatePropertySheet();
    m_PropertySheet->SetOwner(this);
    m_PropertiesChanged = true;
    const Vexil::PropertySheet& defaults = shader->GetRuntimeShader()->GetDefaultProperties();

    // The shader's defaults join the saved values; saved entries are never changed.
    for (const auto& entry : defaults.GetFloatsMap())
        m_SavedProperties.m_Floats.emplace(entry.first, entry.second);
    for (const auto& entry : defaults.GetVectorsMap())
    {
        // Takes the address inside the defaults' own map, as the check needs; the loop variable
        // has to stay a reference for that.
        if (IsTextureCompanion(defaults, &entry.second.x))
            continue;
        const Vector4f& v = entry.second;
        m_SavedProperties.m_Colors.emplace(entry.first, ColorRGBAf{v.x, v.y, v.z, v.w});
    }
    for (const auto& entry : defaults.GetTexturesMap())
    {
        if (m_SavedProperties.m_TexEnvs.count(entry.first))
            continue;
        // The scale sits on the diagonal and the offset in the last column of a column-major
        // matrix. A tiling of 2 by 3 shifted by 0.5 and 0 has 2 at index 0, 3 at 5, 0.5 at 12 and
        // 0 at 13. The saved entry starts without a texture.
        const float* matrix = entry.second.texEnv->m_Matrix;
        OrbelTexEnv saved;
        saved.m_Scale = {matrix[0], matrix[5]};
        saved.m_Offset = {matrix[12], matrix[13]};
        m_SavedProperties.m_TexEnvs.emplace(entry.first, saved);
    }

    // The saved values reach the entries the shader declares.
    const bool linear = IsMaterialColorSpaceLinear();
    // The lookup cannot miss: the first loop gave every default float a saved entry. The same
    // holds for the textures further down.
    for (const auto& entry : defaults.GetFloatsMap())
        m_PropertySheet->SetFloat(entry.first, m_SavedProperties.m_Floats.find(entry.first)->second);
    for (const auto& entry : defaults.GetVectorsMap())
    {
        // A miss is normal here, because the texture companions were kept out of the saved colors.
        auto saved = m_SavedProperties.m_Colors.find(entry.first);
        if (saved == m_SavedProperties.m_Colors.end())
            continue;
        // Converts a copy. Written back to the saved color, the conversion would be applied once
        // more on every rebuild.
        ColorRGBAf c = saved->second;
        if (linear && m_PropertySheet->IsColorProperty(entry.first))
            c = GammaToLinearSpace(c);
        m_PropertySheet->SetVectorXYZW(entry.first, c.r, c.g, c.b, c.a);
    }
    for (const auto& entry : defaults.GetTexturesMap())
    {
        const OrbelTexEnv& saved = m_SavedProperties.m_TexEnvs.find(entry.first)->second;
        m_PropertySheet->SetTextureWithPlacement(entry.first, saved.m_Texture.Resolve(), saved.m_Scale.x, saved.m_Scale.y, saved.m_Offset.x,
                                                 saved.m_Offset.y);
    }
    // Comes last, because the hashes are computed from the finished sheet.
    UpdateHashes();
}

// Gives every caller a sheet to work on. The reference must not be kept across SetShader, a wake
// or a property copy, which release the sheet.
Vexil::PropertySheet& Material::EnsureSheet()
{
    if (!m_PropertySheet)
        BuildPropertySheet();
    if (!m_PropertySheet)
    {
        // Without a runtime shader the material still answers from an empty sheet.
        m_PropertySheet = new Vexil::PropertySheet();
        m_PropertySheet->SetOwner(this);
    }
    return *m_PropertySheet;
}

Vexil::PropertySheet* Material::GetPropertySheet()
{
    return &EnsureSheet();
}

void Material::UpdateHashes()
{
    // Zeroed first, so a material without its own runtime shader or without a sheet ends with
    // hashes of 0 and no leftovers.
    m_ShadowCasterHash = m_ShadowCollectorHash = m_PropertiesHash = 0;
    Shader* shader = m_Shader.Resolve();
    Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || !m_PropertySheet)
        return;
    const int sub = shader->GetActiveSubShaderIndex();
    if (Vexil::Pass* caster = shader->GetShadowCasterPass(sub))
        m_ShadowCasterHash = caster->GetState().ComputeParameterHash(m_ShaderKeywordSet, m_PropertySheet);
    if (Vexil::Pass* collector = shader->GetShadowCollectorPass(sub))
        m_ShadowCollectorHash = collector->GetState().ComputeParameterHash(m_ShaderKeywordSet, m_PropertySheet);
    // Covers just the names the shader refers to; a value under another name does not change the
    // hash.
    m_PropertiesHash = Vexil::ComputePropertyValuesHash(runtime->GetReferencedNames(), m_PropertySheet);
    // Passes keep states per properties hash, so a new hash is passed on with the sheet it was
    // computed from, before a pass is applied with it.
    runtime->UpdatePassStates(m_PropertiesHash, m_PropertySheet);
}

// The cheaper form of UpdateHashes after one value changed: it recomputes just the hashes that
// this name feeds. Setters call it after writing the sheet, since the hashes read the new value
// from there.
void Material::UpdateHashesForProperty(FastPropertyName name)
{
    Shader* shader = m_Shader.Resolve();
    Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || !m_PropertySheet)
        return;
    const int sub = shader->GetActiveSubShaderIndex();
    Vexil::Pass* caster = shader->GetShadowCasterPass(sub);
    // The usage set holds property indices, so the name is looked up by its index. A caster that
    // does not use the property keeps its hash.
    if (caster && caster->GetPropertyUsage().names.count(name.index))
        m_ShadowCasterHash = caster->GetState().ComputeParameterHash(m_ShaderKeywordSet, m_PropertySheet);
    Vexil::Pass* collector = shader->GetShadowCollectorPass(sub);
    if (collector && collector->GetPropertyUsage().names.count(name.index))
        m_ShadowCollectorHash = collector->GetState().ComputeParameterHash(m_ShaderKeywordSet, m_PropertySheet);
    const dynamic_array<FastPropertyName>& names = runtime->GetReferencedNames();
    if (std::find(names.begin(), names.end(), name) != names.end())
    {
        m_PropertiesHash = Vexil::ComputePropertyValuesHash(names, m_PropertySheet);
        runtime->UpdatePassStates(m_PropertiesHash, m_PropertySheet);
    }
}

int Material::GetPassCount()
{
    Shader* shader = GetShader();
    Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    // Without subshaders there is no active one to ask.
    if (!runtime || runtime->GetSubShaderCount() == 0)
        return 0;
    return runtime->GetActiveSubShader().GetPassCount();
}

int Material::GetRenderQueue() const
{
    // 0 is a valid custom queue; only negative values fall through to the shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    return shader ? shader->GetRenderQueue() : Vexil::kQueueGeometry;
}

std::string Material::GetTag(const std::string& tag, bool activeOnly, const std::string& defaultValue) const
{
    // Resolves the own shader only, so tags of the error shader are never reported as the
    // material's.
    Shader* shader = m_Shader.Resolve();
    Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || runtime->GetSubShaderCount() == 0)
        return defaultValue;
    const int value = runtime->GetTag(GetShaderTagID(tag), activeOnly);
    // -1 means the tag was not found; other values are IDs that are turned back into text.
    return value == -1 ? defaultValue : GetShaderTagName(value);
}

bool Material::HasProperty(FastPropertyName name)
{
    return EnsureSheet().HasProperty(name);
}

// --- passes

const VertexChannelBinding* Material::SetPass(int passIndex, int subShaderIndex)
{
    // The material's keywords hold for this one call. Global bits 0011 and material bits 0110 give
    // 0111 during the pass, then 0011 again. A return added before the restore would leave the
    // material's keywords on for everything drawn later.
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.low |= m_ShaderKeywordSet.low;
    GlobalShaderKeywords.high |= m_ShaderKeywordSet.high;
    Shader* shader = GetShader();
    // Building the sheet also computes the properties hash that is passed on below.
    if (!m_PropertySheet)
        BuildPropertySheet();
    if (m_PropertiesChanged)
        ClearPassCache();
    const VertexChannelBinding* channels = nullptr;
    if (shader)
        channels = shader->ApplyPass(subShaderIndex, passIndex, m_PropertiesHash, &EnsureSheet());
    GlobalShaderKeywords = saved;
    return channels;
}

const VertexChannelBinding* Material::ApplyPassOf(Vexil::Pass* pass)
{
    // Tested before the global keywords are touched, so nothing needs restoring on this way out.
    if (!pass)
        return nullptr;
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.low |= m_ShaderKeywordSet.low;
    GlobalShaderKeywords.high |= m_ShaderKeywordSet.high;
    const VertexChannelBinding* channels = Vexil::ApplyShaderPass(*pass, m_PropertiesHash, &EnsureSheet());
    GlobalShaderKeywords = saved;
    return channels;
}

const VertexChannelBinding* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    // No shader, or the material's own one, takes the normal path.
    if (!shader || shader == m_Shader.Resolve())
        return SetPass(passIndex, subShaderIndex);
    Vexil::RuntimeShader* runtime = shader->GetRuntimeShader();
    // Both indices are checked here, before they are used to fetch the subshader and the pass.
    if (!runtime || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    Vexil::SubShader& sub = runtime->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= sub.GetPassCount())
        return nullptr;
    // The other shader's pass runs with this material's keywords, hash and sheet.
    return ApplyPassOf(&sub.GetPass(passIndex));
}

const VertexChannelBinding* Material::SetShadowCasterPass(Shader* shader, int subShaderIndex)
{
    // Without a replacement shader the material's own is used, or the error shader. If the shader
    // has no such pass, ApplyPassOf gets null and returns null.
    Shader* target = shader ? shader : GetShader();
    return target ? ApplyPassOf(target->GetShadowCasterPass(subShaderIndex)) : nullptr;
}

const VertexChannelBinding* Material::SetShadowCollectorPass(Shader* shader, int subShaderIndex)
{
    Shader* target = shader ? shader : GetShader();
    return target ? ApplyPassOf(target->GetShadowCollectorPass(subShaderIndex)) : nullptr;
}

// --- property values

void Material::SetFloat(FastPropertyName name, float value)
{
    // Has to come before the lookup: building the sheet may add the saved entry that is searched
    // for next.
    Vexil::PropertySheet& sheet = EnsureSheet();
    // Only an existing saved entry is updated. A value under a name that is not in the saved map
    // lives in the sheet alone and is gone after the next rebuild.
    auto saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    sheet.SetFloat(name, value);
    m_PropertiesChanged = true;
    // Follows the write to the sheet, from which the hash is computed.
    UpdateHashesForProperty(name);
}

float Material::GetFloat(FastPropertyName name)
{
    const auto& floats = EnsureSheet().GetFloatsMap();
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    Vexil::PropertySheet& sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_Colors.find(name);
    // The saved color is kept as given, in gamma space; only the sheet receives the converted
    // value.
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    const ColorRGBAf value = IsMaterialColorSpaceLinear() && sheet.IsColorProperty(name) ? GammaToLinearSpace(color) : color;
    sheet.SetVectorXYZW(name, value.r, value.g, value.b, value.a);
    m_PropertiesChanged = true;
    UpdateHashesForProperty(name);
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    if (!CheckComponent(component, name, GetInstanceID()))
        return;
    Vexil::PropertySheet& sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_Colors.find(name);
    // Treats r, g, b and a as four floats in a row, so component 3 is alpha; CheckComponent has
    // ruled out other indices.
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    // Alpha is never converted.
    const bool convert = component < 3 && IsMaterialColorSpaceLinear() && sheet.IsColorProperty(name);
    sheet.SetVectorComponent(name, component, convert ? GammaToLinearSpace(value) : value);
    m_PropertiesChanged = true;
    UpdateHashesForProperty(name);
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    Vexil::PropertySheet& sheet = EnsureSheet();
    const auto& vectors = sheet.GetVectorsMap();
    auto it = vectors.find(name);
    // An unknown name gives four zeros, alpha included.
    if (it == vectors.end())
        return {0, 0, 0, 0};
    const ColorRGBAf value{it->second.x, it->second.y, it->second.z, it->second.w};
    // Undoes the conversion of SetColor, so in linear color space callers still get gamma values.
    return IsMaterialColorSpaceLinear() && sheet.IsColorProperty(name) ? LinearToGammaSpace(value) : value;
}

void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    // There is no saved map for matrices, so the value lives only in the sheet until that is
    // rebuilt.
    EnsureSheet().SetMatrix(name, 16, matrix.m_Data);
    m_PropertiesChanged = true;
    UpdateHashesForProperty(name);
}

Matrix4x4f Material::GetMatrix(FastPropertyName name)
{
    int count = 0;
    const float* values = EnsureSheet().FindMatrixEntry(name, count);
    Matrix4x4f result;
    // Only an entry of exactly 16 floats is a full matrix; a missing or shorter one gives the
    // identity.
    if (values && count == 16)
        std::copy(values, values + 16, result.m_Data);
    else
        result.SetIdentity();
    return result;
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    Vexil::PropertySheet& sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    Shader* own = m_Shader.Resolve();
    // The saved reference is updated in any case, the sheet only when the material's own shader
    // has a runtime shader.
    if (own && own->GetRuntimeShader())
    {
        sheet.SetTexture(name, texture);
        m_PropertiesChanged = true;
    }
    UpdateHashesForProperty(name);
}

Texture* Material::GetTexture(FastPropertyName name) const
{
    // Reads the saved reference and not the sheet, so the method stays const and builds nothing.
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved == m_SavedProperties.m_TexEnvs.end() ? nullptr : saved->second.m_Texture.Resolve();
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    Vexil::PropertySheet& sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    sheet.SetTextureOffset(name, offset.x, offset.y);
    m_PropertiesChanged = true;
    UpdateHashesForProperty(name);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    Vexil::PropertySheet& sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    sheet.SetTextureScale(name, scale.x, scale.y);
    m_PropertiesChanged = true;
    UpdateHashesForProperty(name);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (!CheckComponent(component, name, GetInstanceID()))
        return;
    Vexil::PropertySheet& sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // Components 0 and 1 are the scale's x and y, 2 and 3 the offset's. Component 3 picks the
        // offset, and 3 & 1 gives index 1, its y.
        Vector2f& target = component < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        target[component & 1] = value;
    }
    sheet.SetTextureScaleOffsetComponent(name, component, value);
    m_PropertiesChanged = true;
    UpdateHashesForProperty(name);
}

Vector2f Material::GetTextureOffset(FastPropertyName name)
{
    // The sheet answers first, then the saved value; a name known to neither has no offset.
    if (const TexEnv* env = EnsureSheet().GetTexEnv(name))
        return {env->m_Offset[0], env->m_Offset[1]};
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved == m_SavedProperties.m_TexEnvs.end() ? Vector2f{0.0f, 0.0f} : saved->second.m_Offset;
}

Vector2f Material::GetTextureScale(FastPropertyName name)
{
    if (const TexEnv* env = EnsureSheet().GetTexEnv(name))
        return {env->m_Scale[0], env->m_Scale[1]};
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    // The fallback is 1, not 0: an unknown texture counts as unscaled.
    return saved == m_SavedProperties.m_TexEnvs.end() ? Vector2f{1.0f, 1.0f} : saved->second.m_Scale;
}

void Material::SetBuffer(FastPropertyName name, ComputeBufferID buffer)
{
    EnsureSheet().SetBuffer(name, buffer);
    m_PropertiesChanged = true;
}

// --- keywords

void Material::BuildShaderKeywordSet()
{
    // Emptied first, or keywords removed from the list would stay enabled.
    m_ShaderKeywordSet.Reset();
    for (const std::string& keyword : m_ShaderKeywords)
        m_ShaderKeywordSet.Enable(GetShaderKeywordIndex(keyword));
}

void Material::SetShaderKeywords(const std::vector<std::string>& keywords)
{
    m_ShaderKeywords = keywords;
    BuildShaderKeywordSet();
    // The keyword set is an input of both shadow hashes.
    UpdateHashes();
}

void Material::EnableKeyword(const std::string& keyword)
{
    // Enabling a keyword that is already listed changes nothing and skips the rebuild.
    if (std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), keyword) != m_ShaderKeywords.end())
        return;
    m_ShaderKeywords.push_back(keyword);
    BuildShaderKeywordSet();
    UpdateHashes();
}

void Material::DisableKeyword(const std::string& keyword)
{
    auto it = std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), keyword);
    if (it == m_ShaderKeywords.end())
        return;
    // Removes one entry and rebuilds the set from the rest, so a name that SetShaderKeywords
    // stored twice stays enabled until its second entry goes too.
    m_ShaderKeywords.erase(it);
    BuildShaderKeywordSet();
    UpdateHashes();
}

// --- interpolation and copies

void Material::Lerp(Material& start, Material& end, float t)
{
    Vexil::PropertySheet& a = start.EnsureSheet();
    Vexil::PropertySheet& b = end.EnsureSheet();
    Vexil::PropertySheet& sheet = EnsureSheet();
    m_PropertiesChanged = true;
    // A t of 1.5 counts as 1, so the result never runs past the end material. Only the sheet
    // receives the blend; the saved values keep what they had.
    sheet.Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

void Material::CopyPropertiesFromScriptMaterial(Material* source)
{
    if (!source)
    {
        ErrorStringObject("Trying to copy properties from null material.", GetInstanceID());
        return;
    }
    CopyPropertiesFromMaterial(*source);
}

void Material::CopyPropertiesFromMaterial(Material& source)
{
    // Releasing the own sheet first would lose the values only the sheet holds.
    if (&source == this)
        return;
    // Replaces the saved maps as a whole. This material keeps its own shader, keywords and render
    // queue.
    m_SavedProperties = source.m_SavedProperties;
    TakeSheetCopyOf(source);
    m_PropertiesChanged = true;
    // Computed anew and not taken from the source, because the own shader and keywords may differ
    // from the source's.
    UpdateHashes();
}
