/*
 * Stores shader property values by name and answers lookups that try several sources until one has
 * the value. Each texture entry couples a TexEnv, owned by the sheet, with two four-float vectors
 * kept under the texture's name plus a suffix. The texture setters get that entry from
 * GetOrCreateTextureProperty, change the environment and then recompute the scale and offset
 * vector from it, so the two must change together. Matrices are runs in one shared float array,
 * located through a map. The static Find functions accept a null sheet, return a pointer to the
 * value itself and report which source it came from.
 */
#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Vexil
{
namespace
{
// Lookups return addresses, so what they give for a name that no source has must outlive the call.
// That is why the defaults are constants here and not locals.
const float kDefaultFloat = 0.0f;
const float kDefaultVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const ComputeBufferID kDefaultBuffer = 0;
const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Scale 1 and offset 0, which leave texture coordinates unchanged.
const Vector4f kScaleOffsetDefault = {1.0f, 1.0f, 0.0f, 0.0f};
// The texel size of a 1 x 1 texture, used while none is bound, so a shader that divides by the
// size does not divide by zero.
const Vector4f kTexelSizeDefault = {1.0f, 1.0f, 1.0f, 1.0f};

// The result is the device's own storage: writing through it changes what later lookups of that
// built-in name read. Null means that there are no built-in values or that the name is not among
// them, and callers treat both alike.
float* BuiltinVector(FastPropertyName name)
{
    BuiltinShaderValues* values = GetBuiltinShaderValuesUnchecked();
    return values ? values->FindVector(name) : nullptr;
}

float* BuiltinMatrix(FastPropertyName name)
{
    BuiltinShaderValues* values = GetBuiltinShaderValuesUnchecked();
    return values ? values->FindMatrix(name) : nullptr;
}

TexEnv* BuiltinTexture(FastPropertyName name)
{
    BuiltinShaderValues* values = GetBuiltinShaderValuesUnchecked();
    return values ? values->FindTexture(name) : nullptr;
}

// The address lies inside a map node, which std::map does not move, so it stays valid when other
// names are inserted later.
template<class MapType>
const typename MapType::mapped_type* Find(const MapType& map, FastPropertyName name)
{
    auto it = map.find(name);
    return it != map.end() ? &it->second : nullptr;
}

// These overloads let FindValueOrVector serve both maps. Readers take four floats starting at the
// address of x, so x, y, z and w must lie next to each other in Vector4f.
const float* FirstFloat(const float& value) { return &value; }
const float* FirstFloat(const Vector4f& value) { return &value.x; }

// Source of a name before any sheet is asked: -1 is never initialised.
bool IsUninitialized(FastPropertyName name) { return name.index == -1; }

void SetVectorValue(float* destination, const Vector4f& value)
{
    destination[0] = value.x;
    destination[1] = value.y;
    destination[2] = value.z;
    destination[3] = value.w;
}

// A request for up to 16 floats is met in full or refused: a run of 12 does not serve a request
// for 16, and the caller goes on to its next source. A larger request accepts a shorter run, so 32
// stored floats answer a request for 64 with outCount 32. On failure outCount is left as it was,
// which FindMatrixProperty relies on.
const float* FindSheetMatrix(const PropertySheet* sheet, FastPropertyName name, int wantedCount, int& outCount)
{
    if (!sheet)
        return nullptr;
    int count = 0;
    const float* values = sheet->FindMatrixEntry(name, count);
    if (!values || (wantedCount <= 16 && count < wantedCount))
        return nullptr;
    outCount = std::min(count, wantedCount);
    return values;
}
}

PropertySheet::PropertySheet() = default;

// The vectors are copied before the textures, so GetOrCreateTextureProperty finds the sheet's
// companion vectors already in m_Vectors and merely points at them.
PropertySheet::PropertySheet(const PropertySheet& source)
    : ThreadSharedObject(), TexEnvOwner(), m_Floats(source.m_Floats), m_Vectors(source.m_Vectors), m_Matrices(source.m_Matrices),
      m_FloatStorage(source.m_FloatStorage), m_ColorProperties(source.m_ColorProperties), m_Buffers(source.m_Buffers)
{
    for (const auto& entry : source.m_Textures)
    {
        TextureProperty& copy = GetOrCreateTextureProperty(entry.first);
        *copy.texEnv = *entry.second.texEnv;
        // Set after the assignment, which could otherwise leave the source sheet as the one told
        // about changes to this copy.
        copy.texEnv->m_Owner = this;
        // The copy keeps its own companion up to date, not the source's.
        if (entry.second.texEnv->m_ScaleOffsetVector)
            copy.texEnv->m_ScaleOffsetVector = copy.scaleOffset;
        std::memcpy(copy.scaleOffset, entry.second.scaleOffset, 4 * sizeof(float));
        std::memcpy(copy.texelSize, entry.second.texelSize, 4 * sizeof(float));
    }
}

PropertySheet::~PropertySheet()
{
    // Only the environments belong to the entry. The companion pointers lead into m_Vectors or the
    // device's values and must not be freed here.
    for (auto& entry : m_Textures)
        ORBEL_DELETE(entry.second.texEnv, kMemShader);
}

// Two owners are involved: the m_Owner of a TexEnv is this sheet, which gets the call, and the
// m_Owner of the sheet is whoever it passes the news to. The latter is null until SetOwner is
// called.
void PropertySheet::OnTexEnvTextureChanged()
{
    if (m_Owner)
        m_Owner->SetPropertiesChanged();
}

// --- setting values

void PropertySheet::SetFloat(FastPropertyName name, float value)
{
    m_Floats[name] = value;
}

void PropertySheet::SetVector(FastPropertyName name, const float value[4])
{
    // The vector is overwritten in place, so a texture entry that points at it stays valid.
    // Setting a "_ST" name this way changes what shaders read but not the TexEnv, and lasts until
    // a texture setter recomputes it.
    m_Vectors[name] = {value[0], value[1], value[2], value[3]};
}

void PropertySheet::SetVectorXYZW(FastPropertyName name, float x, float y, float z, float w)
{
    m_Vectors[name] = {x, y, z, w};
}

void PropertySheet::SetVectorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // An existing entry is left alone by emplace, so the other three components keep their values.
    // Setting component 2 of a missing name to 5 gives (0, 0, 5, 0).
    auto inserted = m_Vectors.emplace(name, Vector4f{0.0f, 0.0f, 0.0f, 0.0f});
    inserted.first->second[component] = value;
}

