/*
 * Finds shaders by name for the rest of the engine and for shaders that refer to other shaders.
 * The serialized list maps each shader to its name; a second index from name to shader is derived
 * from it and must be rebuilt whenever the list changes. A name that is not found is tried once
 * more under its newer name from a fixed table. ResolveShaderReference uses this search for
 * unbaked shaders and records the results as dependencies, while baked ones are resolved from
 * their dependency list alone.
 */
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>
#include <cstring>

namespace
{
// Hide and do not save: a shader made for the session only.
const int kHideAndDontSave = 13;

// Pairs of old and new name. The match is exact, so the leading spaces are part of the old names,
// and a result is not looked up in the table again: each entry must give the final name.
const char* const kRenamedShaders[][2] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
}

ORBEL_IMPLEMENT_CLASS(ScriptMapper)

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Shaders);
    // The name index is not transferred, so it has to be rebuilt once the list has been read or
    // its references remapped.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapping())
        RebuildNameIndex();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ScriptMapper::~ScriptMapper() = default;

void ScriptMapper::RebuildNameIndex()
{
    m_NameIndex.clear();
    // Several shaders may share a name; all of them are indexed, and FindByName chooses between
    // them.
    for (const auto& entry : m_Shaders.m_ObjectToName)
        m_NameIndex.emplace(entry.second, entry.first);
}

// A shader already in the list keeps its first name and the index is left alone; a new name for it
// is ignored.
void ScriptMapper::AddShader(const PPtr<Shader>& shader, const std::string& name)
{
    if (m_Shaders.m_ObjectToName.emplace(shader, name).second)
        RebuildNameIndex();
}

Shader* ScriptMapper::FindByName(const std::string& name) const
{
    Shader* answer = nullptr;
    auto range = m_NameIndex.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second.Resolve();
        if (!shader)
            continue;
        // The first shader that resolves is taken whatever its flags, and after that only one
        // without the hidden flags replaces it. For hidden A, visible B, visible C, hidden D the
        // answer is C; a hidden shader is returned only when no visible one has the name.
        if (!answer || shader->GetHideFlags() != kHideAndDontSave)
            answer = shader;
    }
    return answer;
}

// The name as given goes first, so a shader that really bears an old name wins over the one the
// table points to.
Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* shader = FindByName(name))
        return shader;
    const char* renamed = GetRenamedShaderName(name);
    return renamed ? FindByName(renamed) : nullptr;
}

ScriptMapper* GetScriptMapper()
{
    return GetManagerOfClass<ScriptMapper>(kScriptMapperIndex);
}

const char* GetRenamedShaderName(const std::string& oldName)
{
    for (const auto& pair : kRenamedShaders)
        if (oldName == pair[0])
            return pair[1];
    return nullptr;
}

Shader* ResolveShaderReference(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    const std::string saved = Vexil::GetParsedShaderName();
    Shader* answer = nullptr;
    if (baked)
    {
        // Baked shaders compare against the names the dependencies declare, read after
        // EnsureParsed. The first match in list order wins, whether by the given or the newer
        // name.
        const char* renamed = GetRenamedShaderName(name);
        // By index: parsing a dependency never touches this list, but stays safe if it did.
        for (size_t i = 0; i < dependencies.size() && !answer; ++i)
        {
            Shader* shader = dependencies[i].Resolve();
            if (!shader)
                continue;
            Shader::EnsureParsed(shader);
            const std::string& declared = shader->GetShaderName();
            if (declared == name || (renamed && declared == renamed))
                answer = shader;
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
        answer = mapper->FindShader(name);
    Vexil::RestoreParsedShaderName(saved);

    if (answer)
    {
        Shader::EnsureParsed(answer);
        // Each shader is recorded once, however often it is referred to. A failed search leaves
        // the list unchanged.
        if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(answer)) == dependencies.end())
            dependencies.push_back(PPtr<Shader>(answer));
    }
    return answer;
}
