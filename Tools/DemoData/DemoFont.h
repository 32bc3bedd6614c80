#pragma once

// The built-in font "Arial.ttf" of the demo data: a dynamic font holding the bytes of DejaVu Sans
// (Debian's fonts-dejavu-core), 16 pixels, with metrics from FreeType, its material on the
// "Text/Font" shader and its glyph texture.

#include <string>

class Font;
class Material;
class Shader;
class Texture2D;

extern const int kBuiltinFontLocalID;
extern const int kBuiltinFontMaterialLocalID;
extern const int kBuiltinFontTextureLocalID;
// Where the font file comes from.
extern const char* const kBuiltinFontSourcePath;

struct DemoBuiltinFont
{
    Font* font = nullptr;
    Material* material = nullptr;
    Texture2D* texture = nullptr;
};

// False, with the reason, when the font file cannot be read or FreeType cannot open it.
bool MakeDemoBuiltinFont(Shader* shader, DemoBuiltinFont& made, std::string* error);
