#pragma once

#include "ObjectModel/PPtr.h"

// References to materials from the modules that hold them without seeing the material class
// (class 21, "Material").
class Material;
template<>
struct PPtrTargetClass<Material>
{
    static constexpr int kClassID = 21;
    static constexpr const char* kClassName = "Material";
};
