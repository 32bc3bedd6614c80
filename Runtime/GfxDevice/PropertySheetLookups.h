#pragma once

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDeviceTypes.h"

class TexEnv;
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
};

void SetPropertySheetLookups(IPropertySheetLookups* lookups);
IPropertySheetLookups* GetPropertySheetLookups();
