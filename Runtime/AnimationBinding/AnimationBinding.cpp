#include "AnimationBinding/AnimationBinding.h"

#include "Foundation/Logging/LogAssert.h"

#include <zlib.h>

#include <cstring>

IAnimationBinding* AnimationBindingRegistry::GetCustomBinding(int customType) const
{
    return customType >= 0 && customType < kCustomTypeCount ? m_CustomBindings[customType] : nullptr;
}

AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    static AnimationBindingRegistry registry;
    return registry;
}

void RegisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType, IAnimationBinding* binding)
{
    if (customType <= 0 || customType >= AnimationBindingRegistry::kCustomTypeCount)
    {
        ErrorString("Custom animation binding types are 1 to 24");
        return;
    }
    registry.m_Registrations.push_back({classID, customType});
    registry.m_CustomBindings[customType] = binding;
}

void UnregisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType)
{
    dynamic_array<AnimationBindingRegistry::Registration>& list = registry.m_Registrations;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.size(); ++i)
        if (list[i].classID != classID || list[i].customType != customType)
            list[kept++] = list[i];
    list.resize_uninitialized(kept);
    if (customType > 0 && customType < AnimationBindingRegistry::kCustomTypeCount)
        registry.m_CustomBindings[customType] = nullptr;
}

uint32_t ComputeAnimationHash(const char* text)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}
