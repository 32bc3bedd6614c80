#pragma once

#include <string>

struct GraphicsCaps;

// Capability fillers of the two GLES devices; run with the context current.
void InitGLESCommonCaps(GraphicsCaps& caps);
void InitGLES20Caps(GraphicsCaps& caps);
void InitGLES30Caps(GraphicsCaps& caps);

// Pieces of the fillers that need no GL.
std::string ParseDriverVersionString(const std::string& version);
int ClampTextureUnitCount(int reported);
int ClampMaxMRTsGLES2(int reportedDrawBuffers);
int ClampMaxMRTsGLES3(int reportedColorAttachments);
void SetVendorFlags(GraphicsCaps& caps, const std::string& renderer);
float VideoMemoryFromSystemMemory(int systemMemoryMB);

// App-shell facts that one ES 2.0 flag depends on (device generation, system version);
// without them the flag stays off.
struct GLESPlatformQueries
{
    int (*deviceGeneration)() = nullptr;
    bool (*systemVersionInRange)(const char* lowerInclusive, const char* upperExclusive) = nullptr;
};
void SetGLESPlatformQueries(const GLESPlatformQueries& queries);
