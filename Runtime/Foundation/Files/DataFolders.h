#pragma once

#include <string>

// The folders the player reads and writes. The app shell sets them at start: the data folder
// it was given, and the platform's documents and caches folders.
void SetDataFolder(const std::string& path);
void SetDocumentsFolder(const std::string& path);
void SetCachesFolder(const std::string& path);
// The application's library folder (where the download cache lives); empty when there is none.
void SetLibraryFolder(const std::string& path);
std::string GetLibraryPath();

std::string GetDataFolder();
// The data folder's "Raw" subfolder (streaming files).
std::string GetRawFolder();
// The documents folder once it exists (it is created when missing); empty when there is none
// or it cannot be created.
std::string GetPersistentDataPath();
// The same for the caches folder.
std::string GetTemporaryCachePath();

// The process-wide copy buffer behind the scripts' system copy buffer.
std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
