// The built-in font, its material and its glyph texture, from the demo content's font file.
#include "DemoData/DemoAssets.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneBuilder.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Text/FontRasterizer.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char kFontsContentFile[] = "Fonts.yaml";
// The largest glyph texture side the file may give (the devices' smallest texture limit).
const int kMostFontTextureSide = 4096;
// The largest face file taken (the largest faces of a script's whole character set are some tens
// of megabytes).
const size_t kLargestFace = 64u << 20;

// The glyph texture: its side and format by their stored names (its pixels are the glyph cache,
// blank until the player draws into it), an 8-bit alpha texture.
Texture2D* MakeFontTexture(const ContentAsset& asset, std::string* error)
{
    const std::string owner = "texture " + asset.name;
    if (!CheckContentKeys(asset.fields, {"m_Width", "m_Height", "m_TextureFormat"},
                          "the glyph texture " + asset.name + " (its pixels are the font's glyph cache)", error))
        return nullptr;
    const auto field = [&](const char* key) { return "field '" + std::string(key) + "' of " + owner; };
    int width = 0, height = 0, format = 0;
    if (!ReadContentIntIn(asset.fields.Get("m_Width"), asset.fields.mark, field("m_Width"), 1, kMostFontTextureSide, width, error) ||
        !ReadContentIntIn(asset.fields.Get("m_Height"), asset.fields.mark, field("m_Height"), 1, kMostFontTextureSide, height, error) ||
        !ReadContentIntIn(asset.fields.Get("m_TextureFormat"), asset.fields.mark, field("m_TextureFormat"), 0, 1 << 16, format, error))
        return nullptr;
    if (format != kTexFormatAlpha8)
        return ContentFaultAt(error, asset.fields.Get("m_TextureFormat")->mark,
                         "field 'm_TextureFormat' of " + owner + ": a glyph texture is Alpha8 (" + std::to_string(int(kTexFormatAlpha8)) + ")"),
               nullptr;
    auto* texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName(asset.name.c_str());
    texture->InitTexture(width, height, format, 0, 1);
    std::memset(texture->GetRawImageData(0), 0, size_t(width) * size_t(height));
    return texture;
}

// The face file a font's `m_FontData: {file: PATH}` names: an absolute path, or one under the
// content folder, never with a `..` step out of it.
bool ReadFontFace(const ContentNode& data, const std::string& contentFolder, const std::string& owner, std::vector<uint8_t>& bytes,
                  std::string* error)
{
    const ContentNode* file = data.Get("file");
    if (data.kind != ContentNode::kMap || data.keys.size() != 1 || file == nullptr || file->kind != ContentNode::kScalar || file->text.empty())
        return ContentFaultAt(error, data.mark, "field 'm_FontData' of " + owner + ": expects the face's file ({file: PATH})");
    const std::string& path = file->text;
    for (size_t start = 0; start <= path.size();)
    {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (path.compare(start, slash - start, "..") == 0)
            return ContentFaultAt(error, file->mark, "field 'm_FontData' of " + owner + ": the face's path '" + path + "' steps out with '..'");
        start = slash + 1;
    }
    const std::string where = path[0] == '/' ? path : contentFolder + "/" + path;
    // A face is a plain file of a font's size: a device or a pipe would be read without end.
    std::string face, why;
    if (!ReadPlainFile(where, kLargestFace, face, &why) || face.empty())
        return ContentFaultAt(error, file->mark, "cannot read the built-in font from " + where + " (it " + (why.empty() ? "is empty" : why) + ")");
    bytes.assign(face.begin(), face.end());
    return true;
}

// A reference of the font file: a shader of the folder's by name, or the file's texture or
// material by name. A shader class the writing leaves out (a test's) makes the reference none.
int32_t ResolveFontReference(const ShaderAssets& shaders, const DemoBuiltinFont& made, const ContentReference& reference,
                             const std::string& type, std::string* why)
{
    if (type == "PPtr<Shader>")
    {
        if (!IsClassRegistered(Shader::kClassID))
            return kContentReferenceNone;
        const Shader* shader = shaders.Find(reference.asset.c_str());
        return shader != nullptr ? shader->GetInstanceID() : (*why = "no shader '" + reference.asset + "' among the folder's", 0);
    }
    const Object* named = type == "PPtr<Material>" ? static_cast<const Object*>(made.material)
                          : type == "PPtr<Texture>" ? static_cast<const Object*>(made.texture)
                                                    : nullptr;
    if (named != nullptr && reference.asset == named->GetName())
        return named->GetInstanceID();
    return *why = "no asset '" + reference.asset + "' of type " + type + " before it in the font file", 0;
}
} // namespace

