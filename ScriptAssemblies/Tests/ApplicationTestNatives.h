#pragma once
// The engine services the C# tests of time, preferences and the application work on.
#include <string>

// A time manager and a delayed-call manager in their slots, and the preference store in its slot
// on a file of its own; made by the test host before the tests run.
void StartApplicationTestServices(const std::string& preferencesFile);
void StopApplicationTestServices();

// Keeps the preferences in that file from now on (an empty path: the host's own file).
void ApplicationTest_UsePreferencesFile(const std::string& path);
// Keeps the application's persistent data in that folder (an empty path: none).
void ApplicationTest_UseDocumentsFolder(const std::string& path);
// Logs the message through the engine log from a new native thread and waits for it.
void ApplicationTest_LogFromNativeThread(const std::string& message);
// The device generation the platform answers (a negative code: the machine's own again).
void ApplicationTest_OverrideDeviceGeneration(int generation);
// ORBEL_PHOTO_LIBRARY_ACCESS set to the text (empty: unset), with the player not yet asked.
void ApplicationTest_UsePhotoLibraryAccess(const std::string& access);
// The screen recorder's free space in its units (MiB; negative: the machine's own again).
void ApplicationTest_UseFreeDiscUnits(int units);
// The user-authorization manager with no request waiting and `granted` as its granted bits.
void ApplicationTest_ResetUserAuthorization(int granted);
