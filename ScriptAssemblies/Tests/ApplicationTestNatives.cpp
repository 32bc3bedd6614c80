#include "ApplicationTestNatives.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Preferences/PlayerPrefs.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"

#include <thread>

namespace
{
std::string gPreferencesFile;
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
    std::thread worker([&] { LogString(message.c_str()); });
    worker.join();
}
