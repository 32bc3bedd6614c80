// Fuzz target for the Vexil parse entry: the input is one shader text, parsed as the ES 2.0 and
// the ES 3.0 device would. Any input must end in a parsed shader or a message, never in a fault.
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GpuProgram.h"
#include "Foundation/Logging/LogAssert.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace
{
int Silent(int, const char*, va_list)
{
    return 0;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Quiet = (SetConsoleHook(Silent), true);
    (void)s_Quiet;
    const char* text = reinterpret_cast<const char*>(data);
    for (int renderer : {8, 11})
    {
        ShaderErrors messages;
        std::unique_ptr<Vexil::ParserShader> shader = Vexil::ParseShaderSource(text, size, renderer, messages);
        if (!shader && messages.GetRecords().empty())
            __builtin_trap();   // a failed parse always says why
    }
    // Each input starts from empty name registries, as after a shader system shut-down; their
    // tables are freed through the engine's heaps as the player frees them.
    CleanupShaderNameRegistries();
    return 0;
}
