#pragma once
#include <cstdint>
#include <string>

class SerializedDataFile;

// The file cache blocks of each file the persistent manager opens.
enum { kPersistentFileCacheBlocks = 2 };

// Opens the stored file at a path on disk for reading, with the resource images found beside it
// (the file takes them); null when the file is missing or unreadable. The persistent manager
// opens every file of the data folder this way.
SerializedDataFile* OpenSerializedFileOnDisk(const std::string& filePath, uint32_t options, int cacheBlockCount);
