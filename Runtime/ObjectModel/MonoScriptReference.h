#pragma once

#include "ObjectModel/PPtr.h"

// References to scripts from the modules below the script host (class 115, "MonoScript").
class MonoScript;
template<>
struct PPtrTargetClass<MonoScript>
{
    static constexpr int kClassID = 115;
    static constexpr const char* kClassName = "MonoScript";
};
