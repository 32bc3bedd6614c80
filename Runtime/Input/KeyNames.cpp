#include "Input/KeyNames.h"

#include <cstdio>
#include <map>

#include "Foundation/Memory/Allocation.h"

namespace
{
typedef std::map<int, std::string> CodeToName;
typedef std::map<std::string, int> NameToCode;

CodeToName* s_CodeToName = nullptr;
NameToCode* s_NameToCode = nullptr;

void AddRange(CodeToName& names, int firstCode, const char* const* list, int count)
{
    for (int i = 0; i < count; ++i)
        names[firstCode + i] = list[i];
}

void FillCodeNames(CodeToName& names)
{
    static const char* const kSingles[] = {"backspace", "tab", "clear", "return", "pause", "escape", "space"};
    static const int kSingleCodes[] = {8, 9, 12, 13, 19, 27, 32};
    for (int i = 0; i < 7; ++i)
        names[kSingleCodes[i]] = kSingles[i];

    for (int c = 33; c <= 64; ++c)
        if (c != 37)
            names[c] = std::string(1, char(c));
    for (int c = 91; c <= 122; ++c)
        names[c] = std::string(1, char(c));
    names[127] = "delete";

    char buffer[64];
    for (int i = 0; i < 96; ++i)
    {
        std::snprintf(buffer, sizeof(buffer), "world %d", i);
        names[160 + i] = buffer;
    }

    static const char* const kKeypad[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
                                          "[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"};
    AddRange(names, 256, kKeypad, 17);
    static const char* const kArrows[] = {"up", "down", "right", "left", "insert", "home", "end", "page up", "page down"};
    AddRange(names, 273, kArrows, 9);
    for (int i = 1; i <= 15; ++i)
    {
        std::snprintf(buffer, sizeof(buffer), "f%d", i);
        names[281 + i] = buffer;
    }
    static const char* const kModifiers[] = {
        "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl", "right alt",
        "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose", "help",
        "print screen", "sys req", "break", "menu", "power", "euro", "undo"};
    AddRange(names, 300, kModifiers, 23);
    for (int i = 0; i < 7; ++i)
    {
        std::snprintf(buffer, sizeof(buffer), "mouse %d", i);
        names[kMouseButton0 + i] = buffer;
    }
    for (int b = 0; b < 20; ++b)
    {
        std::snprintf(buffer, sizeof(buffer), "joystick button %d", b);
        names[kJoystickButton0 + b] = buffer;
    }
    for (int j = 1; j <= 11; ++j)
        for (int b = 0; b < 20; ++b)
        {
            std::snprintf(buffer, sizeof(buffer), "joystick %d button %d", j, b);
            names[kJoystickButton0 + 20 * j + b] = buffer;
        }
}
} // namespace

void InitializeKeyNames()
{
    if (s_CodeToName != nullptr)
        return;
    s_CodeToName = ORBEL_NEW(CodeToName, kMemInput)();
    s_NameToCode = ORBEL_NEW(NameToCode, kMemInput)();
    FillCodeNames(*s_CodeToName);
    // Walked in ascending code order: a name listed twice maps to the higher code.
    for (const auto& entry : *s_CodeToName)
        (*s_NameToCode)[entry.second] = entry.first;
}

void CleanupKeyNames()
{
    ORBEL_DELETE(s_CodeToName, kMemInput);
    ORBEL_DELETE(s_NameToCode, kMemInput);
    s_CodeToName = nullptr;
    s_NameToCode = nullptr;
}

int KeyCodeFromName(const std::string& name)
{
    if (s_NameToCode == nullptr)
        InitializeKeyNames();
    auto it = s_NameToCode->find(name);
    return it == s_NameToCode->end() ? 0 : it->second;
}

std::string KeyNameFromCode(int code)
{
    if (s_CodeToName == nullptr)
        InitializeKeyNames();
    auto it = s_CodeToName->find(code);
    return it == s_CodeToName->end() ? std::string() : it->second;
}
