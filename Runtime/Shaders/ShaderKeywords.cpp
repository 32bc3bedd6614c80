/*
 * Hands out keyword indexes from a map that is created on first use, where a new name's index is
 * the number of names already stored.
 */
#include "Shaders/ShaderKeywords.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StlAllocator.h"

#include <map>

ShaderKeywordSet GlobalShaderKeywords;

namespace
{
typedef std::map<std::string, int, std::less<std::string>, LabelledAllocator<std::pair<const std::string, int>, kMemShader>> KeywordRegistry;

KeywordRegistry* g_Keywords = nullptr;

// The order must match BuiltinShaderKeyword, since position becomes index: "SPOT" gets 0, "POINT"
// 3.
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE",
    "SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF", "LIGHTMAP_ON",
    "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON"};
}

int GetShaderKeywordIndex(const std::string& name)
{
    if (!g_Keywords)
    {
        // Assigned before the loop, so the recursive calls find a registry and do not start over.
        g_Keywords = ORBEL_NEW(KeywordRegistry, kMemShader)();
        for (const char* builtin : kBuiltinKeywords)
            GetShaderKeywordIndex(builtin);
    }
    auto found = g_Keywords->find(name);
    if (found != g_Keywords->end())
        return found->second;
    const int count = static_cast<int>(g_Keywords->size());
    // After the 19 built-ins the first new name gets 19; the 64th name gets 63, and later ones are
    // not stored.
    if (count >= kMaxShaderKeywords)
        return kMaxShaderKeywords;
    g_Keywords->emplace(name, count);
    return count;
}

void CleanupShaderKeywordRegistry()
{
    ORBEL_DELETE(g_Keywords, kMemShader);
    g_Keywords = nullptr;
}
