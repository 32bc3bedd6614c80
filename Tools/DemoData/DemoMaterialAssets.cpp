// The materials: the demo's and the game's, and the built-in ones on one shader.
#include "DemoData/DemoAssets.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneBuilder.h"

#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Resources/ResourceManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include <string>
#include <vector>

// Builds Material objects and hands them to a SerializedFileWriter or a ResourceManager.
// BuiltinMaterial makes one white material on a shader found by name and writes or maps it under a
// fixed local ID. MaterialAssets::Make reads materials from content files, resolving their shader
// and texture references by name, so the shaders and textures have to exist before it runs. It
// fills the lists that Collect, Find and Configure read, and uses Find itself to refuse a repeated
// name.
BuiltinMaterial::BuiltinMaterial(MadeObjects& made, const ShaderAssets& shaders, const char* name, const char* shaderName, int32_t localID)
    : m_LocalID(localID)
{
    Shader* shader = shaders.Find(shaderName);
    // Without the class or the shader no material is made, and AddTo and MapInto then do nothing.
    if (!IsClassRegistered(Material::kClassID) || !shader)
        return;
    m_Material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Material->Reset();
    m_Material->SetName(name);
    m_Material->SetShader(shader);
    OrbelPropertySheet& saved = m_Material->GetSavedPropertiesForWrite();
    saved.m_Colors[FastPropertyName("_Color")] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The subscript alone adds the entry with its default value, so the property is saved though
    // no texture is set.
    saved.m_TexEnvs[FastPropertyName("_MainTex")];
    made.Add(*m_Material);
}

void BuiltinMaterial::AddTo(SerializedFileWriter& writer) const
{
    if (m_Material)
        writer.AddObject(m_Material, m_LocalID);
}

void BuiltinMaterial::MapInto(SerializedFileWriter& writer, int& builtinFileID) const
{
    if (m_Material)
        MapBuiltinInto(writer, builtinFileID, *m_Material, m_LocalID);
}

namespace
{
// A material file's reference: a shader of the folder's by name for its shader, a demo texture by
// name for a texture property. A class the writing leaves out (a test's) makes the reference none.
int32_t ResolveMaterialReference(const ShaderAssets& shaders, const TextureAssets& textures, const ContentReference& reference,
                                 const std::string& type, std::string* why)
{
    // Each fault here stores its message and then returns 0 through the comma operator.
    // kContentReferenceNone is the other outcome without an object, and it leaves no message.
    if (reference.asset.empty())
        return *why = "a material's reference names an asset ({asset: NAME})", 0;
    if (type == "PPtr<Shader>")
    {
        if (!IsClassRegistered(Shader::kClassID))
            return kContentReferenceNone;
        const Shader* shader = shaders.Find(reference.asset.c_str());
        return shader != nullptr ? shader->GetInstanceID() : (*why = "no shader '" + reference.asset + "' among the folder's", 0);
    }
    if (type == "PPtr<Texture>")
    {
        // Tested before the lookup: TextureAssets makes nothing for an unregistered class, so Find
        // would come back empty and a valid name would be reported as a fault.
        if (!IsClassRegistered(Texture2D::kClassID))
            return kContentReferenceNone;
        const Texture2D* texture = textures.Find(reference.asset.c_str());
        return texture != nullptr ? texture->GetInstanceID() : (*why = "no texture '" + reference.asset + "' among the folder's", 0);
    }
    return *why = "a material's " + type + " is not written from content", 0;
}
} // namespace

bool MaterialAssets::Make(MadeObjects& made, const ShaderAssets& shaders, const TextureAssets& textures, const DemoDataOptions& options,
                          std::string* error)
{
    if (!IsClassRegistered(Material::kClassID))
        return true;
    // The demo's materials, then the game's own after them.
    std::vector<std::string> files = {options.demoContentFolder + "/" + kMaterialsContentFile};
    // The order decides which file is blamed for a shared name: the demo's material stands and the
    // game's is refused.
    if (options.game)
        files.push_back(options.gameContentFolder + "/" + kMaterialsContentFile);
    const ContentReferenceResolver resolve = [&shaders, &textures](const ContentReference& reference, const std::string& type, std::string* why) {
        return ResolveMaterialReference(shaders, textures, reference, type, why);
    };
    for (const std::string& file : files)
    {
        std::vector<ContentAsset> assets;
        if (!ReadContentAssetsFile(file, "Material", assets, error))
            return false;
        for (const ContentAsset& asset : assets)
        {
            // Find searches the materials made so far from both files, so a name may be given once
            // across them.
            if (Find(asset.name.c_str()) != nullptr)
                return SetError(error, asset.mark.Text() + ": a material named '" + asset.name + "' is given before"), false;
            auto* material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            material->Reset();
            material->SetName(asset.name.c_str());
            // Recorded before its fields are set, so a material whose fields fail is already held
            // in both places when Make returns false.
            made.Add(*material);
            m_Materials.push_back(material);
            if (!SceneBuilder::SetContentObjectFields(*material, asset.fields, "material " + asset.name, error, resolve))
                return false;
            // The shader's other properties join the saved ones with its defaults.
            material->SetShader(material->GetShader());
            // A material not marked as a resource is still collected and found by name, but
            // Configure does not add it.
            if (asset.resource)
                m_Resources.push_back(material);
        }
    }
    return true;
}

void MaterialAssets::Collect(std::vector<Object*>& assets) const
{
    assets.insert(assets.end(), m_Materials.begin(), m_Materials.end());
}

Material* MaterialAssets::Find(const char* name) const
{
    return FindAssetNamed(m_Materials, name);
}

void MaterialAssets::Configure(ResourceManager& resources) const
{
    // The key is the name in lower case: "Rider Suit" is added as "rider suit".
    for (Material* material : m_Resources)
        resources.AddResource(ToLowerASCII(material->GetName()), material);
}
