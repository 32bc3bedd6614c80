#include "Shaders/Bindings/ShaderPropertyBindings.h"

#include "GfxDevice/FastPropertyName.h"
#include "Mono/ScriptingAPI.h"

#include <string>

int ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    if (name == nullptr)
        return -1;
    // Short plain-ASCII names are narrowed in place; others go through UTF-8.
    const std::string text = ScriptingStringToStdString(name);
    return FastPropertyName(text.c_str()).index;
}
