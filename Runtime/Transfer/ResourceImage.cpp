/*
 * Loads a companion file whole into an aligned buffer or, when streamed, keeps just its path, with
 * no data and size 0.
 */
#include "Transfer/ResourceImage.h"
#include "Foundation/Files/File.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

const char* const kResourceImageSuffixes[kResourceImageCount] = {"resG", "res", "resS"};

ResourceImage::ResourceImage(const std::string& path, bool streamed)
{
    if (streamed)
    {
        // The path is stored only in this case; for a loaded image GetPath stays empty.
        m_Path = path;
        return;
    }
    const size_t size = FileSizeAtPath(path);
    // A file too large for the 32-bit size counts as empty instead of being cut to a wrong length.
    m_Size = size > UINT32_MAX ? 0 : uint32_t(size);
    // An empty image still asks for 16 bytes rather than a zero-sized allocation.
    m_Data = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemResource, m_Size ? m_Size : 16, 16));
    if (!m_Data || !ReadFileBytes(path, m_Data, m_Size))
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    if (m_Data)
        ORBEL_FREE(kMemResource, m_Data);
}
