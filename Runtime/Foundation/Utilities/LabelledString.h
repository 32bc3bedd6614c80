#pragma once

#include "Foundation/Memory/StlAllocator.h"

#include <string>

// The engine's strings: standard strings whose storage comes from the memory manager under a
// fixed label. Nothing relies on copies sharing storage.
using EngineString = std::basic_string<char, std::char_traits<char>, LabelledAllocator<char, kMemString>>;
using TempString = std::basic_string<char, std::char_traits<char>, LabelledAllocator<char, kMemTempAlloc>>;
// Process-wide constant strings set up by static initialisers.
using StaticString = std::basic_string<char, std::char_traits<char>, LabelledAllocator<char, kMemStaticString>>;
