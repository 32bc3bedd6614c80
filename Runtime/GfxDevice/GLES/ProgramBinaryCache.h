#pragma once

#include <string>

struct GraphicsCaps;

// Linked GLSL programs kept as driver binaries, one file per program variant, in the
// "OrbelShaderCache" folder of the application's caches folder. Every file starts with a
// header naming the two program texts, the driver (renderer and version) and the binary
// (length and hash); a file whose header does not match is treated as missing, so nothing
// foreign or damaged is handed to the driver.

// Whether the driver can hand out binaries and the folder can be used; sets the folder up.
// An empty or relative caches folder leaves the cache off.
bool InitProgramBinaryCache(const GraphicsCaps& caps);
// Deletes the folder with its contents and makes it again; nothing before the cache was set up.
void ClearProgramBinaryCache();
// The folder path (ending in '/'), empty while the cache was never set up.
const std::string& GetProgramBinaryCacheFolder();

// The file of the variant made from these two texts.
std::string GetProgramBinaryCachePath(const std::string& vertexText, const std::string& fragmentText);
// Links the program from its cached binary (attribute locations must already be bound);
// false, leaving the program to be built from the texts, on any miss or mismatch.
bool LoadProgramBinary(unsigned program, const std::string& vertexText, const std::string& fragmentText);
// Writes the linked program's binary; silently nothing when it cannot be written.
void SaveProgramBinary(unsigned program, const std::string& vertexText, const std::string& fragmentText);
