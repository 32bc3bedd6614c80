/*
 * Lets a float curve switch a behaviour on and off, through the behaviour's own enabled state. One
 * shared instance serves every target, because each read or write takes the object from the bound
 * value it is handed. Registration creates that instance on demand and gives the registry a raw
 * pointer to it.
 */
#include "AnimationBinding/MonoBehaviourPropertyBinding.h"

#include "Foundation/Memory/Allocation.h"
#include "Scene/Behaviour.h"

#include <cstring>

namespace
{
MonoBehaviourPropertyBinding* gBehaviourBinding = nullptr;

Behaviour* TargetBehaviour(const BoundGenericValue& bound)
{
    Object* target = bound.targetObject;
    // A null target or one of another class gives null: reads then answer 0 and writes do nothing.
    return target != nullptr && target->IsDerivedFrom(Behaviour::kClassID) ? static_cast<Behaviour*>(target) : nullptr;
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloat(const BoundGenericValue& bound) const
{
    Behaviour* behaviour = TargetBehaviour(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloat(const BoundGenericValue& bound, float value) const
{
    if (Behaviour* behaviour = TargetBehaviour(bound))
        behaviour->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (isPPtrCurve || attribute == nullptr || std::strcmp(attribute, "m_Enabled") != 0)
        return false;
    outBinding.attribute = 0;
    return true;
}

int MonoBehaviourPropertyBinding::BindValue(Object&, const GenericBinding&, BoundGenericValue&) const
{
    // Leaves the bound value alone, so the caller has to fill in targetObject.
    return kBindBoolValue;
}

void RegisterMonoBehaviourPropertyBinding(AnimationBindingRegistry& registry)
{
    if (gBehaviourBinding == nullptr)
        gBehaviourBinding = ORBEL_NEW(MonoBehaviourPropertyBinding, kMemAnimation)();
    RegisterAnimationBinding(registry, MonoBehaviourPropertyBinding::kClassID, MonoBehaviourPropertyBinding::kBindingType, gBehaviourBinding);
}

void UnregisterMonoBehaviourPropertyBinding(AnimationBindingRegistry& registry)
{
    // The slot is emptied first, so the registry doesn't keep a pointer to a freed binding.
    UnregisterAnimationBinding(registry, MonoBehaviourPropertyBinding::kClassID, MonoBehaviourPropertyBinding::kBindingType);
    ORBEL_DELETE(gBehaviourBinding, kMemAnimation);
    gBehaviourBinding = nullptr;
}