// The count is in floats, 16 for one 4 x 4 matrix. With 16 floats stored at index 0 as the only
// run, a write of 32 moves the run to index 16 and the storage grows to 48. A negative count, or
// null values with a positive count, changes nothing; a count of 0 leaves an entry without values.
// Growing may move the whole storage, so pointers from FindMatrixEntry must not be kept across
// this call.
void PropertySheet::SetMatrix(FastPropertyName name, int count, const float* values)
{
    if (count < 0 || (count > 0 && !values))
        return;
    const uint32_t newCount = static_cast<uint32_t>(count);
    auto it = m_Matrices.find(name);
    if (it == m_Matrices.end() || newCount > it->second.count)
    {
        // A new run, or one that no longer fits, goes to the end; old space is not reused.
        const uint32_t first = m_FloatStorage.size();
        m_FloatStorage.resize_initialized(first + newCount, 0.0f);
        it = m_Matrices.insert_or_assign(name, MatrixRun{first, newCount}).first;
    }
    // Matters when a run shrinks: going from 32 floats to 16 keeps the start and lowers only the
    // count.
    it->second.count = newCount;
    if (newCount)
        std::memcpy(m_FloatStorage.data() + it->second.first, values, newCount * sizeof(float));
}

// For "_MainTex" and "_ST" the companion is "_MainTex_ST". The device's vector is preferred
// because FindVectorProperty reads built-in names there and would not see an entry in the sheet.
// Otherwise the companion is an ordinary vector of this sheet, and a value already set under that
// name is kept in place of the initial one.
float* PropertySheet::ResolveCompanion(FastPropertyName textureName, const char* suffix, const Vector4f& initial)
{
    std::string companionName = textureName.GetName();
    companionName += suffix;
    const FastPropertyName companion(companionName.c_str());
    if (float* builtin = BuiltinVector(companion))
        return builtin;
    auto inserted = m_Vectors.emplace(companion, initial);
    return &inserted.first->second.x;
}

// The texture setters start here, so they can use the environment and both companion pointers
// without null checks. The returned reference stays valid while other textures are added, since
// map nodes do not move.
PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName name)
{
    auto it = m_Textures.find(name);
    if (it != m_Textures.end())
        return it->second;
    TextureProperty property;
    property.texEnv = ORBEL_NEW(TexEnv, kMemShader)();
    property.texEnv->m_Owner = this;
    property.scaleOffset = ResolveCompanion(name, "_ST", kScaleOffsetDefault);
    property.texelSize = ResolveCompanion(name, "_TexelSize", kTexelSizeDefault);
    return m_Textures.emplace(name, property).first->second;
}

