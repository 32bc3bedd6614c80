/*
 * Gives tests web requests and a download cache in a temporary library folder. The folder's path
 * is held in a global that is empty while no test cache exists; WebTest_BeginCache sets it and
 * WebTest_EndCache clears it.
 */
#include "WebTestNatives.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Threads/Thread.h"
#include "Network/HttpClient.h"
#include "WebRequests/iPhoneWWW.h"
#include "WebStreams/Caching/Cache.h"
#include "TestSupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
std::string gWebTestLibrary;
}

void WebTest_Begin()
{
    InstallPlatformWebRequests();
}

void WebTest_Pump(int milliseconds)
{
    HttpClient::Get().Pump(milliseconds);
}

void WebTest_BeginCache()
{
    // Ending first removes a folder left by an earlier test, so calls to begin may follow each
    // other.
    WebTest_EndCache();
    std::string name = TemporaryRoot() + "/webtestsXXXXXX";
    // mkdtemp writes the final name over the X's in place.
    if (mkdtemp(name.data()) == nullptr)
        return;
    gWebTestLibrary = name;
    SetLibraryFolder(gWebTestLibrary);
}

void WebTest_EndCache()
{
    // The manager and the index go before the folder whose files they describe.
    DestroyCachingManagerForTests();
    ReleaseCacheIndex();
    if (gWebTestLibrary.empty())
        return;
    SetLibraryFolder(std::string());
    std::filesystem::remove_all(gWebTestLibrary);
    gWebTestLibrary.clear();
}

std::string WebTest_MakeCacheEntry(const std::string& cache, const std::string& entry, int bytes)
{
    const std::string folder = GetCacheFolder(cache, true) + "/" + entry;
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of the statement, so the data is written before the
    // entry's information is.
    std::ofstream(folder + "/data", std::ios::binary) << std::string(size_t(bytes), 'x');
    Cache::WriteEntryInfo(folder, {"data"}, CacheTimeNow());
    // The cache expires a day from now.
    std::ofstream(GetCacheFolder(cache, false) + "/__info") << (CacheTimeNow() + 86400) << "\n";
    return folder;
}

std::string WebTest_MakeSparseCacheEntry(const std::string& cache, const std::string& entry, long long bytes)
{
    const std::string folder = WebTest_MakeCacheEntry(cache, entry, 0);
    std::error_code error;
    // Growing an empty file by resizing gives a large size without writing the bytes.
    std::filesystem::resize_file(folder + "/data", bytes > 0 ? static_cast<uintmax_t>(bytes) : 0u, error);
    return error ? std::string() : folder;
}

void WebTest_WaitForCacheIndex()
{
    for (Cache* cache : GetCacheIndex())
        while (!cache->IsReady())
            ThreadSleep(0.001);
}
