/*
 * Stores linked GL programs on disk and links them again from there, using the two shader texts as
 * the key. InitProgramBinaryCache must succeed first: it sets the shared folder path, and while
 * that is empty loading, saving and clearing do nothing. Saving writes a 48-byte header followed
 * by the driver's binary; loading rebuilds the expected header from the same texts and the current
 * driver strings, and gives the binary to GL only when every check agrees. Any failure just reads
 * as a miss.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/ProgramBinaryCache.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Hash.h"

#include <cstdio>
#include <cstring>

namespace
{
std::string g_CacheFolder;

const char kMagic[4] = {'O', 'P', 'B', 'C'};
// A file with another number is a miss, so raise it whenever the header's layout or meaning
// changes.
const uint32_t kHeaderVersion = 1;
// Larger files are not program binaries of ours.
const long kMaxCacheFileSize = 64L * 1024 * 1024;

// Copied to and from the file as raw bytes, in the machine's own byte order. The sizes add up
// without padding: 4 + 4 + 4 x 8 + 4 + 4 = 48.
struct CacheFileHeader
{
    char magic[4];
    uint32_t headerVersion;
    uint64_t textsHash;
    uint64_t rendererHash;
    uint64_t versionHash;
    uint64_t binaryHash;
    uint32_t binaryLength;
    uint32_t binaryFormat;
};
static_assert(sizeof(CacheFileHeader) == 48, "cache header is 48 bytes");

uint64_t HashString(const std::string& text, uint64_t seed)
{
    return MurmurHash64A(text.data(), text.size(), seed);
}

// Two texts hashed in order; the seed tells the file-name hash and the header hash apart.
uint64_t HashTexts(const std::string& vertexText, const std::string& fragmentText, uint64_t seed)
{
    // The vertex text's hash seeds the fragment text's, so the result depends on which text is
    // which, not just on their joined characters.
    return HashString(fragmentText, HashString(vertexText, seed));
}

const uint64_t kFileNameSeed = 0x4f726265ull;
const uint64_t kHeaderSeed = 0x5368616465ull;

// Fills what can be known before the binary is; SaveProgramBinary adds the last three fields and
// LoadProgramBinary checks the stored length and hash against the file itself. The driver strings
// come from the global caps, which must be filled in before either runs.
CacheFileHeader MakeHeader(const std::string& vertexText, const std::string& fragmentText)
{
    CacheFileHeader header;
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.headerVersion = kHeaderVersion;
    header.textsHash = HashTexts(vertexText, fragmentText, kHeaderSeed);
    header.rendererHash = HashString(gGraphicsCaps.rendererString, kHeaderSeed);
    header.versionHash = HashString(gGraphicsCaps.versionString, kHeaderSeed);
    header.binaryHash = 0;
    header.binaryLength = 0;
    header.binaryFormat = 0;
    return header;
}

// The whole file when it is no larger than the limit; false when it cannot be read.
bool ReadCacheFile(const std::string& path, std::string& out)
{
    FILE* file = OpenStdioFile(path, kReadPermission);
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // A failed ftell gives -1 and stops here, before the size is used to resize the string. An
    // empty file passes and is turned away by the caller's size check.
    ok = ok && size >= 0 && size <= kMaxCacheFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    return ok;
}
}

bool InitProgramBinaryCache(const GraphicsCaps& caps)
{
    // These renderers get no cache even when they offer both functions.
    if (caps.rendererString.find("Immersion") != std::string::npos || caps.rendererString.find("GC1000") != std::string::npos)
        return false;
    if (!gGL.glGetProgramBinary || !gGL.glProgramBinary)
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    // A driver that doesn't know the query raises an error and leaves the count at 0. The error is
    // drained here so that a later check does not blame another call for it.
    while (glGetError() != GL_NO_ERROR) {}
    if (formats <= 0)
        return false;
    // A relative or missing caches folder would put the cache (and its deletion) somewhere
    // nobody asked for.
    const std::string caches = GetTemporaryCachePath();
    if (caches.empty() || caches[0] != '/')
        return false;
    const std::string folder = caches + "/OrbelShaderCache/";
    if (!DirectoryExistsAtPath(folder) && !CreateDirectoryAtPath(folder))
        return false;
    // Set only once the folder exists, because the other functions take a non-empty path to mean
    // that the cache is ready.
    g_CacheFolder = folder;
    return true;
}

void ClearProgramBinaryCache()
{
    if (g_CacheFolder.empty())
        return;
    RemovePathRecursively(g_CacheFolder);
    // The path stays set after clearing, so the folder must exist again for later saves.
    CreateDirectoryAtPath(g_CacheFolder);
}

const std::string& GetProgramBinaryCacheFolder() { return g_CacheFolder; }

std::string GetProgramBinaryCachePath(const std::string& vertexText, const std::string& fragmentText)
{
    // Sixteen hex digits and the terminating zero. A hash of 0x1a2b gives "0000000000001a2b".
    char name[17];
    std::snprintf(name, sizeof(name), "%016llx", static_cast<unsigned long long>(HashTexts(vertexText, fragmentText, kFileNameSeed)));
    return g_CacheFolder + name;
}

bool LoadProgramBinary(unsigned program, const std::string& vertexText, const std::string& fragmentText)
{
    if (g_CacheFolder.empty() || !gGL.glProgramBinary)
        return false;
    std::string file;
    // A file of 48 bytes or fewer has no binary after its header, so it is a miss too.
    if (!ReadCacheFile(GetProgramBinaryCachePath(vertexText, fragmentText), file) || file.size() <= sizeof(CacheFileHeader))
        return false;
    CacheFileHeader header;
    std::memcpy(&header, file.data(), sizeof(header));
    const CacheFileHeader expected = MakeHeader(vertexText, fragmentText);
    const char* binary = file.data() + sizeof(header);
    const size_t length = file.size() - sizeof(header);
    // The file name depends on the texts alone, so after a driver change the old file is still
    // found and the renderer or version hash rejects it. The second text hash, made with another
    // seed, catches two programs that share a file name. The length is compared before the binary
    // is hashed, which turns away cut-off files cheaply.
    if (std::memcmp(header.magic, expected.magic, sizeof(kMagic)) != 0 || header.headerVersion != expected.headerVersion ||
        header.textsHash != expected.textsHash || header.rendererHash != expected.rendererHash ||
        header.versionHash != expected.versionHash || header.binaryLength != length ||
        header.binaryHash != MurmurHash64A(binary, length, kHeaderSeed))
        return false;

    GLES_CHK(gGL.glProgramBinary(program, header.binaryFormat, binary, static_cast<GLsizei>(length)));
    GLint linked = GL_FALSE;
    GLES_CHK(glGetProgramiv(program, GL_LINK_STATUS, &linked));
    // The driver may still refuse a binary that passed every check, so its link status decides.
    return linked == GL_TRUE;
}

void SaveProgramBinary(unsigned program, const std::string& vertexText, const std::string& fragmentText)
{
    if (g_CacheFolder.empty() || !gGL.glGetProgramBinary)
        return;
    GLint length = 0;
    GLES_CHK(glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length));
    // Leaves room for the header within the size ReadCacheFile accepts: 67108864 - 48 = 67108816
    // bytes at most. A larger binary would be written but never read back.
    if (length <= 0 || length > kMaxCacheFileSize - static_cast<long>(sizeof(CacheFileHeader)))
        return;
    const size_t total = sizeof(CacheFileHeader) + static_cast<size_t>(length);
    char* buffer = static_cast<char*>(ORBEL_MALLOC(kMemShader, total));
    CacheFileHeader header = MakeHeader(vertexText, fragmentText);
    GLsizei written = 0;
    GLenum format = 0;
    // The binary goes in behind the space kept for the header, so that one write covers both. The
    // header is copied in afterwards, as its length, format and hash are known only then.
    GLES_CHK(gGL.glGetProgramBinary(program, length, &written, &format, buffer + sizeof(header)));
    // The driver may write less than it announced, so the header and the file use the written
    // count; 0 means it gave nothing and no file is made.
    if (written > 0 && written <= length)
    {
        header.binaryLength = static_cast<uint32_t>(written);
        header.binaryFormat = format;
        header.binaryHash = MurmurHash64A(buffer + sizeof(header), written, kHeaderSeed);
        std::memcpy(buffer, &header, sizeof(header));
        if (FILE* file = OpenStdioFile(GetProgramBinaryCachePath(vertexText, fragmentText), kWritePermission))
        {
            // If the file ends up short, its size no longer matches the header's length and
            // LoadProgramBinary treats it as a miss.
            std::fwrite(buffer, 1, sizeof(header) + written, file);
            std::fclose(file);
        }
    }
    ORBEL_FREE(kMemShader, buffer);
}
