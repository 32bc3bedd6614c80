#pragma once

// What the image-effect benchmarks share: the data builder's shader texts by path under its
// shader folder (ORBEL_SHADER_SOURCES_DIR, set by each benchmark's target) and a call of a
// benchmark script's static method answering an int.
#include "Mono/ScriptingInvocation.h"

#include <mono/metadata/object.h>

#include <fstream>
#include <sstream>
#include <string>

inline std::string EffectShaderSource(const std::string& file)
{
    std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// -1 when the method answers nothing.
inline int CallScriptInt(ScriptingClassPtr klass, const char* method)
{
    ScriptingInvocation call(klass, method);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}
