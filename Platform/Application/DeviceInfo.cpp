/*
 * Answers questions about the device and its user's settings from Linux sources: uname,
 * environment variables, processor affinity, sysconf and a small file in the library folder. Facts
 * a desktop lacks are fixed constants. Version checks go through CompareVersionStrings, and the
 * folder getters go through EnvOr, so the environment can redirect them. The installation
 * identifier, the generation override, the vibration count and the memory size are kept for the
 * life of the process.
 */
#include "DeviceInfo.h"

#include "Foundation/Utilities/SystemVersionFlags.h"

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <atomic>

namespace
{
// Phone facts without a Linux counterpart.
const float kFixedScreenDPI = 96.0f;
// The player stands in for a phone (its default view is a phone's 960 x 640 screen).
const int kFixedUserInterfaceIdiom = 0;
// The phone-system version stated for the player: the catalogue of system fonts and the other
// version-dependent behaviour follow the newest band.
const char* const kFixedPhoneSystemVersion = "8.0";

// Selects one uname field by number; a number outside 0 to 2 gives the node name, and a failed
// call gives an empty string.
std::string Uname(int field)
{
    utsname name;
    if (uname(&name) != 0)
        return std::string();
    switch (field)
    {
        case 0: return name.sysname;
        case 1: return name.release;
        case 2: return name.machine;
        default: return name.nodename;
    }
}

std::string EnvOr(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    return value && *value ? std::string(value) : fallback;
}

// Tests the start of the text and, when number is given, reads the digits that follow: "iPhone5,2"
// with prefix "iPhone5," yields 2. Text without digits there yields 0.
bool Prefix(const std::string& text, const char* prefix, int* number)
{
    const std::size_t length = std::strlen(prefix);
    if (text.compare(0, length, prefix) != 0)
        return false;
    if (number)
        *number = std::atoi(text.c_str() + length);
    return true;
}
}

std::string GetDeviceName() { return Uname(3); }
std::string GetSystemName() { return Uname(0); }
std::string GetSystemVersion() { return Uname(1); }
std::string GetHardwareModel() { return Uname(2); }

namespace
{
// Checks only the 8-4-4-4-12 shape. Lower-case digits pass too, and the version bits are not
// looked at.
bool IsUUIDText(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit((unsigned char)text[i]))
            return false;
    }
    return true;
}

// A random (version 4) UUID in upper case.
std::string MakeRandomUUID()
{
    std::random_device random;
    unsigned char bytes[16];
    for (unsigned char& b : bytes)
        b = (unsigned char)(random() & 0xFF);
    // The upper half of byte 6 becomes the version, so 0xAB turns into 0x4B; the top two bits of
    // byte 8 become the variant, so 0xFF turns into 0xBF.
    bytes[6] = (unsigned char)((bytes[6] & 0x0F) | 0x40);
    bytes[8] = (unsigned char)((bytes[8] & 0x3F) | 0x80);
    std::string out;
    for (int i = 0; i < 16; ++i)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        // Two digits per byte put these dashes at text positions 8, 13, 18 and 23, where
        // IsUUIDText expects them. Change both together, or a stored identifier would be replaced
        // on the next start.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

int gVibrations = 0;
}

std::string ReadOrMakeInstallationIdentifier(const std::string& folder)
{
    const std::string path = folder + "/InstallationIdentifier";
    {
        // A missing file leaves the line empty, which fails the check below and leads to a new
        // identifier. The block closes the file before it is replaced.
        std::ifstream in(path);
        std::string stored;
        std::getline(in, stored);
        // A file that does not hold one identifier is replaced.
        if (IsUUIDText(stored))
            return stored;
    }
    const std::string made = MakeRandomUUID();
    std::error_code error;
    // The error-code forms of the file-system calls are used here and for the rename so that a
    // read-only folder does not throw.
    std::filesystem::create_directories(folder, error);
    // Written beside the real file and then renamed over it, so a reader finds either the old file
    // or the new one, not a half-written line.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << made << "\n";
    }
    std::filesystem::rename(temporary, path, error);
    // Used for the run even when the folder cannot be written.
    return made;
}

std::string GetInstallationIdentifier()
{
    // Read once per process: later calls return the same text even if the file or XDG_DATA_HOME
    // changes, or if it could not be saved.
    static const std::string identifier = ReadOrMakeInstallationIdentifier(GetLibraryFolderPath() + "/OrbelPlayer");
    return identifier;
}

