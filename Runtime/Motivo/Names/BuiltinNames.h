#pragma once

#include <cstdint>

namespace motivo
{
// The built-in value names under their IDs (the CRC-32 of the name), in a fixed order that
// callers index: 43 is "GravityWeight".
struct BuiltinName
{
    uint32_t id;
    const char* name;
};

enum
{
    kBuiltinNameCount = 103,
    kBuiltinGravityWeight = 43,
};

// The table of kBuiltinNameCount entries, built on the first call (safely against concurrent
// first calls) and kept until the program ends.
const BuiltinName* GetBuiltinNameTable();
// The ID of entry index (0 ... kBuiltinNameCount - 1; not checked).
uint32_t GetBuiltinNameID(int index);
} // namespace motivo
