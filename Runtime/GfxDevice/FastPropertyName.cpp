/*
 * Turns shader property names into integer IDs and back through one registry guarded by a mutex.
 * Init looks a name up and, if it is new, lets ComputeID choose a built-in ID or the next ordinary
 * number, then stores a copy. GetName answers built-in IDs from the name arrays and searches the
 * registry for the rest.
 */
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/BuiltinShaderParams.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StlAllocator.h"

#include <zlib.h>

#include <cstring>
#include <map>
#include <mutex>

namespace
{
struct NameLess
{
    // The keys are pointers, so without this the map would compare addresses and miss equal text.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Every name ever initialised, built-in ones included, in byte-wise order. Names can be
// initialised while objects load on the loading thread, so the registry is guarded.
typedef std::map<const char*, int, NameLess, LabelledAllocator<std::pair<const char* const, int>, kMemShader>> PropertyNameRegistry;

PropertyNameRegistry* g_Registry = nullptr;
int g_NextOrdinaryID = 0;
std::mutex g_RegistryMutex;

// Must run under g_RegistryMutex, which protects the counter. "_ProjectionParams" is vector slot
// 36 and becomes 0x40000024.
int ComputeID(const char* name)
{
    int builtin = -1;
    if (FindBuiltinVector(name, builtin))
        return builtin | kBuiltinVectorNameBit;
    if (FindBuiltinMatrix(name, builtin))
        return static_cast<int>(builtin | kBuiltinMatrixNameBit);
    if (FindBuiltinTexture(name, builtin))
        return static_cast<int>(builtin | kBuiltinTextureNameBits);
    return g_NextOrdinaryID++;
}
}

void FastPropertyName::Init(const char* name)
{
    if (!name)
    {
        index = -1;
        return;
    }
    std::lock_guard<std::mutex> lock(g_RegistryMutex);
    if (!g_Registry)
    {
        BuildBuiltinParamTables();
        g_Registry = ORBEL_NEW(PropertyNameRegistry, kMemShader)();
    }
    auto found = g_Registry->find(name);
    if (found != g_Registry->end())
    {
        index = found->second;
        return;
    }
    index = ComputeID(name);
    // The registry needs its own copy, as the caller's text may be short-lived: Transfer passes
    // the buffer of a local string.
    const size_t length = std::strlen(name) + 1;
    char* copy = static_cast<char*>(OperatorNewArray(length));
    std::memcpy(copy, name, length);
    g_Registry->emplace(copy, index);
}

// Finds only names that already went through Init; a built-in name nobody has initialised gives -1
// too.
void FastPropertyName::InitFromHash(uint32_t hash28)
{
    index = -1;
    std::lock_guard<std::mutex> lock(g_RegistryMutex);
    if (!g_Registry)
        return;
    for (const auto& entry : *g_Registry)
        if (ComputePropertyNameHash(entry.first) == hash28)
            index = entry.second;
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return "<noninit>";
    // Built-in IDs can come from scripts as plain integers: an index past its table has no name.
    const uint32_t bits = static_cast<uint32_t>(index) & 0xC0000000u;
    const int builtin = BuiltinIndex();
    if (bits == kBuiltinTextureNameBits)
        return builtin < kBuiltinTextureCount ? GetBuiltinTextureName(builtin) : "<noninit>";
    if (bits == kBuiltinMatrixNameBit)
        return builtin < kBuiltinMatrixCount ? GetBuiltinMatrixName(builtin) : "<noninit>";
    if (bits == kBuiltinVectorNameBit)
        return builtin < kBuiltinVectorCount ? GetBuiltinVectorName(builtin) : "<noninit>";
    std::lock_guard<std::mutex> lock(g_RegistryMutex);
    if (g_Registry)
        for (const auto& entry : *g_Registry)
            if (entry.second == index)
                return entry.first;
    return "<noninit>";
}

uint32_t ComputePropertyNameHash(const char* name)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name)));
    return static_cast<uint32_t>(crc) & 0x0FFFFFFFu;
}

void CleanupPropertyNames()
{
    std::lock_guard<std::mutex> lock(g_RegistryMutex);
    if (!g_Registry)
        return;
    // The map does not own its key text, so the copies are freed before the map that lists them.
    // g_NextOrdinaryID is left alone, so an ID still held from before cannot come to mean a
    // different name.
    for (const auto& entry : *g_Registry)
        OperatorDeleteArray(const_cast<char*>(entry.first));
    ORBEL_DELETE(g_Registry, kMemShader);
    g_Registry = nullptr;
    FreeBuiltinParamTables();
}