// Follows the chain to GetInstallationIdentifier, so the device, vendor and installation
// identifiers are one and the same value.
std::string GetDeviceUniqueIdentifier() { return GetVendorIdentifier(); }
std::string GetVendorIdentifier() { return GetInstallationIdentifier(); }
std::string GetAdvertisingIdentifier() { return std::string(); }
bool IsAdvertisingTrackingEnabled() { return false; }

// The minimum is included and the maximum is not: "8.0" is outside the range from "7.0" to "8.0",
// while "7.1" is inside.
bool IsSystemVersionInRange(const std::string& version, const char* minimum, const char* maximum)
{
    return CompareVersionStrings(version, minimum ? minimum : "") >= 0 && CompareVersionStrings(version, maximum ? maximum : "") < 0;
}

std::string GetPhoneSystemVersion() { return EnvOr("ORBEL_PHONE_SYSTEM_VERSION", kFixedPhoneSystemVersion); }

// The flags build on one another: "6.1" sets those up to 6.0 and clears 7.0 and 8.0. They are a
// snapshot, so a changed version needs another call.
void SetSystemVersionFlags(const std::string& version)
{
    SystemVersionAtLeast4_2 = CompareVersionStrings(version, "4.2") >= 0;
    SystemVersionAtLeast4_3 = CompareVersionStrings(version, "4.3") >= 0;
    SystemVersionAtLeast5_0 = CompareVersionStrings(version, "5.0") >= 0;
    SystemVersionAtLeast6_0 = CompareVersionStrings(version, "6.0") >= 0;
    SystemVersionAtLeast7_0 = CompareVersionStrings(version, "7.0") >= 0;
    SystemVersionAtLeast8_0 = CompareVersionStrings(version, "8.0") >= 0;
}

bool IsSystemVersionInRange(const char* minimum, const char* maximum)
{
    // The version tested here is the kernel release from uname, not the one GetPhoneSystemVersion
    // states.
    return IsSystemVersionInRange(GetSystemVersion(), minimum, maximum);
}

void Vibrate()
{
    ++gVibrations;
    std::printf("Vibrate: %d\n", gVibrations);
}

int GetVibrationCount() { return gVibrations; }

// Order matters: exact models and numbered families come first, the bare family names last as
// catch-alls. "iPad2,4" gives 10, "iPad2,5" gives 15, an unlisted "iPhone7,1" falls through to
// 10001, and a machine such as "x86_64" gives 0. A new model must go above the catch-alls. The
// comma in a prefix keeps "iPhone3," from matching "iPhone30,1".
int DeviceGenerationFromModel(const std::string& m)
{
    int n = 0;
    if (m == "iPhone2,1") return 3;
    if (Prefix(m, "iPhone3,", nullptr)) return 8;
    if (Prefix(m, "iPhone4,", nullptr)) return 11;
    if (Prefix(m, "iPhone6,", nullptr)) return 18;
    if (m == "iPod1,1") return 4;
    if (m == "iPod2,1") return 5;
    if (m == "iPod3,1") return 6;
    if (m == "iPod4,1") return 9;
    if (Prefix(m, "iPod5,", nullptr)) return 14;
    if (m == "iPad1,1") return 7;
    if (Prefix(m, "iPhone5,", &n)) return n < 3 ? 13 : 17;
    if (Prefix(m, "iPad2,", &n)) return n < 5 ? 10 : 15;
    if (Prefix(m, "iPad3,", &n)) return n < 4 ? 12 : 16;
    if (Prefix(m, "iPad4,", &n)) return n < 4 ? 19 : 20;
    if (Prefix(m, "iPhone", nullptr)) return 10001;
    if (Prefix(m, "iPad", nullptr)) return 10002;
    if (Prefix(m, "iPod", nullptr)) return 10003;
    return 0;
}

namespace
{
// No override while negative.
std::atomic<int> gGenerationOverride{-1};
}

int GetDeviceGeneration()
{
    // Loaded once, so the test and the result agree even if another thread changes the override in
    // between. Zero is a valid override.
    const int forced = gGenerationOverride.load();
    return forced >= 0 ? forced : DeviceGenerationFromModel(GetHardwareModel());
}

void OverrideDeviceGeneration(int generation) { gGenerationOverride.store(generation < 0 ? -1 : generation); }

void ClearDeviceGenerationOverride() { gGenerationOverride.store(-1); }

