#pragma once
// The local Game Center service for the C# tests: its files, restarts, injected failures and the
// wait for its worker thread.
#include <string>

// The catalogue beside the demo data folder.
std::string SocialTest_DemoCatalogue();
// The demo's catalogue written into the folder, its first achievement showing the local player's
// photo (copied beside it as image.png): the game's achievements have no image of their own.
// Its path, or "" when it could not be written.
std::string SocialTest_DemoCatalogueWithImage(const std::string& folder);
// Waits for the service, then uses the catalogue and the store (empty: the application's) with a
// new service whose player has not authenticated and a Game Center layer without state; what
// the old service posted to the run loop is dropped.
void SocialTest_Use(const std::string& catalogue, const std::string& store);
// The same files, read again by a new service: the process as it starts again.
void SocialTest_Restart();
void SocialTest_WaitForService();
void SocialTest_InjectFailure(int request, int count);
int SocialTest_QueuedResults();
