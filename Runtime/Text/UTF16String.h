#pragma once

#include <cstdint>
#include <string>

// The text type of the text stack and the GUI: 16-bit code units, owned (a copy in string
// memory) or borrowed from a caller that keeps them alive.
struct UTF16String
{
    uint16_t* text = nullptr;
    int length = 0;
    bool owned = false;

    UTF16String() = default;
    // Converted from UTF-8; empty when the bytes are not valid UTF-8.
    explicit UTF16String(const std::string& utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String() { Release(); }

    void CopyFrom(const uint16_t* units, int count);
    // Refers to the caller's units without copying them.
    void Borrow(uint16_t* units, int count);
    void Release();
    bool operator==(const UTF16String& other) const;
};
