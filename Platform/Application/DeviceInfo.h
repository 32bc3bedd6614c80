#pragma once

#include <cstdint>
#include <string>

// Facts about the device, from Linux. Where a phone fact has no counterpart here the answer is
// a fixed value, kept together in DeviceInfo.cpp.

std::string GetDeviceName();        // host name
std::string GetSystemName();        // kernel name (uname)
std::string GetSystemVersion();     // kernel release (uname)
std::string GetHardwareModel();
// Version strings compared number by number ("4.10" is above "4.9"; a missing number counts
// as 0, text after the digits of a number is ignored): negative, 0 or positive.
int CompareVersionStrings(const std::string& a, const std::string& b);     // machine (uname), e.g. "x86_64"
// Identifier of this machine (/etc/machine-id); empty when there is none.
std::string GetDeviceUniqueIdentifier();

// Generation code of a hardware model string; 0 for any model not in the table.
int DeviceGenerationFromModel(const std::string& model);
int GetDeviceGeneration();

// Language value of a two-letter code (first two characters of a locale name); 40 when unknown.
int SystemLanguageFromCode(const char* locale);
// From LC_ALL, LC_MESSAGES or LANG, in that order.
int GetSystemLanguage();

float GetScreenDPI();
int GetProcessorCount();

// Physical memory in MiB, computed in 64 bits.
int64_t PhysicalMemoryMBFromPages(int64_t pages, int64_t pageSize);
int64_t QueryPhysicalMemoryMB();

// Rendering size for the "targetResolution" setting on a screen of the given pixel size.
void GetTargetResolutionSize(int setting, int generation, int screenW, int screenH, int* outW, int* outH);

// XDG folders: documents ($XDG_DOCUMENTS_DIR, else ~/Documents), caches ($XDG_CACHE_HOME, else
// ~/.cache) and the application's library folder ($XDG_DATA_HOME, else ~/.local/share).
std::string GetDocumentsFolderPath();
std::string GetCachesFolderPath();
std::string GetLibraryFolderPath();
std::string GetHomeFolderPath();
