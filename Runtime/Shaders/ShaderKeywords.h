#pragma once

#include <cstdint>
#include <string>

// Keyword names get small indexes for the life of the registry: the 19 built-ins 0 to 18,
// every other name the next free index on first use, at most 64 names.
enum BuiltinShaderKeyword
{
    kKeywordSpot = 0, kKeywordDirectional, kKeywordDirectionalCookie, kKeywordPoint, kKeywordPointCookie,
    kKeywordShadowsOff, kKeywordShadowsDepth, kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft,
    kKeywordShadowsSplitSpheres, kKeywordShadowsNative, kKeywordLightmapOff, kKeywordLightmapOn,
    kKeywordDirLightmapOff, kKeywordDirLightmapOn, kKeywordVertexLightOn, kKeywordSoftParticlesOn,
    kKeywordHDRLightPrePassOn,
    kBuiltinShaderKeywordCount,
    kMaxShaderKeywords = 64,
};

// The index of a keyword, registering it when new; 64 when the name is new and the registry
// already holds 64 names (such a keyword sets no bit anywhere). Names are case-sensitive.
int GetShaderKeywordIndex(const std::string& name);
// Frees the registry; the next look-up makes it again with the built-ins.
void CleanupShaderKeywordRegistry();

// A set of keywords: bit i of the low word is keyword i, bit i of the high word keyword 32 + i.
struct ShaderKeywordSet
{
    uint32_t low = 0;
    uint32_t high = 0;

    void Enable(int index)
    {
        if (index >= 0 && index < 32)
            low |= 1u << index;
        else if (index >= 32 && index < kMaxShaderKeywords)
            high |= 1u << (index - 32);
    }
    void Disable(int index)
    {
        if (index >= 0 && index < 32)
            low &= ~(1u << index);
        else if (index >= 32 && index < kMaxShaderKeywords)
            high &= ~(1u << (index - 32));
    }
    bool IsEnabled(int index) const
    {
        if (index >= 0 && index < 32)
            return (low >> index) & 1u;
        if (index >= 32 && index < kMaxShaderKeywords)
            return (high >> (index - 32)) & 1u;
        return false;
    }
    void Reset() { low = high = 0; }
    bool operator==(const ShaderKeywordSet& other) const { return low == other.low && high == other.high; }
};

// The keywords enabled for every draw; main thread only, written in place by materials and the
// per-frame render code.
extern ShaderKeywordSet GlobalShaderKeywords;