// A scale of 2 with a UV scale of 0.5 is stored as 1; offsets are stored unscaled. The entry can
// be const because the floats written lie outside it.
void PropertySheet::UpdateScaleOffsetCompanion(const TextureProperty& property)
{
    const TexEnv& env = *property.texEnv;
    property.scaleOffset[0] = env.m_Scale[0] * env.m_UVScale[0];
    property.scaleOffset[1] = env.m_Scale[1] * env.m_UVScale[1];
    property.scaleOffset[2] = env.m_Offset[0];
    property.scaleOffset[3] = env.m_Offset[1];
}

// Rewrites the texel size but leaves the scale and offset vector to the caller, which has to run
// UpdateScaleOffsetCompanion once its other changes are made.
void PropertySheet::AssignTexture(TextureProperty& property, FastPropertyName name, TexEnvTexture* texture)
{
    TexEnv& env = *property.texEnv;
    if (texture)
    {
        env.SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffset);
        SetVectorValue(property.texelSize, {texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                            static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight())});
        // The check comes after the binding and only reports: a texture of another dimension stays
        // bound. A property declared as kTexDimAny is not checked.
        if (env.m_DeclaredDimension != kTexDimAny && env.m_DeclaredDimension != texture->GetDimension())
            ErrorStringMsg("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                           GetTextureDimensionName(texture->GetDimension()), GetTextureDimensionName(env.m_DeclaredDimension), name.GetName());
    }
    else
    {
        env.SetTexture(0, kTexDimNone, nullptr, property.scaleOffset);
        SetVectorValue(property.texelSize, kTexelSizeDefault);
    }
}

void PropertySheet::SetTexture(FastPropertyName name, TexEnvTexture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    AssignTexture(property, name, texture);
    UpdateScaleOffsetCompanion(property);
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, TexEnvTexture* texture, float scaleX, float scaleY, float offsetX, float offsetY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    AssignTexture(property, name, texture);
    // The placement goes in before the companion is computed, so a single update covers both the
    // new texture and its placement.
    property.texEnv->SetOffset(offsetX, offsetY);
    property.texEnv->SetScale(scaleX, scaleY);
    UpdateScaleOffsetCompanion(property);
}

void PropertySheet::SetTextureWithID(FastPropertyName name, TextureID textureID, int width, int height, float texelSizeX, float texelSizeY, float uvScaleX, float uvScaleY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    // An ID of 0 unbinds, and the size, texel size and UV scale arguments are then ignored.
    if (textureID == 0)
    {
        AssignTexture(property, name, nullptr);
    }
    else
    {
        TexEnv& env = *property.texEnv;
        env.SetTexture(textureID, kTexDim2D, nullptr, property.scaleOffset);
        // No TexEnvTexture is passed here, so the UV scale has to come from the arguments. It is
        // set after SetTexture, so that call cannot replace it, and before the companion update
        // that multiplies by it.
        env.m_UVScale[0] = uvScaleX;
        env.m_UVScale[1] = uvScaleY;
        SetVectorValue(property.texelSize, {texelSizeX, texelSizeY, static_cast<float>(width), static_cast<float>(height)});
    }
    UpdateScaleOffsetCompanion(property);
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetScale(x, y);
    // The offset half is untouched. The UV scale has not changed, but the stored value is a
    // product and needs it again.
    property.scaleOffset[0] = property.texEnv->m_Scale[0] * property.texEnv->m_UVScale[0];
    property.scaleOffset[1] = property.texEnv->m_Scale[1] * property.texEnv->m_UVScale[1];
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetOffset(x, y);
    property.scaleOffset[2] = property.texEnv->m_Offset[0];
    property.scaleOffset[3] = property.texEnv->m_Offset[1];
}

void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(name);
    const TexEnv& env = *property.texEnv;
    property.texEnv->SetScaleOffsetComponent(component, value);
    // Components 0 and 1 index the scale, 2 and 3 the offset, so component 3 reads m_Offset[1].
    // The reference env sees the value just set.
    property.scaleOffset[component] = component < 2 ? env.m_Scale[component] * env.m_UVScale[component] : env.m_Offset[component - 2];
}

void PropertySheet::SetTexEnv(FastPropertyName name, const TexEnv& texEnv)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    *property.texEnv = texEnv;
    // The assigned environment may carry another owner and companion pointer. Both are set to this
    // sheet's, or later changes could notify or write to somewhere else.
    property.texEnv->m_Owner = this;
    property.texEnv->m_ScaleOffsetVector = property.scaleOffset;
    UpdateScaleOffsetCompanion(property);
}

