/*
 * Resolves the runtime's "__Internal" imports from a map of names to functions. Registration
 * redirects that library name to a private one, which the fallback loader answers with a handle of
 * its own; the symbol lookup then goes through FindNativeEntry. The map has no lock.
 */
#include "Mono/NativeEntries.h"

#include <mono/metadata/loader.h>
#include <mono/utils/mono-dl-fallback.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace
{
// The library name "__Internal" imports are mapped to; only the fallback loader below knows it.
const char kEntriesLibrary[] = "__OrbelNativeEntries";
// Only the address serves as the library handle, which FindEntry compares; the value is not read.
int gEntriesHandle = 0;

std::map<std::string, void*>& Entries()
{
    static std::map<std::string, void*> entries;
    return entries;
}

void* LoadEntries(const char* name, int, char** error, void*)
{
    if (name != nullptr && std::strcmp(name, kEntriesLibrary) == 0)
        return &gEntriesHandle;
    if (error)
        *error = nullptr;
    return nullptr;
}

void* FindEntry(void* handle, const char* name, char** error, void*)
{
    void* function = handle == &gEntriesHandle ? FindNativeEntry(name) : nullptr;
    if (function == nullptr && error)
        *error = strdup("no native entry of that name is registered");
    return function;
}
}

void RegisterNativeEntries(const NativeEntry* entries, size_t count)
{
    static bool routed = false;
    if (!routed)
    {
        routed = true;
        mono_dl_fallback_register(LoadEntries, FindEntry, nullptr, nullptr);
        mono_dllmap_insert(nullptr, "__Internal", nullptr, kEntriesLibrary, nullptr);
    }
    // A name registered again takes the later function.
    for (size_t i = 0; i < count; ++i)
        Entries()[entries[i].name] = entries[i].function;
}

void* FindNativeEntry(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto found = Entries().find(name);
    return found == Entries().end() ? nullptr : found->second;
}
