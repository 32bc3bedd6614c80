/*
 * Stores, resets and range-checks a surface material's friction and bounciness; the consistency
 * check and outside callers go through the same two clamping setters, so both obey the same
 * ranges.
 */
#include "Physics2D/PhysicsMaterial2D.h"

#include "Physics2D/Physics2DValues.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(PhysicsMaterial2D)

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Neither value refers to another object, so a remapping pass ends here.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Friction, "friction", 2048);
    transfer.Transfer(m_Bounciness, "bounciness", 2048);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = 0.4f;
    m_Bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    SetFriction(m_Friction);
    SetBounciness(m_Bounciness);
}

void PhysicsMaterial2D::SetFriction(float friction)
{
    // A NaN fails the lower-bound test and becomes 0; 250000 becomes 100000.
    m_Friction = Clamp2D(friction, 0.0f, 100000.0f);
}

void PhysicsMaterial2D::SetBounciness(float bounciness)
{
    m_Bounciness = Clamp2D(bounciness, 0.0f, 1.0f);
}
