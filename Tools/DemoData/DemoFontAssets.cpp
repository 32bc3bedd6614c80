#include "DemoData/DemoAssets.h"

#include "ObjectModel/ClassRegistry.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "Text/Font.h"
#include "Textures/Texture2D.h"

bool BuiltinFontAssets::Make(MadeObjects& made, const ShaderAssets& shaders, std::string* error)
{
    if (!IsClassRegistered(Font::kClassID) || !IsClassRegistered(Material::kClassID) || !IsClassRegistered(Texture2D::kClassID))
        return true;
    if (!MakeDemoBuiltinFont(shaders.Find("Text/Font"), m_Font, error))
        return false;
    made.Add(*m_Font.texture);
    made.Add(*m_Font.material);
    made.Add(*m_Font.font);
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
