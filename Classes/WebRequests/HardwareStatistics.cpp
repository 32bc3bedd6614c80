/*
 * Collects facts about the device and the build, turns them into a form-encoded body with an MD5
 * digest, and posts that body at most once per stored preference. SendHardwareStatistics checks
 * the player settings and gathers the facts; SendHardwareStatisticsWith applies the remaining
 * conditions, marks the report as done and starts the request. The target address is file-level
 * state that has to be set beforehand, as an empty one stops the send. The caller keeps the
 * request handle and gives it back through ReleaseHardwareStatisticsRequest.
 */
#include "WebRequests/HardwareStatistics.h"

#include "WebRequests/PlatformServices.h"

#include "Application/DeviceInfo.h"
#include "Foundation/BuildInfo.h"
#include "Foundation/Utilities/CommandLine.h"
#include "Foundation/Utilities/PlatformFacts.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/ScreenManager.h"
#include "Loading/WWW.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "Preferences/PlayerPrefs.h"

#include <cstdio>
#include <cstring>

namespace
{
// Mixed into the digest so the service can tell reports of this player from others; the same
// in every build.
const char kDigestSalt[] = "orbel-hw-statistics-salt-v01";
// sizeof also counts the terminating null, hence the minus one.
static_assert(sizeof(kDigestSalt) - 1 == 28, "the salt has 28 characters");
const char kStatsDoneKey[] = "StatsDone";

std::string gStatisticsUrl;

// Values sent "as is" pass unchanged only when they hold nothing a form would misread.
std::string AsIs(const std::string& value)
{
    // A single character outside letters, digits, '.', '-' and '_' sends the whole value through
    // the encoder: "1.2-b" stays as it is, "a b" becomes "a+b".
    for (unsigned char c : value)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_'))
            return UrlEncodeFormValue(value);
    return value;
}
} // namespace

