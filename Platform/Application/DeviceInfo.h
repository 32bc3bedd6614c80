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
// The installation's own identifier: a random UUID made on first use and kept in the library
// folder ("OrbelPlayer/InstallationIdentifier"), so nothing identifies the machine itself.
// Empty only when no identifier could be made.
std::string GetInstallationIdentifier();
// The identifier kept in the folder's "InstallationIdentifier" file, made (and the file written)
// when the file is missing or holds anything else.
std::string ReadOrMakeInstallationIdentifier(const std::string& folder);
// The device's identifiers as scripts see them: the vendor (and unique) identifier is the
// installation identifier; there is no advertising identifier (empty) and tracking is off.
std::string GetDeviceUniqueIdentifier();
std::string GetVendorIdentifier();
std::string GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();
// Whether the system version compares (CompareVersionStrings) at least the minimum and below
// the maximum; null bounds count as "".
bool IsSystemVersionInRange(const char* minimum, const char* maximum);
bool IsSystemVersionInRange(const std::string& version, const char* minimum, const char* maximum);
// The phone-system version the player stands in for (the kernel release is no such version):
// "8.0", or the value of $ORBEL_PHONE_SYSTEM_VERSION when that is set.
std::string GetPhoneSystemVersion();
// Sets the process's SystemVersionAtLeast flags (4.2 to 8.0) by comparing the version with each.
void SetSystemVersionFlags(const std::string& version);
// There is no vibration motor: a request is counted and logged.
void Vibrate();
int GetVibrationCount();

// Generation code of a hardware model string; 0 for any model not in the table.
int DeviceGenerationFromModel(const std::string& model);
// The hardware model's code (0 on a Linux machine) unless a test stands in another device.
int GetDeviceGeneration();
// Tests: GetDeviceGeneration answers this code (0 or more) until the override is cleared.
void OverrideDeviceGeneration(int generation);
void ClearDeviceGenerationOverride();

// Language value of a two-letter code (first two characters of a locale name); 40 when unknown.
int SystemLanguageFromCode(const char* locale);
// From LC_ALL, LC_MESSAGES or LANG, in that order.
int GetSystemLanguage();

float GetScreenDPI();
// The user-interface idiom: 0 phone, 1 pad.
int GetUserInterfaceIdiom();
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
