#pragma once
// Dynamic fonts made from font files for the C# font tests and the rebuild count of text meshes.

#include <string>

class Font;

// A dynamic font of the file's bytes at the size, with its own texture; null when the file
// cannot be read.
Font* FontTest_MakeDynamicFont(const std::string& path, int size);

class TextMesh;
int FontTest_TextMeshRebuildCount(TextMesh* textMesh);
