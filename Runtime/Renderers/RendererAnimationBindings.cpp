// The animation bindings of renderers: material slots, material properties through the
// renderer's property block, and blend-shape weights.
#include "Renderers/RendererAnimationBindings.h"

#include "Renderers/Renderer.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include "Meshes/Mesh.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"

#include "GfxDevice/FastPropertyName.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Covers the low 28 bits of an attribute or target index. All 28 bits set also marks a property
// without an ID, so that value can never serve as a usable ID.
const uint32_t kPropertyBits = 0x0FFFFFFFu;
const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
const char kMaterialPropertyPrefix[] = "material.";
const char kBlendShapePrefix[] = "blendShape.";
const char kBlendShapeWeightsPath[] = "m_BlendShapeWeights.Array.data[";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The decimal integer at text; false when no digit starts it.
bool ReadLeadingInteger(const char* text, long& out)
{
    // strtol leaves end at text when it read no digits, which tells a missing number from a real
    // 0. Whatever follows the digits is ignored, so "3]" gives 3.
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text;
}

// A target that is null or of another class gives null; the callers then do nothing or answer 0.
Renderer* RendererOf(const BoundGenericValue& bound)
{
    Object* target = bound.targetObject;
    return target && target->IsDerivedFrom(Renderer::kClassID) ? static_cast<Renderer*>(target) : nullptr;
}

SkinnedMeshRenderer* SkinnedRendererOf(Object* target)
{
    return target && target->IsDerivedFrom(SkinnedMeshRenderer::kClassID) ? static_cast<SkinnedMeshRenderer*>(target) : nullptr;
}

float ComponentOf(const float* values, int component) { return values[component]; }
float ComponentOf(const ColorRGBAf& color, int component)
{
    // Lays the colour out in the order in which MakeGenericBinding numbers the letters of "rgba",
    // so component 1 is g. The component must be 0 to 3, which the two-bit field read by GetFloat
    // ensures.
    const float values[4] = {color.r, color.g, color.b, color.a};
    return values[component];
}
} // namespace

// ---- Material slots

void RendererAnimationBinding::SetObjectReference(const BoundGenericValue& bound, int instanceID) const
{
    Renderer* renderer = RendererOf(bound);
    // The slot is checked at every write because the material count can change after binding. Slot
    // 3 of a renderer with three slots is left alone.
    if (renderer && bound.targetIndex < uint32_t(renderer->GetMaterialCount()))
        renderer->SetMaterial(PPtr<Material>(instanceID), int(bound.targetIndex));
}

int RendererAnimationBinding::GetObjectReference(const BoundGenericValue& bound) const
{
    Renderer* renderer = RendererOf(bound);
    if (!renderer || bound.targetIndex >= uint32_t(renderer->GetMaterialCount()))
        return 0;
    return renderer->GetMaterial(int(bound.targetIndex)).GetInstanceID();
}

// Turns "m_Materials.Array.data[2]" into attribute 2. Only object-reference curves qualify. The
// index is not compared with a slot count here, as no renderer is given yet.
bool RendererAnimationBinding::MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (!attribute || !std::strchr(attribute, '[') || !std::strchr(attribute, ']') || !StartsWith(attribute, kMaterialSlotPrefix))
        return false;
    long index = 0;
    // sizeof counts the terminating zero of the prefix, so one less lands on the first character
    // after the bracket.
    if (!ReadLeadingInteger(attribute + sizeof(kMaterialSlotPrefix) - 1, index) || index == -1 || !isPPtrCurve)
        return false;
    outBinding.attribute = uint32_t(index);
    return true;
}

int RendererAnimationBinding::BindValue(Object&, const GenericBinding& binding, BoundGenericValue& outBound) const
{
    // The slot index needs no lookup and passes straight through. The class returned is that of
    // the objects a slot takes.
    outBound.targetIndex = binding.attribute;
    return Material::kClassID;
}

// ---- Material properties

bool RendererMaterialAnimationBinding::MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    // Packs the name hash, component and kind into one attribute. "material._Color.g" has
    // component 1 and kind 1, so 0x50000000 is combined with the hash; "material._Glow" has no
    // suffix and gets 0x80000000.
    if (isPPtrCurve || !attribute || !StartsWith(attribute, kMaterialPropertyPrefix))
        return false;
    const char* property = attribute + sizeof(kMaterialPropertyPrefix) - 1;
    const char* dot = std::strchr(property, '.');
    if (!dot)
    {
        outBinding.attribute = ComputePropertyNameHash(property) | (uint32_t(kFloat) << 30);
        return true;
    }
    // Exactly one letter must follow the dot. An empty suffix has to be ruled out first, because
    // strchr would match the terminating zero of "rgba" and give component 4.
    if (dot[1] == '\0' || dot[2] != '\0')
        return false;
    static const char kColor[] = "rgba";
    static const char kVector[] = "xyzw";
    uint32_t kind, component;
    // The two letter sets share no letter, so the suffix alone decides between colour and vector.
    if (const char* c = std::strchr(kColor, dot[1]))
    {
        kind = kColorComponent;
        component = uint32_t(c - kColor);
    }
    else if (const char* v = std::strchr(kVector, dot[1]))
    {
        kind = kVectorComponent;
        component = uint32_t(v - kVector);
    }
    else
        return false;
    const std::string name(property, dot);
    outBinding.attribute = ComputePropertyNameHash(name.c_str()) | (component << 28) | (kind << 30);
    return true;
}