bool BuiltinFontAssets::Make(MadeObjects& made, const ShaderAssets& shaders, const DemoDataOptions& options, std::string* error)
{
    if (!IsClassRegistered(Font::kClassID) || !IsClassRegistered(Material::kClassID) || !IsClassRegistered(Texture2D::kClassID))
        return true;
    const std::string& folder = options.demoContentFolder;
    ContentNode root;
    std::vector<ContentAsset> assets;
    if (!ReadContentFile(folder + "/" + kFontsContentFile, root, error) || !ReadContentAssets(root, assets, error))
        return false;
    // Made in the file's order, which is this one: each names those before it.
    const char* const kClasses[] = {"Texture2D", "Material", "Font"};
    if (assets.size() != std::size(kClasses))
        return ContentFaultAt(error, root.mark, "the font file gives the font's texture, its material and the font, not " + std::to_string(assets.size()) + " assets");
    for (size_t i = 0; i < assets.size(); ++i)
        if (assets[i].className != kClasses[i])
            return ContentFaultAt(error, assets[i].mark,
                             "asset '" + assets[i].name + "' of the font file has class '" + assets[i].className + "', not " + kClasses[i]);

    m_Font.texture = MakeFontTexture(assets[0], error);
    if (m_Font.texture == nullptr)
        return false;
    made.Add(*m_Font.texture);

    const ContentAsset& material = assets[1];
    m_Font.material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Font.material->Reset();
    m_Font.material->SetName(material.name.c_str());
    made.Add(*m_Font.material);
    const ContentReferenceResolver resolve = [this, &shaders](const ContentReference& reference, const std::string& type, std::string* why) {
        return ResolveFontReference(shaders, m_Font, reference, type, why);
    };
    if (!SceneBuilder::SetContentObjectFields(*m_Font.material, material.fields, "material " + material.name, error, resolve))
        return false;
    // The shader's other properties join the saved ones with its defaults.
    m_Font.material->SetShader(m_Font.material->GetShader());

    const ContentAsset& font = assets[2];
    const std::string owner = "font " + font.name;
    ContentNode fields = font.fields;
    for (const char* measured : {"m_Ascent", "m_LineSpacing"})
        if (const ContentNode* given = fields.Get(measured))
            return ContentFaultAt(error, given->mark, "field '" + std::string(measured) + "' of " + owner + " is measured from the face, not given");
    ContentNode data;
    if (!TakeContentField(fields, "m_FontData", data))
        return ContentFaultAt(error, font.mark, owner + " gives no face file (m_FontData: {file: PATH})");
    std::vector<uint8_t> bytes;
    if (!ReadFontFace(data, folder, owner, bytes, error))
        return false;
    m_Font.font = static_cast<Font*>(Object::CreateObjectOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Font.font->Reset();
    m_Font.font->SetName(font.name.c_str());
    made.Add(*m_Font.font);
    if (!SceneBuilder::SetContentObjectFields(*m_Font.font, fields, owner, error, resolve))
        return false;
    // The face is read as a dynamic font: the player draws its glyphs into the texture.
    if (!m_Font.font->IsDynamic())
        return ContentFaultAt(error, fields.Get("m_ConvertCase") ? fields.Get("m_ConvertCase")->mark : font.mark,
                         "field 'm_ConvertCase' of " + owner + ": the built-in font is dynamic (-2)");
    if (m_Font.font->GetFontSize() < 1)
        return ContentFaultAt(error, fields.Get("m_FontSize") ? fields.Get("m_FontSize")->mark : font.mark, "field 'm_FontSize' of " + owner + " is below 1");
    float ascent = 0, lineSpacing = 0;
    if (!MeasureFontFace(bytes, m_Font.font->GetFontSize(), ascent, lineSpacing))
        return ContentFaultAt(error, data.mark, "cannot read the built-in font from " + data.Get("file")->text);
    m_Font.font->SetAscent(ascent);
    m_Font.font->SetLineSpacing(lineSpacing);
    m_Font.font->GetFontData() = bytes;
    return true;
}

void BuiltinFontAssets::AddTo(SerializedFileWriter& writer) const
{
    if (!m_Font.font)
        return;
    writer.AddObject(m_Font.texture, kBuiltinFontTextureLocalID);
    writer.AddObject(m_Font.material, kBuiltinFontMaterialLocalID);
    writer.AddObject(m_Font.font, kBuiltinFontLocalID);
}

void BuiltinFontAssets::MapInto(SerializedFileWriter& writer, int& builtinFileID) const
{
    if (m_Font.material)
        MapBuiltinInto(writer, builtinFileID, *m_Font.material, kBuiltinFontMaterialLocalID);
    if (m_Font.font)
        MapBuiltinInto(writer, builtinFileID, *m_Font.font, kBuiltinFontLocalID);
}
