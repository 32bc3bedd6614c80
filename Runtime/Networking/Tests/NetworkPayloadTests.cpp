// The Rigidbody and Animation payloads of a view, through stand-ins for the physics and animation
// modules: a component of each class ID that the slots' test objects read and write.
#include "TestSupport/SceneRuntime.h"

#include "Networking/NetworkView.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/BitStream.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Networking/NetworkManager.h"

#include <gtest/gtest.h>

// A body's state held by the component itself.
class StandInBody : public Component
{
    ORBEL_CLASS(StandInBody, Component, 54)
    StandInBody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    RigidbodyState state{};
};

// Animation states held by the component itself.
class StandInAnimation : public Behaviour
{
    ORBEL_CLASS(StandInAnimation, Behaviour, 111)
    StandInAnimation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void AddToManager() override {}
    void RemoveFromManager() override {}
    std::vector<AnimationStateRecord> states;
};

ORBEL_DECLARE_CLASS_ENTRY(StandInBody);
ORBEL_DECLARE_CLASS_ENTRY(StandInAnimation);
ORBEL_IMPLEMENT_CLASS(StandInBody)
ORBEL_IMPLEMENT_CLASS(StandInAnimation)
template <class TransferFunction> void StandInBody::Transfer(TransferFunction& transfer)
{
    // Only the base class data is transferred. The state field is not serialized, so it reaches
    // another body through the physics slot alone.
    Super::Transfer(transfer);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(StandInBody)
template <class TransferFunction> void StandInAnimation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(StandInAnimation)

namespace
{
struct StandInPhysics : IPhysics
{
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override
    {
        // The Rigidbody reference really refers to a StandInBody, the component that ViewOn made
        // the view observe. The cast holds only while no other kind of object is passed through
        // this slot.
        reinterpret_cast<StandInBody&>(body).state = state;
    }
    RigidbodyState GetRigidbodyState(Rigidbody& body) override { return reinterpret_cast<StandInBody&>(body).state; }
    // The payload tests depend on the two state functions above; the remaining slots just return
    // default values.
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return {}; }
    Vector3f GetGravity() override { return {}; }
    void SetCapsuleColliderHeight(CapsuleCollider&, float) override {}
    int GetColliderMaterial(Collider&) override { return 0; }
};

struct StandInAnimationStates : IAnimationStateNetworkProvider
{
    // Valid only for a StandInAnimation, since the cast is not checked at run time.
    static StandInAnimation& Of(Object& component) { return static_cast<StandInAnimation&>(component); }
    int GetStateCount(Object& component) override { return static_cast<int>(Of(component).states.size()); }
    void WriteStates(Object& component, AnimationStateRecord* records, int count) override
    {
        // The count has to come from GetStateCount on the same component, because nothing here
        // checks it against the vector's size.
        for (int i = 0; i < count; ++i)
            records[i] = Of(component).states[size_t(i)];
    }
    void ReadStates(Object& component, const AnimationStateRecord* records, int count) override
    {
        // Overwrites existing records and never grows the vector, so the receiving component must
        // already hold at least count states.
        for (int i = 0; i < count; ++i)
            Of(component).states[size_t(i)] = records[i];
    }
};

class NetworkPayloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_GameManager,
                           &RegisterClass_GlobalGameManager, &RegisterNetworkingClasses, &RegisterClass_StandInBody,
                           &RegisterClass_StandInAnimation});
        SetPhysicsInterface(&physics);
        SetAnimationStateNetworkProvider(&animation);
    }
    void TearDown() override
    {
        // The slots point into the fixture, which is destroyed after the test, so they are emptied
        // here before the runtime stops.
        SetPhysicsInterface(nullptr);
        SetAnimationStateNetworkProvider(nullptr);
        StopSceneRuntime();
    }

    // A view observing the object's component of that class.
    template <class T> NetworkView& ViewOn(T*& component)
    {
        // The list of component names ends with a null pointer.
        const char* names[] = {"Transform", "NetworkView", nullptr};
        GameObject& object = CreateGameObject("Body", names);
        std::string error;
        // The error text is not looked at. A component that could not be added shows up as null,
        // which the tests check right after the call.
        component = static_cast<T*>(AddComponentByClassID(object, T::kClassID, &error));
        NetworkView& view = *object.GetComponent<NetworkView>();
        view.SetObserved(component);
        return view;
    }

    // Packs in delta mode against the baseline; the new baseline replaces it.
    static size_t PackBits(NetworkView& view, std::vector<uint8_t>& baseline, bool& changed)
    {
        // The packer reads the old baseline while it fills the next one, so two separate vectors
        // are needed until the swap. The last constructor argument is false for writing and true
        // for reading.
        BitStream stream;
        std::vector<uint8_t> next;
        StateDeltaPacker packer(stream, &baseline, &next, false);
        changed = view.Pack(packer, NetworkMessageInfo());
        baseline.swap(next);
        return stream.GetNumberOfBitsUsed();
    }

    StandInPhysics physics;
    StandInAnimationStates animation;
};
} // namespace

