/*
 * Builds a dynamic font with its material and a blank glyph texture in memory from a face file on
 * disk. The face is read and measured before any object is created, so a failure leaves the
 * caller's struct as it was. The objects are then made in the order of their references: the
 * material takes the texture, and the font takes both. They are handed back through the struct and
 * not deleted here.
 */
#include "DemoData/DemoFont.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Text/FontRasterizer.h"
#include "Textures/Texture2D.h"

#include <cstring>
#include <fstream>
#include <iterator>

const int kBuiltinFontLocalID = 10102;
const int kBuiltinFontMaterialLocalID = 10100;
const int kBuiltinFontTextureLocalID = 10103;
const char* const kBuiltinFontSourcePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace
{
// Used both to measure the face and as the stored font size, so the ascent and line spacing match
// that size.
const int kBuiltinFontSize = 16;
const int kBuiltinFontTextureSide = 256;
} // namespace

bool MakeDemoBuiltinFont(Shader* shader, DemoBuiltinFont& made, std::string* error)
{
    std::ifstream in(kBuiltinFontSourcePath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    float ascent = 0, lineSpacing = 0;
    // A file that cannot be opened gives no bytes, so the empty test covers a missing file as well
    // as an empty one.
    if (bytes.empty() || !MeasureFontFace(bytes, kBuiltinFontSize, ascent, lineSpacing))
    {
        if (error)
            *error = std::string("cannot read the built-in font from ") + kBuiltinFontSourcePath;
        return false;
    }

    made.texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    made.texture->Reset();
    made.texture->SetName("Font Texture");
    made.texture->InitTexture(kBuiltinFontTextureSide, kBuiltinFontTextureSide, kTexFormatAlpha8, 0, 1);
    // Alpha8 takes one byte a pixel, so 256 x 256 clears 65536 bytes; another format would need
    // another count.
    std::memset(made.texture->GetRawImageData(0), 0, size_t(kBuiltinFontTextureSide) * kBuiltinFontTextureSide);

    made.material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    made.material->Reset();
    made.material->SetName("Font Material");
    made.material->SetShader(shader);
    // Written after the shader is set, so this colour and texture are the values that stand.
    OrbelPropertySheet& saved = made.material->GetSavedPropertiesForWrite();
    saved.m_Colors[FastPropertyName("_Color")] = {1.0f, 1.0f, 1.0f, 1.0f};
    saved.m_TexEnvs[FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(made.texture);

    made.font = static_cast<Font*>(Object::CreateObjectOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    made.font->Reset();
    made.font->SetName("Arial");
    made.font->SetConvertCase(Font::kDynamicFont);
    made.font->SetFontSize(kBuiltinFontSize);
    made.font->SetAscent(ascent);
    made.font->SetLineSpacing(lineSpacing);
    made.font->GetFontNamesRef() = {"Arial"};
    // The font carries the whole face file, though it goes by the name Arial.
    made.font->GetFontData() = bytes;
    made.font->SetMaterial(PPtr<Material>(made.material));
    made.font->SetTexture(PPtr<Texture>(made.texture));
    return true;
}
