/*
 * Keeps typed preference values in a map that is read from disk once and written back whole. The
 * public methods that touch the values take the mutex and, except for Sync, load the file before
 * they look at or change the map; changes set a dirty flag that Sync tests and clears. Reader and
 * the Put functions are the two halves of the byte format and have to change together. Loading
 * tolerates damage record by record, while saving replaces the file in one step.
 */
#include "Preferences/PreferencesFile.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/UTF8.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

// The file: the 8 bytes "ORBPREF1", then one record per key, each a 32-bit little-endian body
// length and the body: the type code (1 byte), the key (32-bit length and bytes), the value
// (integer codes: 8 bytes; 'f': 4 bytes; 'd': 8 bytes; '@': 32-bit length and bytes). A record
// whose body does not read back exactly is dropped alone; a length running past the end drops
// the rest.
namespace
{
const char kMagic[8] = {'O', 'R', 'B', 'P', 'R', 'E', 'F', '1'};
const char kIntegerCodes[] = "cCiIsSlLqQ";
const char kStringCode = '@';

bool IsIntegerCode(char code)
{
    // strchr also finds the terminating zero, so a zero code has to be ruled out first.
    return code != 0 && std::strchr(kIntegerCodes, code) != nullptr;
}

bool IsFloatCode(char code)
{
    return code == 'f' || code == 'd';
}

// A bounds-checked cursor over bytes it does not own; the buffer must outlive it. Bytes takes
// nothing when too little is left, but U64 and Text may already have consumed their first four
// bytes when they fail, so a record is given up after a failure.
class Reader
{
public:
    Reader(const char* data, size_t size) : m_Data(data), m_Left(size) {}
    bool Bytes(void* out, size_t count)
    {
        if (count > m_Left)
            return false;
        std::memcpy(out, m_Data, count);
        m_Data += count;
        m_Left -= count;
        return true;
    }
    bool U32(uint32_t& value)
    {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        // Built by shifts, so the result does not depend on the host's byte order: 01 02 00 00
        // reads as 1 + 512 = 513.
        value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool U64(uint64_t& value)
    {
        uint32_t low, high;
        if (!U32(low) || !U32(high))
            return false;
        value = uint64_t(high) << 32 | low;
        return true;
    }
    bool Text(std::string& text)
    {
        uint32_t length;
        // The length is compared with what is left before any copy, so a corrupt one cannot read
        // past the buffer.
        if (!U32(length) || length > m_Left)
            return false;
        text.assign(m_Data, length);
        m_Data += length;
        m_Left -= length;
        return true;
    }
    size_t Left() const { return m_Left; }

private:
    const char* m_Data;
    size_t m_Left;
};

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

void PutU64(std::string& out, uint64_t value)
{
    PutU32(out, uint32_t(value));
    PutU32(out, uint32_t(value >> 32));
}

void PutText(std::string& out, const std::string& text)
{
    PutU32(out, uint32_t(text.size()));
    out += text;
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// write may take only part of the bytes, so the loop goes on from where it stopped and repeats a
// call interrupted by a signal. A result of zero counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}
}

void PreferencesFile::LoadIfNeeded()
{
    if (m_Loaded)
        return;
    // Set before reading, so a missing or unreadable file is tried once and the store simply
    // starts empty.
    m_Loaded = true;
    std::string bytes;
    if (!FileExistsAtPath(m_Path) || !ReadWholeFile(m_Path, bytes))
        return;
    int dropped = 0;
    Reader reader(bytes.data(), bytes.size());
    char magic[sizeof(kMagic)];
    if (!reader.Bytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
    {
        dropped = 1;
        // With an empty reader the record loop does not run; a wrong or short header counts as one
        // dropped record.
        reader = Reader(nullptr, 0);
    }
    while (reader.Left() > 0)
    {
        uint32_t length;
        std::string body;
        if (!reader.U32(length) || length > reader.Left())
        {
            ++dropped; // the rest of the file is cut off
            break;
        }
        // The length was checked above, so this allocates no more than the file holds. Taking the
        // whole body out first moves the outer reader to the next record, which is why a bad body
        // costs only itself.
        body.resize(length);
        reader.Bytes(body.data(), length);

        Reader record(body.data(), body.size());
        Value value;
        std::string key;
        bool good = record.Bytes(&value.typeCode, 1) && record.Text(key);
        if (good && IsIntegerCode(value.typeCode))
        {
            uint64_t bits;
            good = record.U64(bits);
            value.integer = (long long)bits;
        }
        else if (good && value.typeCode == 'f')
        {
            uint32_t bits;
            float f;
            good = record.U32(bits);
            std::memcpy(&f, &bits, sizeof(f));
            value.real = f;
        }
        else if (good && value.typeCode == 'd')
        {
            uint64_t bits;
            good = record.U64(bits);
            std::memcpy(&value.real, &bits, sizeof(value.real));
        }
        else if (good && value.typeCode == kStringCode)
            good = record.Text(value.text);
        else
            good = false;
        // Leftover bytes also make a record bad: an integer body with key "hp" must be exactly 1 +
        // 4 + 2 + 8 = 15 bytes.
        if (!good || record.Left() != 0)
        {
            ++dropped;
            continue;
        }
        // Keys and texts that are not valid UTF-8 read as the empty text.
        if (!IsValidUTF8(key.data(), key.size()))
            key.clear();
        if (value.typeCode == kStringCode && !IsValidUTF8(value.text.data(), value.text.size()))
            value.text.clear();
        // When a key occurs twice, the later record wins; this includes keys just cleared to the
        // empty text.
        m_Values[key] = value;
    }
    if (dropped > 0)
    {
        // Nothing is lost: the damaged file stays beside the one the next Sync writes.
        const std::string kept = m_Path + ".damaged";
        std::rename(m_Path.c_str(), kept.c_str());
        ErrorStringMsg("The player preferences file '%s' is damaged: %d record(s) could not be read and were dropped "
                       "(the file is kept as '%s')",
                       m_Path.c_str(), dropped, kept.c_str());
        // The file has been moved aside, so the next Sync must write the surviving records even if
        // no value changes.
        m_Dirty = true;
    }
}

// The caller must hold the mutex for as long as it uses the returned pointer, since another thread
// could erase the entry.
PreferencesFile::Value* PreferencesFile::Find(const std::string& key)
{
    LoadIfNeeded();
    auto found = m_Values.find(key);
    return found == m_Values.end() ? nullptr : &found->second;
}

void PreferencesFile::Store(const std::string& key, char typeCode, long long integer, double real, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Loading has to come before the change; a later load would put the file's old value over the
    // new one.
    LoadIfNeeded();
    // Creates the entry or reuses it. All four fields are overwritten, so a key can change its
    // kind and nothing of the old value stays.
    Value& value = m_Values[key];
    value.typeCode = typeCode;
    value.integer = integer;
    value.real = real;
    value.text = text;
    m_Dirty = true;
}

int PreferencesFile::GetInt(const std::string& key, int defaultValue)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Value* value = Find(key);
    // Kinds are not converted: after SetFloat on a key, GetInt gives the default, as does GetFloat
    // after SetInt.
    return value && IsIntegerCode(value->typeCode) ? int(value->integer) : defaultValue;
}

float PreferencesFile::GetFloat(const std::string& key, float defaultValue)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Value* value = Find(key);
    return value && IsFloatCode(value->typeCode) ? float(value->real) : defaultValue;
}

std::string PreferencesFile::GetString(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Value* value = Find(key);
    return value && value->typeCode == kStringCode ? value->text : defaultValue;
}

bool PreferencesFile::HasKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return Find(key) != nullptr;
}

