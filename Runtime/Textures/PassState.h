#pragma once

#include "GfxDevice/PropertySheetLookups.h"

struct ColorRGBAf;
struct DeviceBlendState;

// Between the render loop and the device: clearing the bound target, and the fixed-function
// state a shader pass sets. Each routine resolves its references against the given sheet (see
// ResolveFloatRef) and hands the current device plain values; nothing is clamped or converted.

// The fog a pass hands the device; mode 0 means no fog.
struct FogSettings
{
    int mode = 0;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// Flags 1 colour, 2 depth, 4 stencil, passed on unchanged.
void ClearActiveRenderTarget(int clearFlags, const ColorRGBAf& color, float depth, int stencil);

void ApplyBlendState(const DeviceBlendState* blendState, const Vexil::FloatRef& alphaReference, const Vexil::PropertySheet* sheet);
void ApplyMaterialColors(const Vexil::VectorRef& ambient, const Vexil::VectorRef& diffuse, const Vexil::VectorRef& specular,
                         const Vexil::VectorRef& emission, const Vexil::FloatRef& shininess, const Vexil::PropertySheet* sheet);
void ApplyConstantColor(const Vexil::VectorRef& color, const Vexil::PropertySheet* sheet);
// The mode goes to the device as given (also outside 1 to 3).
void ApplyFog(int mode, const Vexil::FloatRef& start, const Vexil::FloatRef& end, const Vexil::FloatRef& density,
              const Vexil::VectorRef& color, const Vexil::PropertySheet* sheet);
