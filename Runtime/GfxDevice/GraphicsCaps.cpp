/*
 * Holds the process-wide capability record and answers questions about GL extensions and installed
 * memory. Both answers come through replaceable query functions, but only the extension text is
 * cached; memory is queried on each call. The light pre-pass and shadow flags are derived from
 * fields already in the record plus the memory check, so they must be computed after those fields
 * are filled.
 */
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/GfxDevice.h"

#include <cstring>
#include <string>
#include <unistd.h>

GraphicsCaps gGraphicsCaps;

GraphicsCaps::GraphicsCaps()
{
    for (int i = 0; i <= 14; ++i)
        supportsTextureFormat[i] = true;
    supportsRenderTextureFormat[7] = true;
    supportsRenderTextureFormat[9] = true;
}

namespace
{
GLExtensionStringQuery g_ExtensionQuery = QueryCurrentContextExtensions;
std::string g_ExtensionString;
bool g_ExtensionStringCached = false;

int QuerySystemMemoryMB()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1; 0 then means unknown to the callers.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widening before the multiply keeps a 32-bit long from overflowing: 524288 pages of 4096
    // bytes give 2048 MB.
    return static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024 * 1024));
}

PhysicalMemoryQuery g_MemoryQuery = QuerySystemMemoryMB;
}

bool IsExtensionInList(const char* list, const char* name)
{
    if (!list || !name || !*name || std::strchr(name, ' '))
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer word doesn't end the search. For "foo_bar foo" and name "foo", the
    // first hit is followed by '_' and rejected, the second ends at the terminator and counts.
    for (const char* found = std::strstr(list, name); found; found = std::strstr(found + length, name))
    {
        const bool startsWord = found == list || found[-1] == ' ';
        const bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool IsGLExtensionSupported(const char* name)
{
    if (!g_ExtensionStringCached)
    {
        const char* text = g_ExtensionQuery ? g_ExtensionQuery() : nullptr;
        // A null answer isn't cached, so a query made too early doesn't fix the result for good.
        if (!text)
            return false;   // asked again next time
        g_ExtensionString = text;
        g_ExtensionStringCached = true;
    }
    return IsExtensionInList(g_ExtensionString.c_str(), name);
}

void SetGLExtensionStringQuery(GLExtensionStringQuery query)
{
    g_ExtensionQuery = query ? query : QueryCurrentContextExtensions;
    g_ExtensionString.clear();
    g_ExtensionString.shrink_to_fit();
    g_ExtensionStringCached = false;
}

void ReleaseGraphicsCapsTexts()
{
    // Swapping with a temporary gives the heap storage back at once, whereas clear() may keep the
    // capacity.
    for (std::string* text : {&gGraphicsCaps.rendererString, &gGraphicsCaps.vendorString, &gGraphicsCaps.versionString,
                              &gGraphicsCaps.fullVersionString, &gGraphicsCaps.driverVersionString})
        std::string().swap(*text);
    std::string().swap(g_ExtensionString);
    g_ExtensionStringCached = false;
}

void SetPhysicalMemoryQuery(PhysicalMemoryQuery query)
{
    g_MemoryQuery = query ? query : QuerySystemMemoryMB;
}

int GetPhysicalMemoryMB()
{
    return g_MemoryQuery();
}

namespace
{
bool EnoughMemoryForDeferredPaths()
{
    const int memoryMB = GetPhysicalMemoryMB();
    // Unknown memory (0) passes, so a failed query doesn't disable these paths; a reported 449 MB
    // does.
    return memoryMB == 0 || memoryMB >= 450;
}
}

void ComputeLightPrePassSupport(GraphicsCaps& caps)
{
    caps.hasLightPrePass = caps.shaderLevel >= 30 && caps.hasRenderToTexture &&
                           caps.supportsRenderTextureFormat[1] && caps.hasStencil &&
                           caps.hasRenderTargetStencil && EnoughMemoryForDeferredPaths();
}

void UpdateShadowSupport(GraphicsCaps& caps)
{
    caps.shadowsSupported = caps.shaderLevel >= 30 && caps.hasRenderToTexture &&
                            caps.supportsRenderTextureFormat[1] && caps.hasRenderTargetStencil &&
                            caps.hasTwoSidedStencil && EnoughMemoryForDeferredPaths();
}

bool CheckGPUSupported(std::string& outReason)
{
    GetGfxDeviceUnchecked();
    outReason.clear();
    return true;
}