int RendererMaterialAnimationBinding::BindValue(Object&, const GenericBinding& binding, BoundGenericValue& outBound) const
{
    // Swaps the name hash for the property ID once, at binding, so evaluating the curve needs no
    // name lookup; the component and kind bits stay. An unknown name still binds, but SetFloat
    // then ignores it and GetFloat answers 0.
    FastPropertyName name;
    name.InitFromHash(binding.attribute & kPropertyBits);
    const uint32_t id = name.index == -1 ? kPropertyBits : uint32_t(name.index) & kPropertyBits;
    outBound.targetIndex = (binding.attribute & ~kPropertyBits) | id;
    return kBindFloatValue;
}

void RendererMaterialAnimationBinding::SetFloat(const BoundGenericValue& bound, float value) const
{
    Renderer* renderer = RendererOf(bound);
    const uint32_t id = bound.targetIndex & kPropertyBits;
    if (!renderer || id == kPropertyBits)   // a property no shader knows
        return;
    FastPropertyName name;
    name.index = int(id);
    const int component = int((bound.targetIndex >> 28) & 3);
    // Writing to the renderer's own block leaves the material in the slot unchanged. A component
    // write replaces one of four values, so curves for r, g and b can be applied one after
    // another.
    MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    switch (bound.targetIndex >> 30)
    {
        case kVectorComponent: block.ReplaceComponent(name, value, 4, component); break;
        case kColorComponent: block.ReplaceColorComponent(name, value, 4, component); break;
        default: block.ReplaceFloat(name, value); break;
    }
    // The block was edited in place, so the hash kept for it must be computed again.
    renderer->UpdatePropertyBlockHash();
}

float RendererMaterialAnimationBinding::GetFloat(const BoundGenericValue& bound) const
{
    // Looks in the renderer's block first, since a value there overrides the materials, then in
    // the first slot whose material has the property, and answers 0 when neither has it.
    Renderer* renderer = RendererOf(bound);
    const uint32_t id = bound.targetIndex & kPropertyBits;
    if (!renderer || id == kPropertyBits)
        return 0.0f;
    FastPropertyName name;
    name.index = int(id);
    const int component = int((bound.targetIndex >> 28) & 3);
    const uint32_t kind = bound.targetIndex >> 30;
    if (const MaterialPropertyBlock* block = renderer->GetCustomProperties())
    {
        ColorRGBAf color;
        if (kind == kFloat)
        {
            if (const float* value = block->GetFloat(name))
                return *value;
        }
        else if (kind == kColorComponent)
        {
            if (block->GetColor(name, color))
                return ComponentOf(color, component);
        }
        else if (const float* values = block->GetVector(name))
            return ComponentOf(values, component);
    }
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        Material* material = renderer->GetMaterial(i).Resolve();
        if (!material || !material->HasProperty(name))
            continue;
        return kind == kFloat ? material->GetFloat(name) : ComponentOf(material->GetColor(name), component);
    }
    return 0.0f;
}

// ---- Blend-shape weights

float BlendshapePropertyBinding::GetFloat(const BoundGenericValue& bound) const
{
    SkinnedMeshRenderer* renderer = SkinnedRendererOf(bound.targetObject);
    return renderer ? renderer->GetBlendShapeWeight(int(bound.targetIndex)) : 0.0f;
}

void BlendshapePropertyBinding::SetFloat(const BoundGenericValue& bound, float value) const
{
    // The range check is left to SetBlendShapeWeight, which logs an index the mesh does not have.
    if (SkinnedMeshRenderer* renderer = SkinnedRendererOf(bound.targetObject))
        renderer->SetBlendShapeWeight(int(bound.targetIndex), value);
}

bool BlendshapePropertyBinding::MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (isPPtrCurve || !attribute || !StartsWith(attribute, kBlendShapePrefix))
        return false;
    // Only the name after "blendShape." is hashed. BindValue finds the channel later, when the
    // mesh is known.
    outBinding.attribute = ComputeAnimationHash(attribute + sizeof(kBlendShapePrefix) - 1);
    return true;
}

int BlendshapePropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& outBound) const
{
    SkinnedMeshRenderer* renderer = SkinnedRendererOf(&target);
    Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    if (!mesh)
        return -1;
    const int index = mesh->GetBlendShapeIndexByHash(binding.attribute);
    if (index == -1)
        return -1;
    // The index belongs to the mesh the renderer has now. After a change of mesh the binding must
    // be made again to follow the same shape name.
    outBound.targetIndex = uint32_t(index);
    return kBindFloatValue;
}

std::string BlendshapePropertyBinding::PropertyPathToAttribute(Object& target, const char* propertyPath) const
{
    // Turns "m_BlendShapeWeights.Array.data[2]" into "blendShape." plus the name of channel 2. A
    // path that names no channel of the current mesh gives an empty string.
    if (!propertyPath || !StartsWith(propertyPath, kBlendShapeWeightsPath))
        return std::string();
    long index = 0;
    SkinnedMeshRenderer* renderer = SkinnedRendererOf(&target);
    Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    if (!ReadLeadingInteger(propertyPath + sizeof(kBlendShapeWeightsPath) - 1, index) || !mesh || index < 0 ||
        index >= mesh->GetBlendShapeChannelCount())
        return std::string();
    return std::string(kBlendShapePrefix) + mesh->GetBlendShapeName(int(index));
}

std::string BlendshapePropertyBinding::AttributeToPropertyPath(const BoundGenericValue& bound) const
{
    // The reverse of PropertyPathToAttribute: bound index 2 gives
    // "m_BlendShapeWeights.Array.data[2]". The mesh is not consulted, so the index is written as
    // it was bound.
    return std::string(kBlendShapeWeightsPath) + std::to_string(bound.targetIndex) + "]";
}