std::string UrlEncodeFormValue(const std::string& value)
{
    static const char kHex[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(value.size());
    for (unsigned char c : value)
    {
        // Works on unsigned bytes, so the shift below yields an index from 0 to 15 even for bytes
        // above 0x7F. A UTF-8 "é" becomes "%c3%a9". The range test also catches a zero byte before
        // strchr, which would otherwise match its own terminator.
        if (c == ' ')
            encoded += '+';
        else if (c < 0x20 || c > 0x7E || std::strchr("@&;:<>=?\"'/\\!#%+", c) != nullptr)
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
        else
            encoded += char(c);
    }
    return encoded;
}

std::string ShortenGraphicsVersion(const std::string& version, const std::string& driver)
{
    // An empty driver would be found at position 0, so it is treated as not found.
    const size_t at = driver.empty() ? std::string::npos : version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    std::string shortened = version;
    // Removes the first occurrence of the driver together with the one character before it.
    // Version "4.1 Metal-88" with driver "Metal-88" is found at 4, so 9 characters go from index 3
    // and "4.1" remains.
    shortened.erase(at - 1, driver.size() + 1);
    return shortened;
}

std::string HardwareStatisticsDigest(const HardwareStatisticsFacts& facts)
{
    // The raw values are joined without separators, before any form encoding, so changing their
    // order or the shortening changes the digest.
    const std::string text = std::string(kDigestSalt) + facts.uuid + facts.os + facts.cpu + facts.gfxName + facts.gfxVendor +
                             ShortenGraphicsVersion(facts.gfxVersion, facts.gfxDriver);
    uint8_t digest[16];
    ComputeMD5(reinterpret_cast<const uint8_t*>(text.data()), text.size(), digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest)
    {
        // High half first, so each byte gives two digits (0x0a becomes "0a") and the digest is 32
        // characters long.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

std::string BuildHardwareStatisticsBody(const HardwareStatisticsFacts& facts)
{
    char screen[64];
    // A 1920 by 1080 screen gives "1920 x 1080", which the encoder below turns into "1920+x+1080".
    std::snprintf(screen, sizeof(screen), "%u x %u", facts.screenWidth, facts.screenHeight);
    std::string body;
    body += "os=" + UrlEncodeFormValue(facts.os);
    body += "&cpu=" + UrlEncodeFormValue(facts.cpu);
    body += "&gfxname=" + UrlEncodeFormValue(facts.gfxName);
    body += "&gfxvendor=" + UrlEncodeFormValue(facts.gfxVendor);
    // Shortened just as in the digest, so both describe the same version text.
    body += "&gfxversion=" + UrlEncodeFormValue(ShortenGraphicsVersion(facts.gfxVersion, facts.gfxDriver));
    body += "&gfxdriver=" + UrlEncodeFormValue(facts.gfxDriver);
    body += "&cpucount=" + std::to_string(facts.cpuCount);
    body += "&ram=" + std::to_string(facts.ramMB);
    body += "&vram=" + std::to_string(facts.vramMB);
    body += "&screen=" + UrlEncodeFormValue(screen);
    body += "&platform=" + std::to_string(facts.platform);
    body += "&flags=" + std::to_string(int32_t(facts.flags));
    body += "&hash=" + HardwareStatisticsDigest(facts);
    body += "&appId=" + UrlEncodeFormValue(facts.appId);
    body += "&uuid=" + AsIs(facts.uuid);
    body += "&model=" + AsIs(facts.model);
    body += "&orbel=" + AsIs(facts.engineVersion);
    body += "&build=" + AsIs(facts.build);
    return body;
}

HardwareStatisticsFacts GatherHardwareStatisticsFacts()
{
    HardwareStatisticsFacts facts;
    facts.os = GetOperatingSystemString();
    facts.cpu = GetProcessorTypeString();
    facts.gfxName = gGraphicsCaps.rendererString;
    facts.gfxVendor = gGraphicsCaps.vendorString;
    facts.gfxVersion = gGraphicsCaps.fullVersionString;
    facts.gfxDriver = gGraphicsCaps.driverVersionString;
    facts.cpuCount = GetProcessorCount();
    facts.ramMB = int(QueryPhysicalMemoryMB());
    facts.vramMB = int(gGraphicsCaps.videoMemoryMB);
    // Without a screen manager the two sizes keep the values the struct starts with.
    if (const ScreenManager* screen = GetScreenManagerUnchecked())
    {
        facts.screenWidth = unsigned(screen->GetWidth());
        facts.screenHeight = unsigned(screen->GetHeight());
    }
    facts.platform = GetRuntimePlatformCode();
    const BuildSettings* build = GetBuildSettingsPtr();
    // Three bits are set unconditionally, the others depend on build settings and graphics caps.
    // With build settings and neither cap the value is 0x8c2, sent as 2242.
    facts.flags = (build ? 0x2u : 0u) | 0x40u | 0x80u | 0x800u | (gGraphicsCaps.hasNativeDepthTexture ? 0x1000000u : 0u) |
                  (gGraphicsCaps.hasNativeShadowMap ? 0x2000000u : 0u);
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        facts.appId = settings->iPhoneBundleIdentifier;
    facts.uuid = GetDeviceUniqueIdentifier();
    facts.model = GetHardwareModel();
    facts.engineVersion = GetEngineVersionString();
    facts.build = build ? build->m_Version : "0.0.0";
    return facts;
}

void SetHardwareStatisticsUrl(const std::string& url)
{
    gStatisticsUrl = url;
}

const std::string& GetHardwareStatisticsUrl()
{
    return gStatisticsUrl;
}

void SendHardwareStatisticsWith(WWW** handle, bool enabled, const HardwareStatisticsFacts& facts)
{
    // Any one of these conditions ends the call before the preference is written, so a later
    // launch can still send.
    if (HasArgument("batchmode") || HasArgument("automated") || !enabled || gStatisticsUrl.empty() ||
        GetBoolPreference(kStatsDoneKey, false))
        return;
    // Stored first: a post that fails or is interrupted is not repeated.
    SetBoolPreference(kStatsDoneKey, true);
    const std::string body = BuildHardwareStatisticsBody(facts);
    const WWW::HeaderMap headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // Frees a request still held in the handle before the pointer is overwritten, so *handle must
    // be null or a valid request on entry.
    ReleaseHardwareStatisticsRequest(handle);
    *handle = WWW::Create(gStatisticsUrl, reinterpret_cast<const uint8_t*>(body.data()), int(body.size()), headers);
}

void SendHardwareStatistics(WWW** handle)
{
    // Checked before gathering, so no device facts are read when the settings are absent or the
    // option is off.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || !settings->enableHWStatistics)
        return;
    SendHardwareStatisticsWith(handle, true, GatherHardwareStatisticsFacts());
}

// Clears the pointer after releasing it, so a second call does nothing. The handle itself is
// dereferenced and must not be null.
void ReleaseHardwareStatisticsRequest(WWW** handle)
{
    if (*handle)
        (*handle)->Release();
    *handle = nullptr;
}
