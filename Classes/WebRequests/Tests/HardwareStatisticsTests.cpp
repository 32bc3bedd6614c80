#include "TestSupport/LocalHttpServer.h"

#include "Foundation/Utilities/CommandLine.h"
#include "Network/HttpClient.h"
#include "Network/Reachability.h"
#include "Preferences/PlayerPrefs.h"
#include "WebRequests/HardwareStatistics.h"
#include "WebRequests/PlatformServices.h"
#include "WebRequests/iPhoneWWW.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
HardwareStatisticsFacts SampleFacts()
{
    HardwareStatisticsFacts facts;
    facts.os = "Linux 6.1.0";
    facts.cpu = "x86_64";
    facts.gfxName = "llvmpipe (LLVM 15.0.6, 256 bits)";
    facts.gfxVendor = "Mesa";
    facts.gfxVersion = "OpenGL ES 3.2 Mesa-22.3.6";
    facts.gfxDriver = "Mesa-22.3.6";
    facts.cpuCount = 8;
    facts.ramMB = 24000;
    facts.vramMB = 16;
    facts.screenWidth = 1136;
    facts.screenHeight = 640;
    facts.platform = 8;
    facts.flags = 0x40 | 0x80 | 0x800;
    facts.appId = "com.orbel.ride";
    facts.uuid = "0f8e2a64-1c3b-4d5e-9a7b-2c4d6e8f0a1b";
    facts.model = "x86_64";
    facts.engineVersion = "4.5.3p2";
    facts.build = "1.6.0";
    return facts;
}

TEST(PlatformServices, Md5OfKnownTexts)
{
    const struct
    {
        const char* text;
        const char* hex;
    } cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const auto& c : cases)
    {
        uint8_t digest[16];
        ASSERT_TRUE(ComputeMD5(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text), digest));
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(hex, c.hex) << c.text;
    }
}

TEST(PlatformServices, OpeningAnAddressRecordsItAndStartsNothing)
{
    InstallURLOpener();
    const size_t before = GetOpenedURLs().size();
    GetURLOpener()->OpenURL("https://example.invalid/ride");
    ASSERT_EQ(GetOpenedURLs().size(), before + 1);
    EXPECT_EQ(GetOpenedURLs().back(), "https://example.invalid/ride");
}

TEST(PlatformServices, SystemFactsAndReachability)
{
    EXPECT_NE(GetOperatingSystemString().find(' '), std::string::npos);
    EXPECT_FALSE(GetProcessorTypeString().empty());
    InstallNetworkReachability();
    unsigned flags = 99;
    ASSERT_TRUE(GetNetworkReachability()->GetReachabilityFlags(&flags));
    EXPECT_EQ(flags, HasNonLoopbackInterfaceUp() ? unsigned(INetworkReachability::kReachable) : 0u);
}

TEST(HardwareStatistics, FormEncoding)
{
    const struct
    {
        std::string value;
        const char* encoded;
    } cases[] = {
        {"a b", "a+b"},
        {"a/b", "a%2fb"},
        {"a+b", "a%2bb"},
        {"\xC3\xA9", "%c3%a9"},
        {"Az09-._", "Az09-._"},
        {"@&;:<>=?\"'\\!#%", "%40%26%3b%3a%3c%3e%3d%3f%22%27%5c%21%23%25"},
        {std::string("\x01\x7f", 2), "%01%7f"},
        {"(x)*~,", "(x)*~,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncodeFormValue(c.value), c.encoded) << c.value;
}

TEST(HardwareStatistics, TheVersionLosesItsDriverText)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* shortened;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa-22.3.6", "Mesa-22.3.6", "OpenGL ES 3.2"},
        {"Vendor GL 2.0", "n/a", "Vendor GL 2.0"},
        {"X driver", "X driver", "X driver"}, // at position 0: kept
        {"aXdriver", "driver", "a"},           // at position 2: it and the character before go
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenGraphicsVersion(c.version, c.driver), c.shortened) << c.version;
}

