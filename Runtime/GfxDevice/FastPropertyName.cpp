#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/BuiltinShaderParams.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
struct PropertyNameMap
{
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<const std::string*> names;
};

PropertyNameMap& NameMap()
{
    static PropertyNameMap* map = new PropertyNameMap();
    return *map;
}
}

void FastPropertyName::Init(const char* name)
{
    int builtin = -1;
    if (!name)
        index = -1;
    else if (FindBuiltinVector(name, builtin))
        index = builtin | kBuiltinVectorNameBit;
    else if (FindBuiltinMatrix(name, builtin))
        index = static_cast<int>(builtin | kBuiltinMatrixNameBit);
    else if (FindBuiltinTexture(name, builtin))
        index = static_cast<int>(builtin | kBuiltinTextureNameBits);
    else
    {
        PropertyNameMap& map = NameMap();
        std::lock_guard<std::mutex> lock(map.mutex);
        auto inserted = map.ids.emplace(name, static_cast<int>(map.names.size()));
        if (inserted.second)
            map.names.push_back(&inserted.first->first);
        index = inserted.first->second;
    }
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return "<noninit>";
    const unsigned bits = static_cast<unsigned>(index) & 0xC0000000u;
    const int builtin = index & 0x3FFFFFFF;
    if (bits == kBuiltinTextureNameBits)
        return GetBuiltinTextureName(builtin);
    if (bits == kBuiltinMatrixNameBit)
        return GetBuiltinMatrixName(builtin);
    if (bits == kBuiltinVectorNameBit)
        return GetBuiltinVectorName(builtin);
    PropertyNameMap& map = NameMap();
    std::lock_guard<std::mutex> lock(map.mutex);
    return index < static_cast<int>(map.names.size()) ? map.names[index]->c_str() : "<noninit>";
}
