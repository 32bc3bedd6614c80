#pragma once

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDeviceTypes.h"

class TexEnv;
class TexEnvTexture;
struct TexEnvBinding;
namespace Vexil { class PropertySheet; }

// How the device reads the values of a property sheet when it binds GPU programs and
// fixed-function stages: the sheet, then the global sheet, then the built-in values. The
// shaders module installs its look-ups while the shader system runs; while the slot is empty
// the device has no sheet values to read. Each look-up answers a value and where it came from
// (0 the sheet, 1 the global sheet, 2 built in, 3 name not initialised, 4 not found).
class IPropertySheetLookups
{
public:
    virtual ~IPropertySheetLookups();
    virtual const float* FindValue(const Vexil::PropertySheet* sheet, FastPropertyName name, int& outSource) = 0;
    virtual const float* FindVector(const Vexil::PropertySheet* sheet, FastPropertyName name, int& outSource) = 0;
    // Up to wantedCount floats of a matrix or array property; outCount is how many there are.
    virtual const float* FindMatrix(const Vexil::PropertySheet* sheet, FastPropertyName name, int wantedCount, int& outCount, int& outSource) = 0;
    virtual TexEnv* FindTexEnv(const Vexil::PropertySheet* sheet, FastPropertyName name, int dimension, int& outSource) = 0;
    virtual const ComputeBufferID* FindBuffer(const Vexil::PropertySheet* sheet, FastPropertyName name, int& outSource) = 0;
    // The record the device binds for a texture environment found above (its matrix property
    // read from the sheet).
    virtual void PrepareTexEnvBinding(TexEnv& texEnv, int bindingIndex, const Vexil::PropertySheet* sheet, TexEnvBinding& out) = 0;
    // Binds a texture to a property of the global sheet without placement: no texture-coordinate
    // generation, identity matrix, scale (1, 1), offset (0, 0). The environment that now holds
    // it, or null where there is no global sheet.
    virtual TexEnv* SetGlobalTexture(FastPropertyName name, TexEnvTexture* texture);
};

void SetPropertySheetLookups(IPropertySheetLookups* lookups);
IPropertySheetLookups* GetPropertySheetLookups();

namespace Vexil
{
// A number a pass reads: the literal when the property ID is -1, else that float property.
struct FloatRef
{
    float val = 0.0f;
    int ID = -1;

    FloatRef() = default;
    FloatRef(float value, int propertyID = -1) : val(value), ID(propertyID) {}
};

// A colour or vector a pass reads: the whole vector property when ID is not -1, else four
// numbers each resolved on its own.
struct VectorRef
{
    FloatRef r, g, b, a;
    int ID = -1;

    VectorRef() = default;
    VectorRef(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};
}

// Resolve references against a sheet through the look-ups (its float, resp. vector
// properties, then the global sheet's, then the built-in values); 0 where nothing has the ID.
float ResolveFloatRef(const Vexil::FloatRef& value, const Vexil::PropertySheet* sheet);
void ResolveVectorRef(const Vexil::VectorRef& value, const Vexil::PropertySheet* sheet, float out[4]);
