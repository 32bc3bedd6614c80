#include "GfxDevice/GpuProgram.h"

#include "Foundation/Memory/Allocation.h"

namespace
{
// A GLSL program of the GLES devices: holds its text; compiling and linking happen when the
// device applies it.
class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    explicit GlslGpuProgramGLES(const char* text)
    {
        implType = 6;
        fragmentText = text;
    }
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
};
}

GpuProgram* CreateGlslGpuProgramGLES(const char* text, GpuProgramCreateOutput&)
{
    return ORBEL_NEW(GlslGpuProgramGLES, kMemShader)(text);
}
