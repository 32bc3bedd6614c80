/*
 * Loads a whole resource file into 16-byte aligned memory, or for a streamed image keeps just the
 * path and reads nothing.
 */
#include "Serialization/SerializedFile/ResourceImage.h"
#include "Serialization/SerializationLog.h"
#include <cstdio>
#include <cstdlib>

const char* const kResourceImageSuffixes[kResourceImageCount] = {"resG", "res", "resS"};

ResourceImage::ResourceImage(const std::string& path, bool streamed)
{
    if (streamed)
    {
        m_Path = path;
        return;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    long size = 0;
    if (file && std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || uint64_t(size) > UINT32_MAX)
        size = 0;
    m_Size = uint32_t(size);
    // The size is rounded up to a multiple of 16 and 16 spare bytes follow: 20 bytes take 32 + 16
    // = 48, and an empty file still gets 16.
    m_Data = static_cast<uint8_t*>(std::aligned_alloc(16, ((size_t(m_Size) + 15) & ~size_t(15)) + 16));
    bool complete = file && std::fseek(file, 0, SEEK_SET) == 0 && std::fread(m_Data, 1, m_Size, file) == m_Size;
    if (file)
        std::fclose(file);
    if (!complete)
        SerializationLog("Resource image couldn't be loaded completely", __LINE__);
}

ResourceImage::~ResourceImage() { std::free(m_Data); }
