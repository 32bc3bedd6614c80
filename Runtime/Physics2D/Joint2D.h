#pragma once

#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Math/Vector2.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"

class b2Body;
class b2Joint;
struct b2JointDef;
struct b2Vec2;

// The value types of the joint settings, laid out as scripts see them.
struct JointMotor2D
{
    float m_MotorSpeed = 0.0f; // degrees per second
    float m_MaximumMotorForce = 10000.0f;
    static const char* GetTypeString() { return "JointMotor2D"; }
    // Defined in the header, since the joints of each kind, in files of their own, store these values.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

struct JointAngleLimit2D
{
    float m_LowerAngle = 0.0f; // degrees
    float m_UpperAngle = 359.0f;
    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(m_UpperAngle, "m_UpperAngle");
    }
};

struct JointTranslationLimits2D
{
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;
    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
        transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
    }
};

struct JointSuspension2D
{
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f; // Hz
    float m_Angle = 90.0f;    // degrees
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
        transfer.Transfer(m_Angle, "m_Angle");
    }
};

// Base of the 2D joints: while enabled on an active game object it owns one library joint that
// ties the object's Rigidbody2D to the connected body, or to the world's ground body.
class Joint2D : public Behaviour
{
    ORBEL_ABSTRACT_CLASS(Joint2D, Behaviour, 230)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    Joint2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Builds the library joint (each kind's definition, then FinishJointCreation).
    virtual void CreateJoint() = 0;
    // Destroys and, when enabled on an active game object, creates again.
    virtual void RecreateJoint();
    // The hinge and slider keep their reference angle when asked to.
    virtual void DestroyJoint(bool keepReferenceAngle);

    PPtr<Rigidbody2D> GetConnectedBody() const { return m_ConnectedRigidBody; }
    void SetConnectedBody(PPtr<Rigidbody2D> body);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);
    b2Joint* GetJoint() const { return m_Joint; }

    // The own body (made on demand) and the connected one, or the ground body.
    b2Body* GetOwnBody();
    b2Body* GetConnectedBodyPtr();

    // Every joint on the body: destroyed (reference angles forgotten) or rebuilt.
    static void DestroyJointsOf(b2Body& body);
    static void RecreateJointsOf(b2Body& body);

protected:
    // The gate of every kind's creation: the game object active, and the connected body's too
    // when one is set.
    bool CanCreateJoint();
    void FinishJointCreation(b2JointDef& def);

    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected = false;
    b2Joint* m_Joint = nullptr;
};

// A joint with an anchor on each body; anchors reach the library scaled by each body's Transform.
class AnchoredJoint2D : public Joint2D
{
    ORBEL_ABSTRACT_CLASS(AnchoredJoint2D, Joint2D, 229)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode) : Joint2D(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;

    Vector2f GetAnchor() const { return m_Anchor; }
    virtual void SetAnchor(const Vector2f& anchor);
    Vector2f GetConnectedAnchor() const { return m_ConnectedAnchor; }
    virtual void SetConnectedAnchor(const Vector2f& anchor);

    // The library's reaction force and torque for a step (zero without a joint or for a step
    // below 0.0001).
    Vector2f GetReactionForce(float timeStep) const;
    float GetReactionTorque(float timeStep) const;

protected:
    // localAnchorA and localAnchorB: the anchors times the lossy scales of the two Transforms
    // (the connected anchor unscaled without a connected body).
    void FillAnchors(b2Vec2& localA, b2Vec2& localB);

    Vector2f m_Anchor = {0.0f, 0.0f};
    Vector2f m_ConnectedAnchor = {0.0f, 0.0f};
};

ORBEL_DECLARE_CLASS_ENTRY(Joint2D);
ORBEL_DECLARE_CLASS_ENTRY(AnchoredJoint2D);
