#pragma once
// The player's web requests and a download cache of its own for the C# tests of WWW and Caching.
#include <string>

// Web requests go through the platform's requests on the player's HTTP client.
void WebTest_Begin();
// Runs the HTTP client for up to the given milliseconds, as the main run loop does.
void WebTest_Pump(int milliseconds);
// A new caching manager over an empty library folder of its own (removed by EndCache).
void WebTest_BeginCache();
void WebTest_EndCache();
// Writes an entry of the named cache with one member of that many bytes, and a cache
// information file that expires the cache a day from now; answers the entry's folder.
std::string WebTest_MakeCacheEntry(const std::string& cache, const std::string& entry, int bytes);
// Waits until every cache the index lists has read its entries.
std::string WebTest_MakeSparseCacheEntry(const std::string& cache, const std::string& entry, long long bytes);
void WebTest_WaitForCacheIndex();
