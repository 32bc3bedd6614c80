#pragma once
// Dynamic fonts made from font files for the C# font tests, and the font class for the host.

#include <string>

class Font;

void RegisterFontTestClasses();
// A dynamic font of the file's bytes at the size, with its own texture; null when the file
// cannot be read.
Font* FontTest_MakeDynamicFont(const std::string& path, int size);
