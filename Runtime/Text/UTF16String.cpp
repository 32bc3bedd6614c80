/*
 * Builds, copies, borrows and frees 16-bit text, with the owned flag deciding whether Release
 * frees the buffer or only forgets it.
 */
#include "Text/UTF16String.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/UTF8.h"

#include <cstring>

UTF16String::UTF16String(const std::string& utf8)
{
    // Not valid UTF-8 throughout (a cut-off last sequence included): an empty text.
    if (utf8.empty() || !IsValidUTF8(utf8.data(), utf8.size()))
        return;
    // One unit per byte is enough: 1 to 3 bytes give one unit and 4 bytes give two, so a 4-byte
    // emoji reserves 4 units and uses 2.
    text = static_cast<uint16_t*>(ORBEL_MALLOC(kMemUTF16String, utf8.size() * sizeof(uint16_t)));
    owned = true;
    size_t units = 0;
    if (!UTF8ToUTF16Buffer(utf8.data(), utf8.size(), text, &units))
        units = 0;
    length = int(units);
}

UTF16String::UTF16String(const UTF16String& other) { CopyFrom(other.text, other.length); }

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        CopyFrom(other.text, other.length);
    return *this;
}

void UTF16String::CopyFrom(const uint16_t* units, int count)
{
    // The copy is made before Release, so the units may lie in this object's own buffer.
    uint16_t* copy = nullptr;
    if (count > 0)
    {
        copy = static_cast<uint16_t*>(ORBEL_MALLOC(kMemUTF16String, size_t(count) * sizeof(uint16_t)));
        std::memcpy(copy, units, size_t(count) * sizeof(uint16_t));
    }
    Release();
    text = copy;
    length = count > 0 ? count : 0;
    owned = copy != nullptr;
}

void UTF16String::Borrow(uint16_t* units, int count)
{
    Release();
    text = units;
    length = count;
    owned = false;
}

void UTF16String::Release()
{
    if (owned && text)
        ORBEL_FREE(kMemUTF16String, text);
    text = nullptr;
    length = 0;
    owned = false;
}

bool UTF16String::operator==(const UTF16String& other) const
{
    // Ownership plays no part in equality, and the length test keeps null pointers away from
    // memcmp.
    return length == other.length && (length == 0 || std::memcmp(text, other.text, size_t(length) * sizeof(uint16_t)) == 0);
}
