#pragma once

#include "ObjectModel/PPtr.h"

// References to render textures from the modules that only forward-declare the class (class 84,
// "RenderTexture").
class RenderTexture;
template<>
struct PPtrTargetClass<RenderTexture>
{
    static constexpr int kClassID = 84;
    static constexpr const char* kClassName = "RenderTexture";
};
