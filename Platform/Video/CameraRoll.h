#pragma once
// The device's photo library ("camera roll"): a folder of the machine, its saved photos the
// files directly in it. Access follows the device's photo-library setting.
#include <string>

// $XDG_PICTURES_DIR, else ~/Pictures.
std::string GetCameraRollFolderPath();

// The device's photo-library authorisation: 0 not determined, 1 restricted, 2 denied,
// 3 authorised. The setting is ORBEL_PHOTO_LIBRARY_ACCESS ("restricted", "denied",
// "notdetermined"); anything else or none is authorised. A library not yet determined answers 0
// until the player has been asked (RequestPhotoLibraryAccess), then 3. The game's scripts import
// it by name.
extern "C" int GetPhotoLibraryAuthorizationStatus();
// What a first access does: a library not yet determined asks the player, who answers yes on this
// machine, so it is authorised for the rest of the process. Answers the status after the asking.
int RequestPhotoLibraryAccess();
// Tests: the player has not been asked yet.
void ForgetPhotoLibraryAnswer();

// Error codes of the photo library.
const int kPhotoLibraryAccessUserDeniedError = -3311;
const int kPhotoLibraryAccessGloballyDeniedError = -3310;

// Asks for the photo library the way a first access does, for the game's scripts (imported by
// name); the answer comes on a later run-loop turn. The outcome is logged on a later run-loop turn through the platform log: the number of
// saved photos ("%i"; 0 when the folder does not exist), or "user denied access, code: %i" when
// access is denied, or "Other error code: %i" when it is restricted.
// The game object and method the permission prompt's answer is sent to as a script message.
constexpr const char kCameraRollPromptObject[] = "CameraRollPrompt";
constexpr const char kCameraRollAnswerMethod[] = "OnPermissionAnswer";
extern "C" void displayCameraRollPermissionMessage();
