#pragma once

// A flat list of property values (floats, vectors, colours, matrices, textures) that overrides a
// material's values for one renderer or one draw without touching the material. Appending is
// cheap and Clear keeps the storage, so a block refilled every frame stops allocating.

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <atomic>
#include <cstdint>

class GfxDevice;

class MaterialPropertyBlock
{
public:
    typedef ShaderPropertyRecord Property;

    MaterialPropertyBlock() = default;
    // Copies take the values; each copy counts its own references, starting at one.
    MaterialPropertyBlock(const MaterialPropertyBlock& other) : m_Properties(other.m_Properties), m_Values(other.m_Values) {}
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other)
    {
        m_Properties = other.m_Properties;
        m_Values = other.m_Values;
        return *this;
    }

    // --- ownership: a block starts with one reference. A script's block gives it back from the
    // finalizer's thread. Drops one reference; true for the last one, after which the owner
    // frees the block.
    bool Release() { return m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }

    // --- adds: always a new record (a name may occur twice; look-ups take the first)
    void AddValues(FastPropertyName name, const float* values, int rows, int columns, int arraySize);
    void AddFloat(FastPropertyName name, float value) { AddValues(name, &value, 1, 1, 1); }
    void AddVector(FastPropertyName name, const float values[4]) { AddValues(name, values, 1, 4, 1); }
    void AddMatrix(FastPropertyName name, const float values[16]) { AddValues(name, values, 4, 4, 1); }
    // In linear colour space r, g and b are converted to linear values first.
    void AddColor(FastPropertyName name, const ColorRGBAf& color);
    void AddTexture(FastPropertyName name, int dimension, TextureID texture);

    // --- replaces: the first record of the name when it has the shape, else an error and no
    // change; a new record when the name is absent
    void ReplaceTexture(FastPropertyName name, int dimension, TextureID texture);
    void ReplaceVector(FastPropertyName name, const float values[4]);
    // Sets one word of a 1 x columns record (a new one is 0 but for the component).
    void ReplaceComponent(FastPropertyName name, float value, int columns, int component);
    void ReplaceFloat(FastPropertyName name, float value) { ReplaceComponent(name, value, 1, 0); }
    // As ReplaceComponent, the value converted to linear first in linear colour space.
    void ReplaceColorComponent(FastPropertyName name, float value, int columns, int component);

    // --- look-ups: the first value record (never a texture record) of the name with exactly
    // the shape
    const float* Find(FastPropertyName name, int rows, int columns) const;
    const float* GetFloat(FastPropertyName name) const { return Find(name, 1, 1); }
    const float* GetVector(FastPropertyName name) const { return Find(name, 1, 4); }
    const float* GetMatrix(FastPropertyName name) const { return Find(name, 4, 4); }
    // False when absent; in linear colour space r, g and b are converted back to gamma.
    bool GetColor(FastPropertyName name, ColorRGBAf& outColor) const;
    // The texture of the first texture record of the name, 0 when none.
    TextureID GetTexture(FastPropertyName name) const;

    // Empties both lists, keeping their storage.
    void Clear()
    {
        m_Properties.clear();
        m_Values.clear();
    }
    bool IsEmpty() const { return m_Properties.empty(); }

    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<float>& GetValues() const { return m_Values; }

private:
    // The first record of the name, or null.
    Property* FindByName(FastPropertyName name);
    // A stored record of another shape: the error, true.
    static bool RefuseOtherShape(const Property& property, int rows, int columns);

    dynamic_array<Property> m_Properties{kMemShader};
    dynamic_array<float> m_Values{kMemShader};
    std::atomic<int> m_RefCount{1};
};

// Hands the block's records and values to the device as the property values of its next draw,
// used there in place of the material's values of the same names.
void SetMaterialProperties(GfxDevice& device, const MaterialPropertyBlock& block);
