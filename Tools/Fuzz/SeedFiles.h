#pragma once
// The seed files a corpus tool writes into its corpus folder.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// A seed: its file name in the corpus folder and its bytes.
using SeedFile = std::pair<std::string, std::vector<uint8_t>>;

// Writes each seed into the folder; false, with the seed's name on standard error, at the first
// one that cannot be written.
inline bool WriteSeedFiles(const std::string& folder, const std::vector<SeedFile>& seeds)
{
    for (const SeedFile& seed : seeds)
    {
        std::ofstream out(folder + "/" + seed.first, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.second.data()), std::streamsize(seed.second.size()));
        if (!out)
        {
            std::fprintf(stderr, "cannot write %s\n", seed.first.c_str());
            return false;
        }
    }
    return true;
}
