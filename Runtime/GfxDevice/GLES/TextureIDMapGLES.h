#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include "Foundation/Memory/StlAllocator.h"

#include <functional>
#include <unordered_map>

// The device's map from engine texture IDs to GL texture names, shared by texture binding
// and texture upload.
struct TextureIDMapGLES
{
    // 0 when the ID has no GL name.
    unsigned Get(TextureID texture) const
    {
        auto found = names.find(texture);
        return found != names.end() ? found->second : 0u;
    }
    void Set(TextureID texture, unsigned name) { names[texture] = name; }
    void Remove(TextureID texture) { names.erase(texture); }
    size_t Count() const { return names.size(); }

    std::unordered_map<TextureID, unsigned, std::hash<TextureID>, std::equal_to<TextureID>,
                       LabelledAllocator<std::pair<const TextureID, unsigned>, kMemGfxDevice>> names;
};
