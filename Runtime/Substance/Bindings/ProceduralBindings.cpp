/*
 * Gives scripts access to procedural materials and their textures through free functions, most of
 * which pass their arguments straight to the native object. The real work here is conversion:
 * inputs become managed description records, written field by field at offsets that gDescription
 * looks up once, and texture lists and pixel blocks become managed arrays. Functions that need the
 * substance system fetch it on each call and fall back to false, zero or no action when there is
 * none.
 */
#include "Substance/Bindings/ProceduralBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceLinking.h"
#include "Substance/SubstanceSystem.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// The managed ProceduralPropertyDescription class and the offsets of its fields from the object's
// start, looked up once the engine assembly is loaded (unresolved while any is missing).
struct DescriptionLayout
{
    ScriptingClassPtr klass = nullptr;
    int name = -1, label = -1, group = -1, type = -1, hasRange = -1, minimum = -1, maximum = -1, step = -1, enumOptions = -1,
        componentLabels = -1;

    // Looks up the class and its field offsets on first success and answers from klass afterwards.
    // A false result is not remembered, so a later call tries the whole lookup again.
    bool Resolve()
    {
        if (klass != nullptr)
            return true;
        ScriptingClassPtr found = GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "ProceduralPropertyDescription");
        if (found == nullptr)
            return false;
        // The two arrays are matched by index: a field added to one must be added to the other at
        // the same place, or offsets end up in the wrong members.
        int* fields[] = {&name, &label, &group, &type, &hasRange, &minimum, &maximum, &step, &enumOptions, &componentLabels};
        const char* names[] = {"name", "label", "group", "type", "hasRange", "minimum", "maximum", "step", "enumOptions", "componentLabels"};
        for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
            if ((*fields[i] = ScriptingClassGetFieldOffset(found, names[i])) < 0)
                return false;
        // Set last, because a non-null klass is the sign that every offset is valid. If one field
        // is missing, klass stays null although some offsets have already been written.
        klass = found;
        return true;
    }
};
DescriptionLayout gDescription;

char* FieldBytesAt(ScriptingObjectPtr object, int offset) { return reinterpret_cast<char*>(object) + offset; }

// Copies exactly sizeof(T) bytes, so T must have the width of the managed field; a wider type
// would overwrite whatever follows it.
template<class T> void StoreValue(ScriptingObjectPtr object, int offset, T value) { std::memcpy(FieldBytesAt(object, offset), &value, sizeof(value)); }

// References go through the runtime's own store call, which gets the owning object as well as the
// field address, instead of the byte copy used for plain values.
void StoreReference(ScriptingObjectPtr object, int offset, void* value)
{
    ScriptingObjectStoreReference(object, FieldBytesAt(object, offset), static_cast<ScriptingObjectPtr>(value));
}

// The texts of the enumeration items, in item order.
std::vector<std::string> EnumerationTexts(const SubstanceInput& input)
{
    std::vector<std::string> texts;
    texts.reserve(input.enumValues.size());
    for (const SubstanceEnumItem& item : input.enumValues)
        texts.push_back(item.text);
    return texts;
}

// Writes all ten fields, since no constructor has given the record any defaults. gDescription must
// be resolved first: its offsets start at -1, which would point before the object.
void FillDescription(const SubstanceInput& input, ScriptingObjectPtr record)
{
    StoreReference(record, gDescription.name, ScriptingStringNewFromStdString(input.name));
    StoreReference(record, gDescription.label, ScriptingStringNewFromStdString(input.label));
    StoreReference(record, gDescription.group, ScriptingStringNewFromStdString(input.group));
    StoreValue(record, gDescription.type, int32_t(input.type));
    // A managed bool field takes one byte. Comparing with zero first gives a clean 0 or 1;
    // narrowing the masked flags directly would lose any bit above the lowest eight, as 256 would
    // become 0.
    StoreValue(record, gDescription.hasRange, uint8_t((input.flags & kSubstanceInputClamped) != 0));
    StoreValue(record, gDescription.minimum, input.minimum);
    StoreValue(record, gDescription.maximum, input.maximum);
    StoreValue(record, gDescription.step, input.step);
    StoreReference(record, gDescription.enumOptions, StringVectorToScriptArray(EnumerationTexts(input)));
    StoreReference(record, gDescription.componentLabels, StringVectorToScriptArray(input.componentLabels));
}
} // namespace

