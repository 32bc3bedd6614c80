/*
 * Builds the world the animation tests run in and takes it down again. Set-up starts the scene
 * runtime with the classes the tests create, and only then can the rider, its clips and its
 * animation component be made. The rider's object names and the path written by StiffnessCurve
 * belong together: rename one without the other and the curve no longer points at the bone's
 * field. Teardown releases what depends on the runtime before it stops the runtime itself.
 */
#include "AnimationTestSupport.h"

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TempFolder.h"

#include "Animation/Animation.h"
#include "Animation/LegacyCurveBinding.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <filesystem>

ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(Behaviour);

ORBEL_IMPLEMENT_CLASS(RigFields)
ORBEL_IMPLEMENT_CLASS(RigScript)

template<class TransferFunction> void RigFields::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Stiffness);
    transfer.Transfer(m_Switch, "m_Switch", kMetaBooleanSwitch);
    TRANSFER(m_Visible);
    // The two fields before this are one byte each, so the stream is padded here to bring the
    // 32-bit count back to an aligned position. Reading and writing share this function, so the
    // order of fields is the stored format.
    transfer.Align();
    TRANSFER(m_Count);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(RigFields)

template<class TransferFunction> void RigScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The fields live outside the object: their type-tree nodes have no fixed offset.
    float none = 0.0f;
    // Without a block the value goes to and from a local zero, so the object can still be
    // transferred. A block that is set must hold at least two floats, since "speed" is its second.
    transfer.Transfer(instanceBlock ? instanceBlock[1] : none, "speed");
    transfer.Transfer(outsideBlock ? *outsideBlock : none, "outside");
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(RigScript)

void AnimationTest::SetUp()
{
    StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                       &RegisterClass_RigFields, &RegisterClass_RigScript, &RegisterClass_Animation});
}

void AnimationTest::TearDown()
{
    // Clips may still be destroyed while the runtime stops, so the callback is detached first.
    AnimationClip::SetClipChangedCallback(nullptr);
    DestroyLegacyCurveBinder();
    StopSceneRuntime();
    if (!m_TempFolder.empty())
        std::filesystem::remove_all(m_TempFolder);
    m_TempFolder.clear();
}

GameObject& AnimationTest::MakeRider()
{
    // The component lists end with a null pointer.
    const char* plain[] = {"Transform", nullptr};
    const char* bone[] = {"Transform", "RigFields", nullptr};
    GameObject& rider = CreateGameObject("Rider", plain);
    GameObject& body = CreateGameObject("Body", plain);
    GameObject& front = CreateGameObject("Body Front Bone", bone);
    GameObject& wheel = CreateGameObject("Wheel", plain);
    body.GetComponent<Transform>()->SetParent(rider.GetComponent<Transform>());
    front.GetComponent<Transform>()->SetParent(body.GetComponent<Transform>());
    wheel.GetComponent<Transform>()->SetParent(rider.GetComponent<Transform>());
    return rider;
}

Transform& AnimationTest::RiderTransform(GameObject& rider)
{
    return *rider.GetComponent<Transform>();
}

AnimationClip& AnimationTest::NewClip(const char* name)
{
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    clip->SetName(name);
    return *clip;
}

std::string AnimationTest::TempPath(const char* name)
{
    // The folder is made once, so later calls in the same test return paths beside each other.
    if (m_TempFolder.empty())
        m_TempFolder = MakeTemporaryFolder("orbel-animation-");
    return m_TempFolder + "/" + name;
}

Animation* AnimationTest::AddAnimation(GameObject& gameObject)
{
    std::string error;
    Animation* animation = static_cast<Animation*>(AddComponentByName(gameObject, "Animation", &error));
    if (!animation)
        ADD_FAILURE() << error;
    return animation;
}

void RiderAnimationTest::SetUp()
{
    AnimationTest::SetUp();
    m_Rider = &MakeRider();
    m_Animation = AddAnimation(*m_Rider);
    ASSERT_NE(m_Animation, nullptr);
}

FloatCurve StiffnessCurve(const AnimationCurve& curve)
{
    FloatCurve record;
    record.curve = curve;
    record.attribute = "m_Stiffness";
    record.path = "Body/Body Front Bone";
    record.classID = RigFields::kClassID;
    return record;
}

AnimationCurve MakeFloatCurve(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(t0, v0));
    curve.AddKey(Keyframe(t1, v1));
    return curve;
}
