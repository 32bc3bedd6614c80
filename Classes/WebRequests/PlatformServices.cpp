#include "WebRequests/PlatformServices.h"

#include "Application/DeviceInfo.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <openssl/evp.h>
#include <sys/utsname.h>

namespace
{
std::vector<std::string> gOpenedURLs;

class RecordingURLOpener : public IURLOpener
{
public:
    void OpenURL(const std::string& url) override { OpenURLInSystem(url); }
};
} // namespace

bool ComputeMD5(const uint8_t* bytes, size_t length, uint8_t digest[16])
{
    unsigned int size = 16;
    return EVP_Digest(bytes, length, digest, &size, EVP_md5(), nullptr) == 1 && size == 16;
}

void OpenURLInSystem(const std::string& url)
{
    gOpenedURLs.push_back(url);
    LogString(("Opening URL in the system: " + url).c_str());
}

void _etceteraAskForReview(int launchesUntilPrompt, float daysUntilPrompt, const char* title, const char* message, const char* storeLink)
{
    LogString(FormatString("Review prompt requested: after %d launches and %g days, \"%s\" (%s)", launchesUntilPrompt,
                           double(daysUntilPrompt), title != nullptr ? title : "", storeLink != nullptr ? storeLink : "")
                  .c_str());
    (void)message;
}

bool _etceteraApplicationCanOpenUrl(const char* url)
{
    LogString((std::string("Can open URL asked: ") + (url != nullptr ? url : "") + ": no").c_str());
    return false;
}

const std::vector<std::string>& GetOpenedURLs()
{
    return gOpenedURLs;
}

void InstallURLOpener()
{
    static RecordingURLOpener opener;
    SetURLOpener(&opener);
}

std::string GetOperatingSystemString()
{
    return GetSystemName() + " " + GetSystemVersion();
}

std::string GetProcessorTypeString()
{
    utsname names;
    if (uname(&names) != 0 || names.machine[0] == 0)
        return "UNKNOWN";
    return names.machine;
}
