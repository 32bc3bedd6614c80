#pragma once

#include "AnimationBinding/AnimationBinding.h"

// Renderer material slots swapped by object-reference curves ("m_Materials.Array.data[i]",
// custom type 21 on class 25).
class RendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloat(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloat(const BoundGenericValue&, float) const override {}
    void SetObjectReference(const BoundGenericValue& bound, int instanceID) const override;
    int GetObjectReference(const BoundGenericValue& bound) const override;
    bool MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& outBound) const override;
};

// Numeric material properties animated per renderer through its own property block
// ("material.name", "material.name.r" ... "material.name.w", custom type 22 on class 25). The
// attribute holds the property name's 28-bit hash (its ID once bound), the component in bits
// 28-29 and the kind in bits 30-31.
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    enum Kind
    {
        kVectorComponent = 0,
        kColorComponent = 1,
        kFloat = 2,
    };
    float GetFloat(const BoundGenericValue& bound) const override;
    void SetFloat(const BoundGenericValue& bound, float value) const override;
    void SetObjectReference(const BoundGenericValue&, int) const override {}
    int GetObjectReference(const BoundGenericValue&) const override { return 0; }
    bool MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& outBound) const override;
};

// Blend-shape weights of skinned mesh renderers ("blendShape.name", custom type 20 on class
// 137); the bound value is the channel index.
class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    float GetFloat(const BoundGenericValue& bound) const override;
    void SetFloat(const BoundGenericValue& bound, float value) const override;
    void SetObjectReference(const BoundGenericValue&, int) const override {}
    int GetObjectReference(const BoundGenericValue&) const override { return 0; }
    bool MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& outBound) const override;
    std::string PropertyPathToAttribute(Object& target, const char* propertyPath) const override;
    std::string AttributeToPropertyPath(const BoundGenericValue& bound) const override;
};

enum
{
    kBlendShapeBindingType = 20,
    kRendererMaterialSlotBindingType = 21,
    kRendererMaterialPropertyBindingType = 22,
};
