#pragma once
// A data folder as one fuzz input: a run of files, each as its name's length (16 bits,
// little-endian), its name, its size (32 bits, little-endian) and its bytes. The names are those
// of the folder ("mainData", "level0", "sharedassets0.assets", "sharedassets0.assets.resS",
// "orbel default resources", "Raw/demo.orbel3d", ...); a name outside that alphabet, or a file
// running past the input's end, ends the archive there, so every input unpacks to some folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// One file of an archive: its name and where its bytes lie in the input.
struct DataFolderArchiveEntry
{
    std::string name;
    size_t sizeOffset = 0; // the 32-bit size field
    size_t offset = 0;     // the first byte
    size_t size = 0;
};

// A name the fuzzer writes into its scratch folder: letters, digits, space, '.', '_' and '-', not
// starting with '.', optionally in the folder's "Raw" subfolder; nothing that climbs out of it.
inline bool IsDataFolderArchiveName(const std::string& name)
{
    const std::string file = name.rfind("Raw/", 0) == 0 ? name.substr(4) : name;
    if (file.empty() || file.size() > 100 || file[0] == '.')
        return false;
    return std::all_of(file.begin(), file.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '_' || c == '-';
    });
}

// The files of an input in order; a name met twice keeps its first file.
inline std::vector<DataFolderArchiveEntry> ReadDataFolderArchive(const uint8_t* data, size_t size)
{
    std::vector<DataFolderArchiveEntry> entries;
    size_t at = 0;
    while (size - at >= 2)
    {
        const size_t nameLength = size_t(data[at]) | size_t(data[at + 1]) << 8;
        if (size - at - 2 < nameLength + 4)
            break;
        DataFolderArchiveEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(data + at + 2), nameLength);
        entry.sizeOffset = at + 2 + nameLength;
        entry.offset = entry.sizeOffset + 4;
        for (int i = 0; i < 4; ++i)
            entry.size |= size_t(data[entry.sizeOffset + size_t(i)]) << (8 * i);
        if (!IsDataFolderArchiveName(entry.name) || entry.size > size - entry.offset)
            break;
        at = entry.offset + entry.size;
        const bool seen = std::any_of(entries.begin(), entries.end(), [&](const DataFolderArchiveEntry& e) { return e.name == entry.name; });
        if (!seen)
            entries.push_back(std::move(entry));
    }
    return entries;
}

inline void AppendDataFolderArchiveEntry(std::vector<uint8_t>& out, const std::string& name, const std::vector<uint8_t>& bytes)
{
    out.push_back(uint8_t(name.size()));
    out.push_back(uint8_t(name.size() >> 8));
    out.insert(out.end(), name.begin(), name.end());
    const uint32_t size = uint32_t(bytes.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(size >> shift));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    uint8_t buffer[65536];
    for (size_t count; (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
    return true;
}

// Packs what the player reads of a data folder: "mainData", the second level "level0" with its
// "sharedassets1.assets", the first level's "sharedassets0.assets", each shared-assets file's
// streamed data (".resS"), the built-in resources and the files of "Raw". The script assemblies
// ("Managed") are not packed: the fuzzer's script host loads the build's own once per process.
// A second level named ("level17") is packed as "level0" with its shared assets
// ("sharedassets18.assets") as "sharedassets1.assets", so that the fuzzer's second level is that
// scene of a folder of many levels. Files the folder lacks are left out; no "mainData" fails.
inline bool PackDataFolder(const std::string& folder, std::vector<uint8_t>& out, const std::string& secondLevel = std::string())
{
    namespace fs = std::filesystem;
    out.clear();
    const std::string level = secondLevel.empty() ? "level0" : secondLevel;
    const std::string levelAssets =
        secondLevel.empty() ? "sharedassets1.assets" : "sharedassets" + std::to_string(std::stoi(secondLevel.substr(5)) + 1) + ".assets";
    // Stored name, name in the folder.
    std::vector<std::pair<std::string, std::string>> files = {{"mainData", "mainData"},
                                                              {"level0", level},
                                                              {"sharedassets0.assets", "sharedassets0.assets"},
                                                              {"sharedassets0.assets.resS", "sharedassets0.assets.resS"},
                                                              {"sharedassets1.assets", levelAssets},
                                                              {"sharedassets1.assets.resS", levelAssets + ".resS"},
                                                              {"orbel default resources", "orbel default resources"}};
    std::error_code error;
    std::vector<std::string> raw;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder + "/Raw", error))
        if (entry.is_regular_file())
            raw.push_back("Raw/" + entry.path().filename().string());
    std::sort(raw.begin(), raw.end());
    for (const std::string& name : raw)
        files.emplace_back(name, name);
    std::vector<uint8_t> bytes;
    for (const auto& [stored, name] : files)
    {
        if (!ReadWholeFile(folder + "/" + name, bytes))
        {
            if (stored == "mainData")
                return false;
            continue;
        }
        AppendDataFolderArchiveEntry(out, stored, bytes);
    }
    return true;
}