void PropertySheet::SetBuffer(FastPropertyName name, ComputeBufferID buffer)
{
    m_Buffers[name] = buffer;
}

// With t = 0.25, values 2 in a and 6 in b give 3; if b lacks the name the result is 1.5. A name
// found only in b is not visited, so whatever this sheet holds for it stays.
void PropertySheet::Lerp(const PropertySheet& a, const PropertySheet& b, float t)
{
    for (const auto& entry : a.m_Floats)
    {
        const float* other = Find(b.m_Floats, entry.first);
        m_Floats[entry.first] = entry.second * (1.0f - t) + (other ? *other : 0.0f) * t;
    }
    for (const auto& entry : a.m_Vectors)
    {
        const Vector4f* other = Find(b.m_Vectors, entry.first);
        Vector4f value;
        for (int i = 0; i < 4; ++i)
            value[i] = entry.second[i] * (1.0f - t) + (other ? (*other)[i] : 0.0f) * t;
        m_Vectors[entry.first] = value;
    }
}

// --- reading this sheet

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    // A name that was only marked as a colour does not count, while a buffer stored as 0 does.
    return m_Floats.count(name) || m_Vectors.count(name) || m_Matrices.count(name) || m_Textures.count(name) || m_Buffers.count(name);
}

TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
{
    const TextureProperty* property = Find(m_Textures, name);
    return property ? property->texEnv : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::FindTexEnvEntry(FastPropertyName name) const
{
    return Find(m_Textures, name);
}

// The count is written only when the name exists, so callers must test the pointer before using
// it.
const float* PropertySheet::FindMatrixEntry(FastPropertyName name, int& outCount) const
{
    const MatrixRun* run = Find(m_Matrices, name);
    if (!run)
        return nullptr;
    outCount = static_cast<int>(run->count);
    return m_FloatStorage.data() + run->first;
}

ComputeBufferID PropertySheet::GetBuffer(FastPropertyName name) const
{
    const ComputeBufferID* buffer = Find(m_Buffers, name);
    return buffer ? *buffer : 0;
}

int PropertySheet::GetMemoryEstimate() const
{
    return static_cast<int>(172 + 8 * (m_Floats.size() + m_ColorProperties.size() + m_Buffers.size()) + 20 * m_Vectors.size() +
                            12 * m_Matrices.size() + 16 * m_Textures.size() + m_FloatStorage.size());
}

// --- lookups with fallback

// Floats and vectors: -1 is never initialised, built-in IDs read the device's vector, other
// names this sheet, then the global sheet.
template<class MapType>
const float* PropertySheet::FindValueOrVector(const MapType PropertySheet::*map, const PropertySheet* sheet, FastPropertyName name,
                                              const float* defaultValue, PropertySource& outSource)
{
    if (IsUninitialized(name))
    {
        outSource = kPropertyUninitialized;
        return defaultValue;
    }
    // A built-in name is settled here even when the device lacks it; an entry of that name in a
    // sheet is not consulted.
    if (name.IsBuiltin())
    {
        const float* builtin = BuiltinVector(name);
        outSource = builtin ? kPropertyFromBuiltin : kPropertyNotFound;
        return builtin ? builtin : defaultValue;
    }
    if (const auto* value = sheet ? Find(sheet->*map, name) : nullptr)
    {
        outSource = kPropertyFromSheet;
        return FirstFloat(*value);
    }
    const PropertySheet* global = GetGlobalProperties();
    if (const auto* value = global ? Find(global->*map, name) : nullptr)
    {
        outSource = kPropertyFromGlobalSheet;
        return FirstFloat(*value);
    }
    outSource = kPropertyNotFound;
    return defaultValue;
}

const float* PropertySheet::FindValueProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource& outSource)
{
    return FindValueOrVector(&PropertySheet::m_Floats, sheet, name, &kDefaultFloat, outSource);
}

const float* PropertySheet::FindVectorProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource& outSource)
{
    return FindValueOrVector(&PropertySheet::m_Vectors, sheet, name, kDefaultVector, outSource);
}

