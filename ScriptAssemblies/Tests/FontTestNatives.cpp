/*
 * Makes a dynamic font in code from a font file's bytes, edits a font's kerning table and reads a
 * text mesh's rebuild counter.
 */
#include "FontTestNatives.h"

#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Text/TextMesh.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <fstream>
#include <iterator>

Font* FontTest_MakeDynamicFont(const std::string& path, int size)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and an empty one both leave no bytes, so both give null before any object is
    // made.
    if (bytes.empty())
        return nullptr;
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    Font* font = static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font->AssignNewInstanceID();
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->GetFontData() = bytes;
    font->GetFontNamesRef() = {"Test Font"};
    font->SetTexture(PPtr<Texture>(texture));
    // Runs last, once mode, size, bytes, names and texture are all set for it to work from.
    font->OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}

void FontTest_AddKerningPair(Font* font, int first, int second, float adjustment)
{
    std::vector<KerningPair>& pairs = font->GetKerningPairs();
    pairs.push_back(KerningPair{{uint16_t(first), uint16_t(second)}, adjustment});
    // Orders by the character pair, first then second: (65, 86) comes before (65, 87). An equal
    // pair is kept as another entry, not replaced.
    std::sort(pairs.begin(), pairs.end(), [](const KerningPair& a, const KerningPair& b) { return a.first < b.first; });
}

int FontTest_TextMeshRebuildCount(TextMesh* textMesh) { return textMesh->GetRebuildCount(); }
