#include "Video/CameraRoll.h"

#include "Video/VideoHost.h"

#include "Application/DeviceInfo.h"
#include "Application/PlatformLog.h"
#include "PlatformInput/ScriptMessageQueue.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string GetCameraRollFolderPath()
{
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"))
        if (*pictures)
            return pictures;
    return GetHomeFolderPath() + "/Pictures";
}

namespace
{
// Whether the player has answered the library's question in this process.
std::atomic<bool> gAccessAnswered{false};
}

extern "C" int GetPhotoLibraryAuthorizationStatus()
{
    const char* setting = std::getenv("ORBEL_PHOTO_LIBRARY_ACCESS");
    if (setting && std::strcmp(setting, "restricted") == 0)
        return 1;
    if (setting && std::strcmp(setting, "denied") == 0)
        return 2;
    if (setting && std::strcmp(setting, "notdetermined") == 0 && !gAccessAnswered.load())
        return 0;
    return 3;
}

int RequestPhotoLibraryAccess()
{
    if (GetPhotoLibraryAuthorizationStatus() == 0)
        gAccessAnswered.store(true);
    return GetPhotoLibraryAuthorizationStatus();
}

void ForgetPhotoLibraryAnswer() { gAccessAnswered.store(false); }

namespace
{
// The saved-photos group: the number of files directly in the folder; false when there is no
// folder to enumerate.
bool CountSavedPhotos(int& count)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(GetCameraRollFolderPath(), error);
    if (error)
        return false;
    count = 0;
    for (const fs::directory_entry& entry : it)
    {
        std::error_code typeError;
        if (entry.is_regular_file(typeError))
            ++count;
    }
    return true;
}

void CameraRollGroupHandler(const int* groupAssets)
{
    PlatformLog("%i", groupAssets ? *groupAssets : 0);
}

void CameraRollFailureHandler(int code)
{
    if (code == kPhotoLibraryAccessUserDeniedError)
        PlatformLog("user denied access, code: %i", code);
    else
        PlatformLog("Other error code: %i", code);
}
} // namespace

extern "C" void displayCameraRollPermissionMessage()
{
    // The library answers on a later turn of the run loop, as the platform's enumeration does;
    // the answer goes to the game's prompt object as a script message too ("1" granted, "0" not).
    GetVideoHost().PerformOnMainRunLoop([] {
        const int status = RequestPhotoLibraryAccess();
        QueueScriptMessage(kCameraRollPromptObject, kCameraRollAnswerMethod, status == 3 ? "1" : "0");
        switch (status)
        {
        case 2: CameraRollFailureHandler(kPhotoLibraryAccessUserDeniedError); return;
        case 1: CameraRollFailureHandler(kPhotoLibraryAccessGloballyDeniedError); return;
        default: break;
        }
        int count = 0;
        CameraRollGroupHandler(CountSavedPhotos(count) ? &count : nullptr);
    });
}
