/*
 * Stores the text through the raw setter first, then replaces it with only its bytes 0 to 126 when
 * it fails the UTF-8 check and the caller did not ask to keep it raw.
 */
#include "ObjectModel/TextAsset.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(TextAsset)

namespace
{
bool IsValidUTF8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A lone 0xC3 at the end needs one more byte: 0 + 1 >= 1 rejects it before text[i + k]
        // could read past the end.
        if (follow < 0 || i + follow >= text.size() + (follow == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}
}

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_PathName, "m_PathName");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

void TextAsset::SetScriptText(const std::string& text, bool keepRaw)
{
    SetScriptTextRaw(text);
    if (keepRaw || IsValidUTF8(text))
        return;
    m_Script.clear();
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 126)
            m_Script.push_back(c);
}
