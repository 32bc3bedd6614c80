#pragma once
#include <cstddef>

// Native functions that scripts import from the program itself ([DllImport("__Internal")]),
// found by entry name. The tables are generated at build time from the script assemblies
// (Runtime/Mono/NativeEntries.cmake), so every import has its function.
struct NativeEntry
{
    const char* name;
    void* function;
};

// Adds a table (ended by its count); the first call routes the runtime's "__Internal" imports
// to the registered entries. Before the runtime starts, on the main thread.
void RegisterNativeEntries(const NativeEntry* entries, size_t count);
// The function registered under the name, or null.
void* FindNativeEntry(const char* name);
