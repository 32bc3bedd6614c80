/*
 * Reads and writes files through stdio streams, with paths resolved against the base folder on
 * opening. An open File keeps its own position beside the stream's: sequential calls first bring
 * the stream to that position, while positioned reads of a read-only file use the descriptor and
 * just mark the stream as out of step. Open must succeed before any read or write, which otherwise
 * logs an error and fails. The whole-file helpers build on this, except ReadRegularFile, which
 * works on a bare descriptor so that it can check what it opened.
 */
#include "Foundation/Files/File.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Files/PathUtilities.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Indexed by the FilePermission values, so the order of both must stay the same.
static const char* const kStdioModes[] = {"rb", "wb", "r+b", "ab"};

static void SleepSeconds(double seconds)
{
    timespec ts;
    ts.tv_sec = time_t(seconds);
    // The fraction is cut to whole microseconds and then scaled to nanoseconds: 0.2 s gives 200000
    // and then 200000000.
    ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1000000.0) * 1000;
    nanosleep(&ts, nullptr);
}

static File::SleepFunction s_RetrySleep = SleepSeconds;

void File::SetRetrySleepFunction(SleepFunction sleep)
{
    // Null restores the real sleep, so the pointer can be called without a test.
    s_RetrySleep = sleep ? sleep : SleepSeconds;
}

FILE* OpenStdioFile(const std::string& path, int mode)
{
    if (mode < 0 || mode > 3)
        return nullptr;
    return fopen(MakeAbsolutePath(path).c_str(), kStdioModes[mode]);
}

File::File() : m_Position(0), m_File(nullptr) {}

File::~File() = default;

bool File::Open(const std::string& path, int mode, int options)
{
    Close();
    // Has to follow Close, which clears the path. It stays set when the open fails.
    m_Path.assign(path.data(), path.size());
    // The wait comes before each attempt but the first, so a retried open that fails sleeps four
    // times, 0.8 s in all.
    const int attempts = (options & kFileOpenRetry) ? 5 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
            s_RetrySleep(0.2);
        m_File = OpenStdioFile(path, mode);
        if (m_File)
        {
            m_Position = 0;
            m_Mode = mode;
            m_StreamInStep = true;
            // Makes GetPosition start at the existing size: appending to a 300-byte file begins at
            // 300, not 0.
            if (mode == kAppendPermission && fseek(m_File, 0, SEEK_END) == 0)
                m_Position = int(ftell(m_File));
            return true;
        }
    }
    if (!(options & kFileOpenQuiet))
        ErrorString(("Failed to open file at path: " + path).c_str());
    return false;
}

bool File::Close()
{
    if (m_File)
    {
        if (fclose(m_File) != 0)
            ErrorString(("Closing file " + std::string(m_Path.data(), m_Path.size())).c_str());
        m_File = nullptr;
    }
    m_Path.clear();
    return true;
}

bool File::SeekTo(size_t position)
{
    // An equal position is not enough: after ReadAt has gone round the stream, the tracked
    // position may match while the stream still stands elsewhere.
    if (position == size_t(m_Position) && m_StreamInStep)
        return true;
    if (fseek(m_File, long(position), SEEK_SET) != 0)
        return false;
    m_Position = int(position);
    m_StreamInStep = true;
    return true;
}

bool File::SyncStream() { return m_StreamInStep || SeekTo(size_t(m_Position)); }

size_t File::Read(void* buffer, size_t size)
{
    if (!m_File)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SyncStream())
        return 0;
    const size_t count = fread(buffer, 1, size, m_File);
    // A short count without a stream error means the end of the file, and the bytes before it are
    // kept: asking for 100 with 40 left returns 40.
    if (count == size || !ferror(m_File))
    {
        m_Position += int(count);
        return count;
    }
    clearerr(m_File);
    return 0;
}

size_t File::ReadAt(size_t position, void* buffer, size_t size)
{
    if (!m_File)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (m_Mode == kReadPermission)
    {
        // Nothing is ever written through a read-only stream, so the file itself holds every
        // byte the stream would give.
        const int fd = fileno(m_File);
        size_t done = 0;
        while (done < size)
        {
            // pread may deliver less than asked, so the loop continues behind what has arrived:
            // 100 bytes at 4096 that yield 60 are followed by a request for 40 at 4156. A signal
            // only repeats the call, and the end of the file leaves a short count.
            const ssize_t got = pread(fd, static_cast<char*>(buffer) + done, size - done, off_t(position + done));
            if (got > 0)
                done += size_t(got);
            else if (got == 0)
                break;
            else if (errno != EINTR)
                return 0;
        }
        // A following Read continues behind this block, although pread has not moved the stream;
        // the cleared flag makes it seek first.
        m_Position = int(position + done);
        m_StreamInStep = false;
        return done;
    }
    if (!SeekTo(position))
        return 0;
    return Read(buffer, size);
}

bool File::Write(const void* data, size_t size)
{
    if (!m_File)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SyncStream())
        return false;
    if (fwrite(data, 1, size, m_File) != size)
        return false;
    m_Position += int(size);
    return true;
}

bool File::WriteAt(size_t position, const void* data, size_t size)
{
    if (!m_File)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position))
        return false;
    return Write(data, size);
}

size_t FileSizeAtPath(const std::string& path)
{
    FILE* f = OpenStdioFile(path, kReadPermission);
    if (!f)
        return 0;
    long size = 0;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    fclose(f);
    return size > 0 ? size_t(size) : 0;
}

bool ReadFileBytes(const std::string& path, void* buffer, size_t count)
{
    File file;
    if (!file.Open(path, kReadPermission))
        return false;
    const size_t read = file.Read(buffer, count);
    file.Close();
    return read == count;
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    File file;
    if (!file.Open(path, kReadPermission))
    {
        out.clear();
        return false;
    }
    // The size comes from a second, separate open of the path, so the count read is compared with
    // it afterwards. An empty file succeeds with an empty string.
    out.resize(FileSizeAtPath(path));
    const size_t read = file.Read(out.data(), out.size());
    file.Close();
    if (read != out.size())
    {
        out.clear();
        return false;
    }
    return true;
}

bool ReadRegularFile(const std::string& path, std::string& out)
{
    out.clear();
    // Opened without blocking and checked on the open descriptor: a pipe would block the open,
    // and a check of the path before opening could be raced.
    const int fd = open(MakeAbsolutePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // The size only serves to reserve memory. The loop reads to the end of the file, so a file
    // that grows or shrinks meanwhile is still taken as far as it goes.
    if (ok)
        out.reserve(size_t(info.st_size));
    char buffer[65536];
    while (ok)
    {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count > 0)
            out.append(buffer, size_t(count));
        else if (count == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    close(fd);
    if (!ok)
        out.clear();
    return ok;
}

bool WriteWholeFile(const void* data, size_t size, const std::string& path)
{
    File file;
    if (!file.Open(path, kWritePermission, 0))
        return false;
    const bool ok = file.Write(data, size);
    file.Close();
    return ok;
}
