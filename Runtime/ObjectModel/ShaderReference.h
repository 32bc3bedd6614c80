#pragma once

#include "ObjectModel/PPtr.h"

// References to shaders from the managers below the shaders module (class 48, "Shader").
class Shader;
template<>
struct PPtrTargetClass<Shader>
{
    static constexpr int kClassID = 48;
    static constexpr const char* kClassName = "Shader";
};