void PreferencesFile::SetInt(const std::string& key, int value)
{
    Store(key, 'q', value, 0.0, std::string());
}

void PreferencesFile::SetFloat(const std::string& key, float value)
{
    Store(key, 'f', 0, value, std::string());
}

void PreferencesFile::SetString(const std::string& key, const std::string& value)
{
    Store(key, kStringCode, 0, 0.0, value);
}

void PreferencesFile::DeleteKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Without this, a key present only in the file would not be found here and would come back
    // with the first load.
    LoadIfNeeded();
    if (m_Values.erase(key) > 0)
        m_Dirty = true;
}

void PreferencesFile::DeleteAll()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    if (!m_Values.empty())
        m_Dirty = true;
    m_Values.clear();
}

size_t PreferencesFile::GetKeyCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    return m_Values.size();
}

// Needs no lock because it reads only the path. A path without a folder part answers true
// unchecked; otherwise a missing folder is created as a side effect.
bool PreferencesFile::CanBeWritten() const
{
    const std::string folder = PathParent(m_Path);
    return folder.empty() || (CreateDirectoryRecursive(folder) && access(folder.c_str(), W_OK) == 0);
}

bool PreferencesFile::Sync()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The code that sets the flag has loaded the file first, so a dirty map already includes the
    // file's readable records and writing it cannot discard unread ones.
    if (!m_Dirty)
        return true;
    std::string bytes(kMagic, sizeof(kMagic));
    for (const auto& [key, value] : m_Values)
    {
        // The stored type code is written back, so an integer read as 's' keeps that code, still
        // with an 8-byte value.
        std::string body(1, value.typeCode);
        PutText(body, key);
        if (IsIntegerCode(value.typeCode))
            PutU64(body, uint64_t(value.integer));
        else if (value.typeCode == 'f')
        {
            // The number came from a 32-bit float, so narrowing it back is exact.
            const float f = float(value.real);
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof(bits));
            PutU32(body, bits);
        }
        else if (value.typeCode == 'd')
        {
            uint64_t bits;
            std::memcpy(&bits, &value.real, sizeof(bits));
            PutU64(body, bits);
        }
        else
            PutText(body, value.text);
        PutU32(bytes, uint32_t(body.size()));
        bytes += body;
    }

    const std::string folder = PathParent(m_Path);
    if (!folder.empty() && !CreateDirectoryRecursive(folder))
    {
        ErrorStringMsg("The player preferences could not be written: no folder '%s'", folder.c_str());
        return false;
    }
    // A new file beside the old one, flushed, then renamed over it: a crash leaves one or the other.
    std::string temporary = m_Path + ".XXXXXX";
    // mkstemp needs the six X characters at the end and replaces them in place, so temporary holds
    // the real name afterwards. Being in the same folder keeps the rename within one file system.
    const int fd = mkstemp(temporary.data());
    // fsync comes before the rename so that the final name does not point to data that has not
    // reached the disk.
    bool written = fd >= 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (fd >= 0)
        written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), m_Path.c_str()) != 0)
    {
        // Saved at once, because unlink may change errno before the message is made.
        const int error = errno;
        if (fd >= 0)
            unlink(temporary.c_str());
        ErrorStringMsg("The player preferences could not be written to '%s': %s", m_Path.c_str(), std::strerror(error));
        return false;
    }
    // Cleared only after the rename; on the failure paths above the flag stays set and the next
    // Sync tries again.
    m_Dirty = false;
    return true;
}
