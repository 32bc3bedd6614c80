#pragma once

#include "Shaders/ThreadSharedObject.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/TexEnv.h"

#include "Foundation/Math/Vector4.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace Vexil
{
// Where a looked-up value came from.
enum PropertySource
{
    kPropertyFromSheet = 0,
    kPropertyFromGlobalSheet = 1,
    kPropertyFromBuiltin = 2,
    kPropertyUninitialized = 3,
    kPropertyNotFound = 4,
};

// The material that owns a sheet: told when a texture bound in the sheet changes its UV
// scale or mip bias.
class PropertySheetOwner
{
public:
    virtual void SetPropertiesChanged() = 0;

protected:
    ~PropertySheetOwner() = default;
};

// The values shader passes read: floats, vectors, matrices, textures and compute buffers,
// keyed by property name. Lookups fall back from a sheet to the global sheet and then to the
// device's built-in values. Entries keep their addresses while they exist, so the "_ST" and
// "_TexelSize" companions of a texture stay valid as pointers.
class PropertySheet : public ThreadSharedObject, public TexEnvOwner
{
public:
    template<class V>
    using Map = std::map<FastPropertyName, V, std::less<FastPropertyName>, LabelledAllocator<std::pair<const FastPropertyName, V>, kMemShader>>;

    struct MatrixRun
    {
        uint32_t first;   // index into the float storage
        uint32_t count;
    };
    // A texture property: its environment and its two companion vectors.
    struct TextureProperty
    {
        TexEnv* texEnv;
        float* scaleOffset;   // "<name>_ST": (scale x * UV x, scale y * UV y, offset x, offset y)
        float* texelSize;     // "<name>_TexelSize": (1 / width, 1 / height, width, height)
    };
    typedef Map<float> FloatMap;
    typedef Map<Vector4f> VectorMap;
    typedef Map<MatrixRun> MatrixMap;
    typedef Map<TextureProperty> TextureMap;
    typedef Map<ComputeBufferID> BufferMap;
    typedef std::set<FastPropertyName, std::less<FastPropertyName>, LabelledAllocator<FastPropertyName, kMemShader>> NameSet;

    PropertySheet();
    // Copies every value; texture environments are new copies linked to the same textures,
    // with their companions resolved in this sheet. The copy has no owner.
    PropertySheet(const PropertySheet& source);
    ~PropertySheet() override;

    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }
    PropertySheetOwner* GetOwner() const { return m_Owner; }

    // --- setting values (each creates the entry when missing)
    void SetFloat(FastPropertyName name, float value);
    void SetVector(FastPropertyName name, const float value[4]);
    void SetVectorXYZW(FastPropertyName name, float x, float y, float z, float w);
    // A new entry starts as (0, 0, 0, 0); indices outside 0-3 are ignored.
    void SetVectorComponent(FastPropertyName name, int component, float value);
    void SetMatrix(FastPropertyName name, int count, const float* values);
    void SetTexture(FastPropertyName name, TexEnvTexture* texture);
    void SetTextureWithPlacement(FastPropertyName name, TexEnvTexture* texture, float scaleX, float scaleY, float offsetX, float offsetY);
    void SetTextureWithID(FastPropertyName name, TextureID textureID, int width, int height, float texelSizeX, float texelSizeY, float uvScaleX, float uvScaleY);
    void SetTextureScale(FastPropertyName name, float x, float y);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    // 0 scale x, 1 scale y, 2 offset x, 3 offset y; other indices are ignored.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void SetBuffer(FastPropertyName name, ComputeBufferID buffer);
    // The name's texture entry becomes a copy of the environment (a texture property a shader
    // declares), owned by this sheet.
    void SetTexEnv(FastPropertyName name, const TexEnv& texEnv);
    void MarkColorProperty(FastPropertyName name) { m_ColorProperties.insert(name); }
    bool IsColorProperty(FastPropertyName name) const { return m_ColorProperties.count(name) != 0; }

    // This sheet's floats and vectors become a * (1 - t) + b * t for every value of a (a value
    // b lacks counts as 0); textures, matrices and buffers are left alone.
    void Lerp(const PropertySheet& a, const PropertySheet& b, float t);

    // --- reading this sheet alone
    bool HasProperty(FastPropertyName name) const;
    TexEnv* GetTexEnv(FastPropertyName name) const;
    const TextureProperty* FindTexEnvEntry(FastPropertyName name) const;
    const float* FindMatrixEntry(FastPropertyName name, int& outCount) const;
    ComputeBufferID GetBuffer(FastPropertyName name) const;

    const FloatMap& GetFloatsMap() const { return m_Floats; }
    const VectorMap& GetVectorsMap() const { return m_Vectors; }
    const MatrixMap& GetMatricesMap() const { return m_Matrices; }
    const TextureMap& GetTexturesMap() const { return m_Textures; }
    const BufferMap& GetBuffersMap() const { return m_Buffers; }
    const NameSet& GetColorProperties() const { return m_ColorProperties; }
    const dynamic_array<float>& GetFloatStorage() const { return m_FloatStorage; }

    int GetMemoryEstimate() const;

    // --- lookups with fallback: the sheet (may be null), the global sheet, the device's
    // built-in values; a value is always returned, with where it came from.
    static const float* FindValueProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource& outSource);
    static const float* FindVectorProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource& outSource);
    static const float* FindMatrixProperty(const PropertySheet* sheet, FastPropertyName name, int wantedCount, int& outCount, PropertySource& outSource);
    static const ComputeBufferID* FindBufferProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource& outSource);
    // An environment that holds a texture of the wanted dimension (5: any), else the default
    // environment of that dimension.
    static TexEnv* FindTexEnvProperty(const PropertySheet* sheet, FastPropertyName name, int wantedDimension, PropertySource& outSource);
    // (-1, -1) when no sheet has the texture.
    static void GetTexEnvDimensionAndTexGen(const PropertySheet* sheet, FastPropertyName name, int& outDimension, int& outTexGen);

private:
    template<class MapType>
    static const float* FindValueOrVector(const MapType PropertySheet::*map, const PropertySheet* sheet, FastPropertyName name,
                                          const float* defaultValue, PropertySource& outSource);
    void OnTexEnvTextureChanged() override;
    TextureProperty& GetOrCreateTextureProperty(FastPropertyName name);
    float* ResolveCompanion(FastPropertyName textureName, const char* suffix, const Vector4f& initial);
    void AssignTexture(TextureProperty& property, FastPropertyName name, TexEnvTexture* texture);
    void UpdateScaleOffsetCompanion(const TextureProperty& property);

    FloatMap m_Floats;
    VectorMap m_Vectors;
    MatrixMap m_Matrices;
    dynamic_array<float> m_FloatStorage{kMemDynamicArray};
    TextureMap m_Textures;
    NameSet m_ColorProperties;
    BufferMap m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};

}
