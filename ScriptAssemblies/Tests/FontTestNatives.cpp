#include "FontTestNatives.h"

#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Text/TextMesh.h"
#include "Textures/Texture2D.h"

#include <fstream>
#include <iterator>

Font* FontTest_MakeDynamicFont(const std::string& path, int size)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    font->OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}

int FontTest_TextMeshRebuildCount(TextMesh* textMesh) { return textMesh->GetRebuildCount(); }
