#pragma once
// The report of the device's hardware and graphics facts, posted once per installation as one
// form to the statistics endpoint the player is given (nothing is sent without one). Whether it
// was made is kept in the preference "StatsDone", stored before the post so it never repeats.
#include <cstdint>
#include <string>

class WWW;

struct HardwareStatisticsFacts
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion; // the API version text as the driver gives it
    std::string gfxDriver;
    int cpuCount = 0;
    int ramMB = 0;
    int vramMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int platform = 0;
    uint32_t flags = 0;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string engineVersion;
    std::string build;
};

// Form encoding: a space becomes '+', control and non-ASCII bytes and @&;:<>=?"'/\!#%+ become
// "%" and two lower-case hexadecimal digits, every other byte is copied.
std::string UrlEncodeFormValue(const std::string& value);
// The version text without the driver text and the character before it, when the driver text
// occurs at position 2 or later.
std::string ShortenGraphicsVersion(const std::string& version, const std::string& driver);
// 32 lower-case hexadecimal digits: MD5 of the salt, uuid, os, cpu, gfxname, gfxvendor and the
// shortened gfxversion.
std::string HardwareStatisticsDigest(const HardwareStatisticsFacts& facts);
// The eighteen fields, "os=" first and "&build=" last.
std::string BuildHardwareStatisticsBody(const HardwareStatisticsFacts& facts);
// The running player's facts: device, graphics capabilities, screen and settings.
HardwareStatisticsFacts GatherHardwareStatisticsFacts();

// The endpoint reports go to ("--stats-url"); empty: no report is made.
void SetHardwareStatisticsUrl(const std::string& url);
const std::string& GetHardwareStatisticsUrl();

// Posts the report unless the player runs in batch or automated mode, the settings disable it,
// no endpoint was given, or "StatsDone" says it was made; the request is left in the handle.
void SendHardwareStatistics(WWW** handle);
// The same with the enabling setting and the facts given.
void SendHardwareStatisticsWith(WWW** handle, bool enabled, const HardwareStatisticsFacts& facts);
void ReleaseHardwareStatisticsRequest(WWW** handle);
