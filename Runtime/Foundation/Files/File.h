#pragma once

#include "Foundation/Utilities/LabelledString.h"

#include <cstddef>
#include <cstdio>
#include <string>

// Open modes: 0 read "rb", 1 write "wb", 2 read-write "r+b", 3 append "ab".
enum FilePermission
{
    kReadPermission = 0,
    kWritePermission = 1,
    kReadWritePermission = 2,
    kAppendPermission = 3
};

// Open option bits.
enum FileOpenOptions
{
    kFileOpenQuiet = 1, // no error entry when the open fails
    kFileOpenRetry = 2  // five attempts, 0.2 s apart
};

// A file over a stdio stream that tracks its position. An open file must be closed before
// the object goes away. Reads at a position of a file opened for reading go to the file
// directly, without the stream's buffer (one system call for a large block instead of several
// and a copy); the stream catches up with the position at its next sequential read or write.
class File
{
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, int mode, int options = 0);
    bool Close();

    size_t Read(void* buffer, size_t size);
    size_t ReadAt(size_t position, void* buffer, size_t size);
    bool Write(const void* data, size_t size);
    bool WriteAt(size_t position, const void* data, size_t size);

    int GetPosition() const { return m_Position; }
    const EngineString& GetPath() const { return m_Path; }
    bool IsOpen() const { return m_File != nullptr; }

    // The wait between open attempts; tests replace it so they do not sleep.
    typedef void (*SleepFunction)(double seconds);
    static void SetRetrySleepFunction(SleepFunction sleep);

private:
    bool SeekTo(size_t position);
    // Moves the stream to the tracked position after reads that went around it.
    bool SyncStream();

    int m_Position;
    int m_Mode = kReadPermission;
    bool m_StreamInStep = true;
    EngineString m_Path;
    FILE* m_File;
};

// Size in bytes; 0 when the file cannot be opened.
size_t FileSizeAtPath(const std::string& path);
// True when the file holds at least count bytes and they were read from its start.
bool ReadFileBytes(const std::string& path, void* buffer, size_t count);
// The whole file; on a short read the string is emptied and false returned.
bool ReadWholeFile(const std::string& path, std::string& out);
// The whole file when the path names a regular file; false with `out` empty for anything else
// (missing, a folder, a pipe or device, which are never waited on) or on a read error. Logs
// nothing: callers report in their own words.
bool ReadRegularFile(const std::string& path, std::string& out);
bool WriteWholeFile(const void* data, size_t size, const std::string& path);
// The stdio stream of the resolved path in the given mode, or null.
FILE* OpenStdioFile(const std::string& path, int mode);
