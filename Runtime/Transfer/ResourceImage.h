#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Companion file of a serialized file holding large object data: loaded whole into
// memory, or (streamed) only its path is kept.
class ResourceImage
{
public:
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    std::string m_Path;
};

enum { kResourceImageCount = 3 };
// Suffixes in image order: "resG", "res", "resS" (the last one streamed).
extern const char* const kResourceImageSuffixes[kResourceImageCount];

// Where a class's streamed data lies in the streamed image.
struct StreamedResource
{
    uint32_t offset = 0;
    uint32_t size = 0;
    std::string path;
};
