#pragma once
// Small platform services beside the web requests: the MD5 digest, the opening of addresses in
// the system (recorded and logged; nothing is started on this host) and the system facts the
// statistics report sends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The MD5 digest of the bytes into 16 bytes; true.
bool ComputeMD5(const uint8_t* bytes, size_t length, uint8_t digest[16]);

// Records and logs the address; nothing is opened.
void OpenURLInSystem(const std::string& url);
// The addresses asked for so far, oldest first.
const std::vector<std::string>& GetOpenedURLs();
// Fills the engine's URL-opening slot with OpenURLInSystem.
void InstallURLOpener();

// The system's name, a space and its version ("Linux 6.1.0").
std::string GetOperatingSystemString();
// The processor type of the running architecture ("x86_64"), "UNKNOWN" when the system gives none.
std::string GetProcessorTypeString();

// The platform-services plugin's entry points, as the game's scripts import them. This host shows
// no review prompt and opens no application: the request is logged, and no application-scheme
// address can be opened.
extern "C"
{
void _etceteraAskForReview(int launchesUntilPrompt, float daysUntilPrompt, const char* title, const char* message, const char* storeLink);
bool _etceteraApplicationCanOpenUrl(const char* url);
}