const float* PropertySheet::FindMatrixProperty(const PropertySheet* sheet, FastPropertyName name, int wantedCount, int& outCount, PropertySource& outSource)
{
    // Covers the results that do not come from a sheet: a request for 32 floats gets 16, so the
    // caller does not read past the identity matrix. FindSheetMatrix replaces the count only on
    // success.
    outCount = std::min(std::max(wantedCount, 0), 16);
    if (IsUninitialized(name))
    {
        outSource = kPropertyUninitialized;
        return kIdentityMatrix;
    }
    if (name.IsBuiltin())
    {
        const float* builtin = BuiltinMatrix(name);
        outSource = builtin ? kPropertyFromBuiltin : kPropertyNotFound;
        return builtin ? builtin : kIdentityMatrix;
    }
    if (const float* values = FindSheetMatrix(sheet, name, wantedCount, outCount))
    {
        outSource = kPropertyFromSheet;
        return values;
    }
    if (const float* values = FindSheetMatrix(GetGlobalProperties(), name, wantedCount, outCount))
    {
        outSource = kPropertyFromGlobalSheet;
        return values;
    }
    outSource = kPropertyNotFound;
    return kIdentityMatrix;
}

const ComputeBufferID* PropertySheet::FindBufferProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource& outSource)
{
    if (IsUninitialized(name))
    {
        outSource = kPropertyUninitialized;
        return &kDefaultBuffer;
    }
    const ComputeBufferID* value = sheet ? Find(sheet->m_Buffers, name) : nullptr;
    // A stored 0 counts as unbound, so the global sheet still gets its turn.
    if (value && *value != 0)
    {
        outSource = kPropertyFromSheet;
        return value;
    }
    const PropertySheet* global = GetGlobalProperties();
    value = global ? Find(global->m_Buffers, name) : nullptr;
    if (value && *value != 0)
    {
        outSource = kPropertyFromGlobalSheet;
        return value;
    }
    outSource = kPropertyNotFound;
    return &kDefaultBuffer;
}

// Tries the device, the sheet's entry, the default that entry names, and the global sheet, in that
// order. Each candidate must be usable for the wanted dimension; one that is not is passed over
// and the search continues, even for a built-in name.
TexEnv* PropertySheet::FindTexEnvProperty(const PropertySheet* sheet, FastPropertyName name, int wantedDimension, PropertySource& outSource)
{
    TexEnv* builtin = BuiltinTexture(name);
    if (builtin && builtin->IsUsableFor(wantedDimension))
    {
        outSource = kPropertyFromBuiltin;
        return builtin;
    }
    const PropertySheet* global = GetGlobalProperties();
    if (TexEnv* own = sheet ? sheet->GetTexEnv(name) : nullptr)
    {
        if (own->IsUsableFor(wantedDimension))
        {
            outSource = kPropertyFromSheet;
            return own;
        }
        // The property's default texture.
        if (own->m_DefaultName.IsBuiltin())
        {
            // The default's name decides the one place to look: the device for a built-in name,
            // otherwise the global sheet. If nothing usable is there, the search goes on with the
            // property's own name.
            TexEnv* slot = BuiltinTexture(own->m_DefaultName);
            if (slot && slot->IsUsableFor(wantedDimension))
            {
                outSource = kPropertyFromBuiltin;
                return slot;
            }
        }
        else if (TexEnv* fallback = global ? global->GetTexEnv(own->m_DefaultName) : nullptr)
        {
            if (fallback->IsUsableFor(wantedDimension))
            {
                outSource = kPropertyFromGlobalSheet;
                return fallback;
            }
        }
    }
    if (TexEnv* fromGlobal = global ? global->GetTexEnv(name) : nullptr)
    {
        if (fromGlobal->IsUsableFor(wantedDimension))
        {
            outSource = kPropertyFromGlobalSheet;
            return fromGlobal;
        }
    }
    outSource = kPropertyNotFound;
    // The result is an address even when nothing matched, so a caller must look at outSource to
    // tell a default from a bound texture.
    return &GetDefaultTexEnv(wantedDimension);
}

// Usability is not tested, so the first environment found is described whatever it holds. Built-in
// names ask only the device.
void PropertySheet::GetTexEnvDimensionAndTexGen(const PropertySheet* sheet, FastPropertyName name, int& outDimension, int& outTexGen)
{
    const TexEnv* env = nullptr;
    if (name.IsBuiltin())
        env = BuiltinTexture(name);
    else
    {
        env = sheet ? sheet->GetTexEnv(name) : nullptr;
        if (!env)
        {
            const PropertySheet* global = GetGlobalProperties();
            env = global ? global->GetTexEnv(name) : nullptr;
        }
    }
    outDimension = env ? env->m_CurrentDimension : -1;
    outTexGen = env ? env->m_TexGen : -1;
}
}
