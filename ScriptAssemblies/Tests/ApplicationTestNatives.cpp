/*
 * Sets up the managers and the preference store for the tests, and lets a test replace what the
 * machine would answer about its device, photo access, free disc space and granted permissions.
 * StartApplicationTestServices has to run first, because it also remembers the host's preference
 * file, to which an empty path later returns. An override lasts until it is set again or cleared.
 */
#include "ApplicationTestNatives.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Player/UserAuthorizationManager.h"
#include "Preferences/PlayerPrefs.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"
#include "Application/DeviceInfo.h"
#include "ScreenRecorder/ScreenRecorderCore.h"
#include "Video/CameraRoll.h"

#include <atomic>
#include <cstdlib>

#include <thread>

namespace
{
std::string gPreferencesFile;
// Atomic, so a test can change it while another thread is in TestFreeDiscBytes.
std::atomic<int> gFreeDiscUnits{0};

uint64_t TestFreeDiscBytes()
{
    // Units of 1 MiB: 3 units give 3145728 bytes. Widening before the shift matters, as 2048 units
    // would already overflow an int.
    return uint64_t(gFreeDiscUnits.load()) << 20;
}
}

void StartApplicationTestServices(const std::string& preferencesFile)
{
    auto* time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
    auto* calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
    SetManagerInContext(kTimeManagerIndex, time);
    SetManagerInContext(kDelayedCallManagerIndex, calls);
    gPreferencesFile = preferencesFile;
    PlayerPrefs::UseFile(preferencesFile);
    SetPlayerPrefsInterface(&GetPlayerPrefsStore());
}

void StopApplicationTestServices()
{
    SetPlayerPrefsInterface(nullptr);
    PlayerPrefs::UseFile(std::string());
}

void ApplicationTest_UsePreferencesFile(const std::string& path)
{
    PlayerPrefs::UseFile(path.empty() ? gPreferencesFile : path);
}

void ApplicationTest_UseDocumentsFolder(const std::string& path)
{
    SetDocumentsFolder(path);
}

void ApplicationTest_LogFromNativeThread(const std::string& message)
{
    // The thread borrows the message by reference; the join keeps it alive until the line is
    // logged.
    std::thread worker([&] { LogString(message.c_str()); });
    worker.join();
}

void ApplicationTest_OverrideDeviceGeneration(int generation)
{
    if (generation < 0)
        ClearDeviceGenerationOverride();
    else
        OverrideDeviceGeneration(generation);
}

void ApplicationTest_UsePhotoLibraryAccess(const std::string& access)
{
    if (access.empty())
        unsetenv("ORBEL_PHOTO_LIBRARY_ACCESS");
    else
        setenv("ORBEL_PHOTO_LIBRARY_ACCESS", access.c_str(), 1);
    // An answer remembered from earlier would otherwise hide the changed variable.
    ForgetPhotoLibraryAnswer();
}

void ApplicationTest_UseFreeDiscUnits(int units)
{
    // Stored before the function is installed, so its first call sees the new number. 0 means a
    // full disc, not a reset.
    gFreeDiscUnits.store(units < 0 ? 0 : units);
    SetRecorderFreeDiscBytesFunction(units < 0 ? nullptr : &TestFreeDiscBytes);
}

void ApplicationTest_ResetUserAuthorization(int granted)
{
    GetUserAuthorizationManager().ResetForTests(granted);
}