// ---- ProceduralMaterial

ScriptingArrayPtr ScriptProceduralMaterial_GetPropertyDescriptions(ProceduralMaterial* self)
{
    // Null tells the caller that the managed class could not be resolved. A material without
    // inputs gets past this point and asks for an array of length 0.
    if (!gDescription.Resolve())
        return nullptr;
    const std::vector<SubstanceInput>& inputs = self->GetInputs();
    ScriptingArrayPtr records = ScriptingArrayNew(gDescription.klass, int(inputs.size()));
    if (records == nullptr)
        return nullptr;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        // The record is made without running a constructor, stored, then filled.
        ScriptingObjectPtr record = ScriptingObjectNew(gDescription.klass);
        // Filling allocates strings and arrays, and a garbage collection can run at any managed
        // allocation. Storing the record first keeps it reachable through the array while its
        // fields are written.
        ScriptingArraySetObjectElement(records, int(i), record);
        FillDescription(inputs[i], record);
    }
    return records;
}

bool ScriptProceduralMaterial_HasProperty(ProceduralMaterial* self, const std::string& name) { return self->HasProceduralProperty(name); }

bool ScriptProceduralMaterial_GetBoolean(ProceduralMaterial* self, const std::string& name) { return self->GetProceduralBoolean(name); }

void ScriptProceduralMaterial_SetBoolean(ProceduralMaterial* self, const std::string& name, bool value)
{
    self->SetProceduralBoolean(name, value);
}

float ScriptProceduralMaterial_GetFloat(ProceduralMaterial* self, const std::string& name) { return self->GetProceduralFloat(name); }

void ScriptProceduralMaterial_SetFloat(ProceduralMaterial* self, const std::string& name, float value)
{
    self->SetProceduralFloat(name, value);
}

Vector4f ScriptProceduralMaterial_GetVector(ProceduralMaterial* self, const std::string& name)
{
    float values[4];
    self->GetProceduralVector(name, values);
    return Vector4f{values[0], values[1], values[2], values[3]};
}

void ScriptProceduralMaterial_SetVector(ProceduralMaterial* self, const std::string& name, const Vector4f* value)
{
    // The native setter takes four floats in x, y, z, w order, so the members are copied one by
    // one and nothing depends on how Vector4f is laid out.
    const float values[4] = {value->x, value->y, value->z, value->w};
    self->SetProceduralVector(name, values);
}

// A colour is the input's four values as they are.
ColorRGBAf ScriptProceduralMaterial_GetColor(ProceduralMaterial* self, const std::string& name)
{
    const Vector4f value = ScriptProceduralMaterial_GetVector(self, name);
    return ColorRGBAf{value.x, value.y, value.z, value.w};
}

void ScriptProceduralMaterial_SetColor(ProceduralMaterial* self, const std::string& name, const ColorRGBAf* value)
{
    // The reverse of GetColor: red, green, blue and alpha travel as x, y, z and w with no scaling
    // or colour space change, so (1, 0.5, 0, 1) arrives as those same four numbers.
    const Vector4f values{value->r, value->g, value->b, value->a};
    ScriptProceduralMaterial_SetVector(self, name, &values);
}

int ScriptProceduralMaterial_GetEnum(ProceduralMaterial* self, const std::string& name) { return self->GetProceduralEnum(name); }

void ScriptProceduralMaterial_SetEnum(ProceduralMaterial* self, const std::string& name, int index) { self->SetProceduralEnum(name, index); }

Texture2D* ScriptProceduralMaterial_GetTexture(ProceduralMaterial* self, const std::string& name) { return self->GetProceduralTexture(name); }

void ScriptProceduralMaterial_SetTexture(ProceduralMaterial* self, const std::string& name, Texture2D* texture)
{
    self->SetProceduralTexture(name, texture);
}

