/*
 * Checks the registry's slots and registration list, and the name hash, without starting a scene.
 */
#include "AnimationBinding/AnimationBinding.h"

#include <gtest/gtest.h>

namespace
{
// Refuses every attribute and target; the tests compare only its address.
class NullBinding : public IAnimationBinding
{
public:
    float GetFloat(const BoundGenericValue&) const override { return 0; }
    void SetFloat(const BoundGenericValue&, float) const override {}
    void SetObjectReference(const BoundGenericValue&, int) const override {}
    int GetObjectReference(const BoundGenericValue&) const override { return 0; }
    bool MakeGenericBinding(const char*, bool, GenericBinding&) const override { return false; }
    int BindValue(Object&, const GenericBinding&, BoundGenericValue&) const override { return -1; }
};
} // namespace

TEST(AnimationBindingRegistryTest, RegistrationsFillTheirTypeSlots)
{
    AnimationBindingRegistry registry;
    NullBinding a, b;
    RegisterAnimationBinding(registry, 25, 21, &a);
    RegisterAnimationBinding(registry, 25, 22, &b);
    EXPECT_EQ(registry.GetCustomBinding(21), &a);
    EXPECT_EQ(registry.GetCustomBinding(22), &b);
    // Type 0 cannot be registered, so its slot stays empty; 25 and -1 lie outside the array of 25
    // and must answer null too.
    EXPECT_EQ(registry.GetCustomBinding(0), nullptr);
    EXPECT_EQ(registry.GetCustomBinding(25), nullptr);
    EXPECT_EQ(registry.GetCustomBinding(-1), nullptr);
    ASSERT_EQ(registry.GetRegistrations().size(), 2u);
    EXPECT_EQ(registry.GetRegistrations()[1].customType, 22);
    // Removing type 21 leaves the entry of type 22, so the list shrinks from 2 to 1.
    UnregisterAnimationBinding(registry, 25, 21);
    EXPECT_EQ(registry.GetCustomBinding(21), nullptr);
    EXPECT_EQ(registry.GetRegistrations().size(), 1u);
}

// The hash is the standard reflected CRC-32 (check value of "123456789").
TEST(AnimationBindingRegistryTest, HashIsTheStandardCRC32)
{
    EXPECT_EQ(ComputeAnimationHash("123456789"), 0xCBF43926u);
    // With no bytes, the initial and the final inversion cancel out to 0.
    EXPECT_EQ(ComputeAnimationHash(""), 0u);
}
