#pragma once
// Dynamic fonts made from font files for the C# font tests, kerning pairs added to fonts and the
// rebuild count of text meshes.

#include <string>

class Font;

// A dynamic font of the file's bytes at the size, with its own texture; null when the file
// cannot be read.
Font* FontTest_MakeDynamicFont(const std::string& path, int size);
// Adds the pair (first, second) with the adjustment in font pixels, keeping the pairs sorted.
void FontTest_AddKerningPair(Font* font, int first, int second, float adjustment);

class TextMesh;
int FontTest_TextMeshRebuildCount(TextMesh* textMesh);