bool ScriptProceduralMaterial_IsPropertyCached(ProceduralMaterial* self, const std::string& name)
{
    return self->IsProceduralPropertyCached(name);
}

void ScriptProceduralMaterial_CacheProperty(ProceduralMaterial* self, const std::string& name, bool cached)
{
    self->CacheProceduralProperty(name, cached);
}

void ScriptProceduralMaterial_ClearCache(ProceduralMaterial* self) { self->ClearCache(); }

void ScriptProceduralMaterial_RebuildTextures(ProceduralMaterial* self) { self->RebuildTextures(); }

void ScriptProceduralMaterial_RebuildTexturesImmediately(ProceduralMaterial* self) { self->RebuildTexturesImmediately(); }

bool ScriptProceduralMaterial_IsProcessing(ProceduralMaterial* self)
{
    SubstanceSystem* system = GetSubstanceSystem();
    // False covers both a material that is not queued and a system that does not exist.
    return system != nullptr && system->IsMaterialQueued(self);
}

// Takes no material: the whole queue is cleared, so rebuilds waiting for other materials are
// dropped too.
void ScriptProceduralMaterial_StopRebuilds()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->ClearQueue();
}

int ScriptProceduralMaterial_GetProcessorUsage()
{
    const SubstanceSystem* system = GetSubstanceSystem();
    // Zero here may mean that there is no system, not that this usage was set.
    return system != nullptr ? system->GetProcessorUsage() : 0;
}

void ScriptProceduralMaterial_SetProcessorUsage(int usage)
{
    // Without a system the value is dropped, not kept for later.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetProcessorUsage(usage);
}

ScriptingArrayPtr ScriptProceduralMaterial_GetGeneratedTextures(ProceduralMaterial* self)
{
    std::vector<PPtr<ProceduralTexture>>& textures = self->GetTextureReferences();
    // The elements are typed as the general Texture class, although the references are to
    // ProceduralTexture objects.
    ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "Texture"), int(textures.size()));
    if (array == nullptr)
        return nullptr;
    // One slot is written per reference, so an index in the script array matches the same index in
    // the material's list.
    for (size_t i = 0; i < textures.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), ObjectToScriptingObject(textures[i].Resolve()));
    return array;
}

ProceduralTexture* ScriptProceduralMaterial_GetGeneratedTexture(ProceduralMaterial* self, const std::string& name)
{
    // The lookup by name is a free function that takes the material by reference, so self must not
    // be null.
    return GetGeneratedTexture(*self, name);
}

// ---- ProceduralTexture

int ScriptProceduralTexture_GetOutputType(ProceduralTexture* self) { return self->GetProceduralOutputType(); }

ProceduralMaterial* ScriptProceduralTexture_GetMaterial(ProceduralTexture* self) { return self->GetMaterial(); }

bool ScriptProceduralTexture_HasBeenGenerated(ProceduralTexture* self) { return self->HasBeenGenerated(); }

ScriptingArrayPtr ScriptProceduralTexture_GetPixels32(ProceduralTexture* self, int x, int y, int blockWidth, int blockHeight)
{
    // Sizes of zero or less count as 1, so the array has at least one element and the address of
    // element 0 taken below exists.
    const int width = std::max(1, blockWidth), height = std::max(1, blockHeight);
    // The product is formed in 64 bits because it could overflow an int. A block of 46340 x 46340
    // passes with 2147395600 colours; 46341 x 46341 gives 2147488281 and is refused.
    if (int64_t(width) * height > INT32_MAX)
    {
        ErrorStringMsg("GetPixels32: a block of %d x %d colours is too large", width, height);
        return nullptr;
    }
    ScriptingArrayPtr colors = ScriptingArrayNew(GetScriptingHost().common.Class(kCommonColor32), width * height);
    // The texture writes straight into the managed array's storage, with no buffer between. This
    // relies on a managed colour element having the size and layout of ColorRGBA32.
    if (colors != nullptr)
        self->GetPixels32(x, y, static_cast<ColorRGBA32*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBA32))), width, height);
    return colors;
}
