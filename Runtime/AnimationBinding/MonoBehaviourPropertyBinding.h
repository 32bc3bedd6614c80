#pragma once
// The custom animation binding of script behaviours (class 114, custom type 24): clips animate
// a behaviour's enabled flag as a float curve. Registered with the registry's start-up and
// freed at its shut-down.
#include "AnimationBinding/AnimationBinding.h"

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    enum
    {
        kClassID = 114,
        kBindingType = 24,
    };

    // 1 while the behaviour is enabled, else 0.
    float GetFloat(const BoundGenericValue& bound) const override;
    // Enabled when the value's magnitude exceeds 0.001, through the behaviour's own switch (its
    // managers and callbacks follow).
    void SetFloat(const BoundGenericValue& bound, float value) const override;
    void SetObjectReference(const BoundGenericValue&, int) const override {}
    int GetObjectReference(const BoundGenericValue&) const override { return 0; }
    // Only "m_Enabled", exactly, on a float curve.
    bool MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& outBound) const override;
};

void RegisterMonoBehaviourPropertyBinding(AnimationBindingRegistry& registry);
void UnregisterMonoBehaviourPropertyBinding(AnimationBindingRegistry& registry);