TEST_F(NetworkPayloadTest, AnUnchangedRigidbodyCosts13BitsAndAChangedOneArrives)
{
    StandInBody* body = nullptr;
    NetworkView& view = ViewOn(body);
    ASSERT_NE(body, nullptr);
    body->state = {{1, 2, 3}, {0, 0, 0, 1}, {4, 0, 0}, {0, 0.5f, 0}};
    // An empty baseline compares like a state of zeros, so a component that is zero costs only its
    // change bit, and any other costs that bit plus a 32-bit float.
    std::vector<uint8_t> baseline;
    bool changed = false;
    // Against zeros: position 3 x 33, rotation 3 + 33, velocity 33 + 2, angular velocity 1 + 33 + 1.
    EXPECT_EQ(PackBits(view, baseline, changed), 99u + 36u + 35u + 35u);
    EXPECT_TRUE(changed);
    // Same values against the baseline just stored: one change bit for each component, 3 + 4 + 3 +
    // 3 = 13.
    EXPECT_EQ(PackBits(view, baseline, changed), 13u);
    EXPECT_FALSE(changed);

    // Unpacked on another body: the values arrive through the physics slot.
    body->state.velocity.x = 5;
    BitStream stream;
    std::vector<uint8_t> next;
    // Called directly and not through PackBits, so that baseline stays as it was: the reader below
    // must start from the very bytes the writer compared against.
    StateDeltaPacker writer(stream, &baseline, &next, false);
    view.Pack(writer, NetworkMessageInfo());
    StandInBody* other = nullptr;
    NetworkView& receiver = ViewOn(other);
    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    std::vector<uint8_t> received;
    StateDeltaPacker reader(read, &baseline, &received, true);
    receiver.Pack(reader, NetworkMessageInfo());
    EXPECT_EQ(other->state.velocity.x, 5.0f);
    // Position did not change, so the stream held only a cleared change bit for it. The 2 comes
    // from the shared baseline, as does the angular velocity below.
    EXPECT_EQ(other->state.position.y, 2.0f);
    EXPECT_EQ(other->state.angularVelocity.y, 0.5f);
}

TEST_F(NetworkPayloadTest, AnimationStatesTravelInStateOrderWithTheirEnabledFlagWeightAndTime)
{
    StandInAnimation* source = nullptr;
    NetworkView& view = ViewOn(source);
    ASSERT_NE(source, nullptr);
    // The fields are enabled, weight and time. The first state differs from zero in all three, the
    // second in none.
    source->states = {{1, 1.0f, 0.5f}, {0, 0.0f, 0.0f}};
    std::vector<uint8_t> baseline;
    bool changed = false;
    // Per state: the enabled bit, then weight and time with a change bit each.
    EXPECT_EQ(PackBits(view, baseline, changed), (1u + 33u + 33u) + (1u + 1u + 1u));
    EXPECT_TRUE(changed);
    // A time moved by less than 0.01 is not a change.
    source->states[0].time = 0.505f;
    // The time moved by 0.005, which is below the threshold, so each state costs its enabled bit
    // and two cleared change bits.
    EXPECT_EQ(PackBits(view, baseline, changed), 2u * 3u);
    EXPECT_FALSE(changed);
    // The enabled flag has no change bit of its own, yet flipping it must still report the payload
    // as changed.
    source->states[1].enabled = 1;
    PackBits(view, baseline, changed);
    EXPECT_TRUE(changed);

    BitStream stream;
    // Without baselines the values are written in full. The reader below has none either, as both
    // ends must agree on this.
    StateDeltaPacker writer(stream, nullptr, nullptr, false);
    view.Pack(writer, NetworkMessageInfo());
    StandInAnimation* other = nullptr;
    NetworkView& receiver = ViewOn(other);
    // The stream carries no state count, as the 70 bits above show, so the receiver needs the same
    // number of states before it reads.
    other->states.resize(2);
    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    StateDeltaPacker reader(read, nullptr, nullptr, true);
    receiver.Pack(reader, NetworkMessageInfo());
    EXPECT_EQ(other->states[0].enabled, 1);
    // The exact value arrives, although the same small step was held back in delta mode.
    EXPECT_EQ(other->states[0].time, 0.505f);
    EXPECT_EQ(other->states[1].enabled, 1);
}
