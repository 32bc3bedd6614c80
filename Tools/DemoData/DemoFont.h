#pragma once

// The built-in font "Arial" of the built-in resources with its material and glyph texture, made
// from the demo content's font file (Content/Fonts.yaml), and the fixed local IDs they are stored
// under there.

class Font;
class Material;
class Texture2D;

const int kBuiltinFontLocalID = 10102;
const int kBuiltinFontMaterialLocalID = 10100;
const int kBuiltinFontTextureLocalID = 10103;

struct DemoBuiltinFont
{
    Font* font = nullptr;
    Material* material = nullptr;
    Texture2D* texture = nullptr;
};
