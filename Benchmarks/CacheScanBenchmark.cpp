// Opening a download cache of 1,000 entries (each a folder with two member files and its
// "__info") and waiting for its scan: every entry folder is listed, its size summed and its
// information file read and indexed by last use. Beside it a plain walk with opendir and stat
// over the same folders that reads each "__info" whole and keeps the entries sorted by the time
// in it. The ratio is the cost of the cache's scan over the file-system work it needs.
#include <benchmark/benchmark.h>

#include "BenchmarkTempFolder.h"
#include "WebStreams/Caching/Cache.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Threads/Thread.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const int kEntries = 1000;

struct CacheFolder
{
    std::string library;
    std::string shared;

    CacheFolder()
    {
        library = MakeBenchmarkFolder("cachescan");
        shared = library + "/OrbelCache/Shared";
        const int64_t now = CacheTimeNow();
        for (int i = 0; i < kEntries; ++i)
        {
            char entry[64];
            std::snprintf(entry, sizeof(entry), "%040d", i);
            const std::string folder = shared + "/" + entry;
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/level.assets") << std::string(size_t(100 + i % 50), 'x');
            std::ofstream(folder + "/level.resS") << std::string(size_t(10 + i % 7), 'y');
            Cache::WriteEntryInfo(folder, {"level.assets", "level.resS"}, now - (i * 7919) % 100000);
        }
        SetLibraryFolder(library);
    }
    ~CacheFolder()
    {
        SetLibraryFolder(std::string());
        std::filesystem::remove_all(library);
    }
};

CacheFolder& Folder()
{
    static CacheFolder folder;
    return folder;
}

void BM_CacheScan(benchmark::State& state)
{
    Folder();
    size_t indexed = 0;
    for (auto _ : state)
    {
        Cache cache;
        cache.Open("Shared", true);
        cache.WaitUntilReady();
        indexed = cache.GetIndex().size();
    }
    state.counters["entries"] = double(indexed);
}
BENCHMARK(BM_CacheScan)->Unit(benchmark::kMillisecond);

struct RawEntry
{
    std::string folder;
    long long size;
    long long time;
};

long long RawFolderSize(const std::string& path)
{
    long long size = 0;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return 0;
    while (dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info;
        const std::string child = path + "/" + name;
        if (lstat(child.c_str(), &info) != 0)
            continue;
        size += S_ISDIR(info.st_mode) ? RawFolderSize(child) : (long long)info.st_size;
    }
    closedir(directory);
    return size;
}

void BM_RawWalkWithStat(benchmark::State& state)
{
    const std::string shared = Folder().shared;
    size_t indexed = 0;
    for (auto _ : state)
    {
        std::vector<RawEntry> entries;
        DIR* directory = opendir(shared.c_str());
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            const std::string folder = shared + "/" + name;
            struct stat info;
            if (name == "." || name == ".." || lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                continue;
            long long time = 0;
            if (FILE* file = std::fopen((folder + "/__info").c_str(), "rb"))
            {
                char text[256];
                const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
                text[length] = 0;
                std::fclose(file);
                std::sscanf(text, "%*d %lld", &time);
            }
            entries.push_back({folder, RawFolderSize(folder), time});
        }
        closedir(directory);
        std::stable_sort(entries.begin(), entries.end(), [](const RawEntry& a, const RawEntry& b) { return a.time < b.time; });
        indexed = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = double(indexed);
}
BENCHMARK(BM_RawWalkWithStat)->Unit(benchmark::kMillisecond);
} // namespace
