// Writes the seed corpus of the web-file fuzzer with the web-file writer: raw and compressed
// files with one or several levels, uncompressed bundle files, and faulty forms.
//   WebFileSeedCorpus <corpus folder>
#include "WebFileWriter/WebFileWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // The members differ in size on purpose: 300 bytes, 5 bytes and an empty one.
    std::vector<WebFileMember> members = {
        {"CAB-seed", std::vector<uint8_t>(300, 0x41)},
        {"CAB-seed.resS", std::vector<uint8_t>(5, 0x42)},
        {"BuildPlayer-level1", {}},
    };
    // All 12 seeds, five for each kind and two more, are built in memory before the first is
    // written.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (bool compressed : {false, true})
    {
        // One options object serves the five seeds of a kind, and each setting stays until it is
        // changed: the version 1 seed and those after it keep the two levels set before it.
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::string kind = compressed ? "web" : "raw";
        seeds.push_back({kind + "-one-level", WriteWebFile(members, options)});
        options.levelMemberCounts = {1, 3};
        options.levelsBeforeReady = 1;
        seeds.push_back({kind + "-two-levels", WriteWebFile(members, options)});
        options.formatVersion = 1;
        seeds.push_back({kind + "-version-1", WriteWebFile(members, options)});
        options.formatVersion = 3;
        // A directory count of 1000 is set against only three members.
        options.directoryCount = 1000;
        seeds.push_back({kind + "-directory-overlong", WriteWebFile(members, options)});
        // Takes the false count back, so the next seed has the small header size as its only
        // faulty field.
        options.directoryCount.reset();
        options.headerSize = 10;
        seeds.push_back({kind + "-header-size-small", WriteWebFile(members, options)});
    }
    seeds.push_back({"bundle", WriteUncompressedBundleFile(members)});
    WebFileWriterOptions truncated;
    truncated.compressed = false;
    // The limit of 60 is less than the first member's 300 bytes alone.
    truncated.truncateTo = 60;
    seeds.push_back({"raw-truncated", WriteWebFile(members, truncated)});
    for (const auto& seed : seeds)
        if (!WriteBytesToFile(std::string(argv[1]) + "/" + seed.first, seed.second))
        {
            std::fprintf(stderr, "cannot write %s\n", seed.first.c_str());
            return 1;
        }
    return 0;
}