// Only the first two letters count, and in lower case: "en_US.UTF-8" gives 10. Null, a single
// letter such as "C", and codes not in the table give 40.
int SystemLanguageFromCode(const char* locale)
{
    static const struct { const char code[3]; int value; } kLanguages[] = {
        {"af", 0}, {"ar", 1}, {"eu", 2}, {"be", 3}, {"bg", 4}, {"ca", 5}, {"zh", 6}, {"hr", 31},
        {"cs", 7}, {"da", 8}, {"nl", 9}, {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
        {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20},
        {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27},
        {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
        {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}};
    if (!locale || std::strlen(locale) < 2)
        return 40;
    for (const auto& language : kLanguages)
        if (std::strncmp(locale, language.code, 2) == 0)
            return language.value;
    return 40;
}

int GetSystemLanguage()
{
    // The first variable with a value decides, even when its language is unknown: LC_ALL=C gives
    // 40 although LANG may name German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return SystemLanguageFromCode(value);
    }
    return 40;
}

float GetScreenDPI() { return kFixedScreenDPI; }
int GetUserInterfaceIdiom() { return kFixedUserInterfaceIdiom; }

// The processors this process may run on: a process confined to some cores (a container, a
// pinned job) reports those, as the script runtime's own processor count does.
int GetProcessorCount()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) == 0 && CPU_COUNT(&usable) > 0)
        return CPU_COUNT(&usable);
    // Reached when the affinity call fails, for instance because the kernel handles more
    // processors than cpu_set_t can hold. The answer is at least 1, so callers can divide by it.
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

int64_t PhysicalMemoryMBFromPages(int64_t pages, int64_t pageSize)
{
    // Multiplied before dividing, since a page is smaller than a megabyte: 262144 pages of 4096
    // bytes give 1024, whereas dividing the page size first would give 0.
    return pages * pageSize / (int64_t(1) << 20);
}

int64_t QueryPhysicalMemoryMB()
{
    static int64_t cached = 0;
    // Zero marks a size not yet known, so a result of 0 is asked for again on the next call.
    if (cached == 0)
        cached = PhysicalMemoryMBFromPages(sysconf(_SC_PHYS_PAGES), sysconf(_SC_PAGESIZE));
    return cached;
}

// Settings 3 and 4 scale the screen by a factor that depends on the generation, 5 to 7 give fixed
// sizes whatever the screen, and other settings keep the screen size. Scaled sizes are cut to
// whole pixels: setting 3 at 0.75 turns 1366 into 1024. Both output pointers must be valid.
void GetTargetResolutionSize(int setting, int generation, int screenW, int screenH, int* outW, int* outH)
{
    float factor = 1.0f;
    switch (setting)
    {
        case 3: factor = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f; break;
        case 4: factor = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f; break;
        case 5: *outW = 320; *outH = 480; return;
        case 6: *outW = 640; *outH = 960; return;
        case 7: *outW = 768; *outH = 1024; return;
        default: break;
    }
    *outW = int(factor * screenW);
    *outH = int(factor * screenH);
}

// The base of the folders below when their own variables are unset: with neither XDG_DATA_HOME nor
// HOME, the library folder is /tmp/.local/share.
std::string GetHomeFolderPath() { return EnvOr("HOME", "/tmp"); }
std::string GetDocumentsFolderPath() { return EnvOr("XDG_DOCUMENTS_DIR", GetHomeFolderPath() + "/Documents"); }
std::string GetCachesFolderPath() { return EnvOr("XDG_CACHE_HOME", GetHomeFolderPath() + "/.cache"); }
std::string GetLibraryFolderPath() { return EnvOr("XDG_DATA_HOME", GetHomeFolderPath() + "/.local/share"); }

// Compares part by part as numbers, so "4.10" is above "4.9". A part one side lacks reads as 0,
// which makes "8" equal to "8.0".
int CompareVersionStrings(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size())
    {
        // One number of each, up to the next dot.
        auto next = [](const std::string& s, std::size_t& at) {
            unsigned long long n = 0;
            // Cleared at the first character that is not a digit, so the rest of the part is
            // ignored: "15-rc1" reads as 15. The limit on n stops at twelve digits, well inside 64
            // bits.
            bool digits = true;
            for (; at < s.size() && s[at] != '.'; ++at)
                if (digits && s[at] >= '0' && s[at] <= '9' && n < 100000000000ull)
                    n = n * 10 + unsigned(s[at] - '0');
                else
                    digits = false;
            // Steps over the dot, so each pass moves on in whichever text is unfinished and the
            // outer loop ends.
            if (at < s.size())
                ++at;
            return n;
        };
        const unsigned long long x = next(a, i), y = next(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
