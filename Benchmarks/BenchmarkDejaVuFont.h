#pragma once
// A dynamic DejaVu Sans font at 16 pixels with a texture of its own, for the benchmarks that lay
// out or measure text; the texture and text classes must be registered first.
#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Textures/Texture2D.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

inline const char* const kBenchmarkDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::vector<uint8_t> ReadBenchmarkFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Font* MakeBenchmarkDejaVuFont(Texture2D*& texture)
{
    texture = CreateObjectFromCode<Texture2D>();
    Font* font = static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font->AssignNewInstanceID();
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->GetFontNamesRef() = {"DejaVu Sans"};
    font->GetFontData() = ReadBenchmarkFile(kBenchmarkDejaVuSans);
    font->SetTexture(PPtr<Texture>(texture));
    font->OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}
