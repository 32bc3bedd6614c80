/*
 * Resolves a shader pass's property references against a sheet and passes the plain values on to
 * the current device; clearing takes plain values from the start. Nothing is cached here: each
 * Apply call resolves again, so a changed property reaches the device only when its function runs
 * next.
 */
#include "Textures/PassState.h"

#include "GfxDevice/GfxDevice.h"

#include "Foundation/Math/Color.h"

namespace
{
// Goes through a local array because ResolveVectorRef writes to floats while the device takes a
// ColorRGBAf.
ColorRGBAf ResolveColor(const Vexil::VectorRef& value, const Vexil::PropertySheet* sheet)
{
    float c[4];
    ResolveVectorRef(value, sheet, c);
    return ColorRGBAf{c[0], c[1], c[2], c[3]};
}
}

void ClearActiveRenderTarget(int clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    GetGfxDevice().Clear(static_cast<uint32_t>(clearFlags), color, depth, stencil);
}

void ApplyBlendState(const DeviceBlendState* blendState, const Vexil::FloatRef& alphaReference, const Vexil::PropertySheet* sheet)
{
    // The alpha reference travels beside the blend state, so it can differ from call to call while
    // the same state object is reused.
    GetGfxDevice().SetBlendState(blendState, ResolveFloatRef(alphaReference, sheet));
}

void ApplyMaterialColors(const Vexil::VectorRef& ambient, const Vexil::VectorRef& diffuse, const Vexil::VectorRef& specular,
                         const Vexil::VectorRef& emission, const Vexil::FloatRef& shininess, const Vexil::PropertySheet* sheet)
{
    const ColorRGBAf a = ResolveColor(ambient, sheet);
    const ColorRGBAf d = ResolveColor(diffuse, sheet);
    const ColorRGBAf s = ResolveColor(specular, sheet);
    const ColorRGBAf e = ResolveColor(emission, sheet);
    GetGfxDevice().SetMaterial(a, d, s, e, ResolveFloatRef(shininess, sheet));
}

void ApplyConstantColor(const Vexil::VectorRef& color, const Vexil::PropertySheet* sheet)
{
    GetGfxDevice().SetColor(ResolveColor(color, sheet));
}

void ApplyFog(int mode, const Vexil::FloatRef& start, const Vexil::FloatRef& end, const Vexil::FloatRef& density,
              const Vexil::VectorRef& color, const Vexil::PropertySheet* sheet)
{
    FogSettings fog;
    fog.mode = mode;
    ResolveVectorRef(color, sheet, fog.color);
    fog.start = ResolveFloatRef(start, sheet);
    fog.end = ResolveFloatRef(end, sheet);
    fog.density = ResolveFloatRef(density, sheet);
    GetGfxDevice().EnableFog(fog.mode, fog.start, fog.end, fog.density, ColorRGBAf{fog.color[0], fog.color[1], fog.color[2], fog.color[3]});
}
