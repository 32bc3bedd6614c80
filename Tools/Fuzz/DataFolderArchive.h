#pragma once
// A data folder as one fuzz input: the files of kDataFolderFiles in that order, each as its size
// (32 bits, little-endian) followed by its bytes. An input that ends early leaves the rest of the
// files short or missing, so every input unpacks to some folder.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline const char* const kDataFolderFiles[] = {"mainData", "level0", "sharedassets0.assets", "sharedassets1.assets"};

// A file the folder lacks fails the packing, or, with missingAsEmpty, is packed as an empty one
// (the game's folder has no second level). A second level named ("level17") is packed as the
// folder's "level0" with its own shared assets ("sharedassets18.assets") as "sharedassets1.assets",
// so that the fuzzer's second level is that scene of a folder of many levels (its assets are in
// "sharedassets0.assets", which every level of the game's folder shares).
inline bool PackDataFolder(const std::string& folder, std::vector<uint8_t>& out, bool missingAsEmpty = false,
                           const std::string& secondLevel = std::string())
{
    out.clear();
    for (const char* name : kDataFolderFiles)
    {
        std::string stored = name;
        if (!secondLevel.empty() && stored == "level0")
            stored = secondLevel;
        else if (!secondLevel.empty() && stored == "sharedassets1.assets")
            stored = "sharedassets" + std::to_string(std::stoi(secondLevel.substr(5)) + 1) + ".assets";
        FILE* file = std::fopen((folder + "/" + stored).c_str(), "rb");
        if (file == nullptr && !missingAsEmpty)
            return false;
        std::vector<uint8_t> bytes;
        uint8_t buffer[4096];
        if (file != nullptr)
        {
            for (size_t count; (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
                bytes.insert(bytes.end(), buffer, buffer + count);
            std::fclose(file);
        }
        const uint32_t size = uint32_t(bytes.size());
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(uint8_t(size >> shift));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return true;
}

// Writes the files into the folder (which exists) and removes those the input does not reach.
inline bool UnpackDataFolder(const uint8_t* data, size_t size, const std::string& folder)
{
    size_t at = 0;
    for (const char* name : kDataFolderFiles)
    {
        const std::string path = folder + "/" + name;
        if (size - at < 4)
        {
            std::remove(path.c_str());
            at = size;
            continue;
        }
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= uint32_t(data[at + size_t(i)]) << (8 * i);
        at += 4;
        if (length > size - at)
            length = uint32_t(size - at);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(data + at, 1, length, file) == length;
        std::fclose(file);
        if (!written)
            return false;
        at += length;
    }
    return true;
}
