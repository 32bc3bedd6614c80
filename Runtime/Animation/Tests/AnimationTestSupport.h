#pragma once
// A rig for the animation tests: the scene runtime with the clip classes, a rider hierarchy and
// two small components with animatable fields.

#include "Animation/AnimationClip.h"

#include "Scene/Behaviour.h"

#include <gtest/gtest.h>

class Animation;
class GameObject;
class Transform;

// Fields of every kind the binder knows, and one it does not.
class RigFields : public Behaviour
{
    ORBEL_CLASS(RigFields, Behaviour, 229)
    RigFields(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    float m_Stiffness = 0.0f;
    uint8_t m_Switch = 0;
    bool m_Visible = false;
    int32_t m_Count = 0;
    int awakenings = 0;
    int lastAwakeMode = -1;
    void OnLoadedOrCreated(int mode) override
    {
        Super::OnLoadedOrCreated(mode);
        ++awakenings;
        lastAwakeMode = mode;
    }
};

// Stands in for a script behaviour: its "managed instance" is a block of its own, and one field
// lies outside it.
class RigScript : public Behaviour
{
    ORBEL_CLASS(RigScript, Behaviour, 230)
    RigScript(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Set by the test: the instance block and a float that lies elsewhere.
    float* instanceBlock = nullptr;
    float* outsideBlock = nullptr;
    const Object* script = nullptr;
};

ORBEL_DECLARE_CLASS_ENTRY(RigFields);
ORBEL_DECLARE_CLASS_ENTRY(RigScript);

class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // "Rider" with "Body", "Body/Body Front Bone" and "Wheel"; the bone has RigFields.
    GameObject& MakeRider();
    Transform& RiderTransform(GameObject& rider);
    AnimationClip& NewClip(const char* name);
    // The game object's new animation component (null, with a failure, when it cannot be added).
    Animation* AddAnimation(GameObject& gameObject);
    // A path in a folder of the test's own, made on first use and removed with the test.
    std::string TempPath(const char* name);

private:
    std::string m_TempFolder;
};

// The test rider with an animation component on its root.
class RiderAnimationTest : public AnimationTest
{
protected:
    void SetUp() override;

    GameObject* m_Rider = nullptr;
    Animation* m_Animation = nullptr;
};

// A curve of the bone's "m_Stiffness" field (RigFields) at "Body/Body Front Bone".
FloatCurve StiffnessCurve(const AnimationCurve& curve);
// A float curve of two keys.
AnimationCurve MakeFloatCurve(float t0, float v0, float t1, float v1);