TEST(HardwareStatistics, TheBodyHoldsTheEighteenFieldsInOrder)
{
    const HardwareStatisticsFacts facts = SampleFacts();
    const std::string body = BuildHardwareStatisticsBody(facts);
    const char* names[] = {"os",   "cpu",      "gfxname", "gfxvendor", "gfxversion", "gfxdriver",
                           "cpucount", "ram",  "vram",    "screen",    "platform",   "flags",
                           "hash", "appId",    "uuid",    "model",     "orbel",      "build"};
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = 0;
    while (at <= body.size())
    {
        const size_t end = std::min(body.find('&', at), body.size());
        const std::string field = body.substr(at, end - at);
        const size_t equals = field.find('=');
        fields.push_back({field.substr(0, equals), field.substr(equals + 1)});
        at = end + 1;
    }
    ASSERT_EQ(fields.size(), 18u);
    for (size_t i = 0; i < 18; ++i)
        EXPECT_EQ(fields[i].first, names[i]);
    EXPECT_EQ(fields[0].second, "Linux+6.1.0");
    EXPECT_EQ(fields[4].second, "OpenGL+ES+3.2");
    EXPECT_EQ(fields[9].second, "1136+x+640");
    EXPECT_EQ(fields[11].second, "2240");
    EXPECT_EQ(fields[12].second.size(), 32u);
    EXPECT_EQ(fields[12].second.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(fields[17].second, "1.6.0");
    // The same facts give the same digest; any fact it covers changes it.
    EXPECT_EQ(HardwareStatisticsDigest(facts), HardwareStatisticsDigest(SampleFacts()));
    HardwareStatisticsFacts other = facts;
    other.gfxVendor = "Other";
    EXPECT_NE(HardwareStatisticsDigest(other), HardwareStatisticsDigest(facts));
    // The driver text is not part of the digest beyond what it removes from the version.
    other = facts;
    other.ramMB = 1;
    EXPECT_EQ(HardwareStatisticsDigest(other), HardwareStatisticsDigest(facts));
}

class HardwareReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPlatformWebRequests();
        m_Prefs = (std::filesystem::temp_directory_path() / ("stats_prefs_" + std::to_string(getpid()))).string();
        std::filesystem::remove(m_Prefs);
        PlayerPrefs::UseFile(m_Prefs);
        // The command line keeps the array itself: it must outlive the test.
        static const char* const kArgv[] = {"player"};
        SetupArgv(1, kArgv);
        SetHardwareStatisticsUrl(server.Url("/HWStats.cgi"));
    }
    void TearDown() override
    {
        SetHardwareStatisticsUrl("");
        SetupArgv(0, nullptr);
        PlayerPrefs::UseFile("");
        std::filesystem::remove(m_Prefs);
        WWW::SetPlatformFactory(nullptr);
    }
    void Send(bool enabled = true)
    {
        WWW* request = nullptr;
        SendHardwareStatisticsWith(&request, enabled, SampleFacts());
        if (request)
        {
            for (int i = 0; i < 2000 && !request->IsDownloadingDone(); ++i)
                HttpClient::Get().Pump(10);
            EXPECT_TRUE(request->IsDownloadingDone());
        }
        ReleaseHardwareStatisticsRequest(&request);
        EXPECT_EQ(request, nullptr);
    }

    LocalHttpServer server{[](const HttpServerRequest&, HttpServerConnection& connection) { connection.Respond(200, "OK", "thanks"); }};
    std::string m_Prefs;
};

TEST_F(HardwareReportTest, OnePostPerInstallation)
{
    Send();
    const std::vector<HttpServerRequest> log = server.GetRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].target, "/HWStats.cgi");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(log[0].Header("X-Orbel-Version"), "4.5.3p2");
    EXPECT_EQ(log[0].body, BuildHardwareStatisticsBody(SampleFacts()));
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone"), "yes");
    // A second start sends nothing.
    Send();
    EXPECT_EQ(server.GetRequests().size(), 1u);
}

TEST_F(HardwareReportTest, NothingIsSentUnattendedDisabledOrWithoutAnEndpoint)
{
    for (const char* flag : {"-batchmode", "-automated"})
    {
        const char* argv[] = {"player", flag};
        SetupArgv(2, argv);
        Send();
        EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone")) << flag;
    }
    const char* argv[] = {"player"};
    SetupArgv(1, argv);
    Send(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone"));
    SetHardwareStatisticsUrl("");
    Send();
    EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone"));
    EXPECT_TRUE(server.GetRequests().empty());
}
} // namespace
