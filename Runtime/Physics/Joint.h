#pragma once

#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"
#include "Scene/GameObject.h"

class KitJoint;
class Rigidbody;
class Transform;
struct KitJointDesc;

// Base of the joint kinds: ties the Rigidbody of its game object to a connected Rigidbody, or to
// the world without one, through one kit joint. Anchor and axis are in the own Transform's space,
// the connected anchor in the connected body's (world space without one); the break force and
// torque limit what the joint carries before it breaks. The kit joint is built when the component
// becomes active, rebuilt when a body changes and released when the component is deactivated or
// destroyed; a break drops it. Main thread only.
class Joint : public Component
{
    ORBEL_ABSTRACT_CLASS(Joint, Component, 57)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Parts of the local frames ApplyFrames recomputes.
    enum { kFrameAxes = 1, kFrameAnchors = 2 };

    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;

    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    void SetConnectedBody(PPtr<Rigidbody> body);
    Vector3f GetAxis() const { return m_Axis; }
    virtual void SetAxis(const Vector3f& axis);
    Vector3f GetAnchor() const { return m_Anchor; }
    virtual void SetAnchor(const Vector3f& anchor);
    Vector3f GetConnectedAnchor() const { return m_ConnectedAnchor; }
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque);
    bool GetEnableCollision() const { return m_EnableCollision; }
    virtual void SetEnableCollision(bool enable);

    // The joint's anchor, axis and normal in world space.
    virtual void CalculateGlobalHingeSpace(Vector3f& globalAnchor, Vector3f& globalAxis, Vector3f& globalNormal);
    // Builds the kit joint, or loads the new description into the live one.
    virtual void Create() = 0;
    // Recomputes the named parts (kFrameAxes, kFrameAnchors) of the live kit joint's frames.
    virtual void ApplyFrames(int mask);

    KitJoint* GetKitJoint() const { return m_Joint; }
    // The kit broke the joint and disposes of it itself.
    void ForgetBrokenKitJoint() { m_Joint = nullptr; }

protected:
    enum Layout { kLayoutFull, kLayoutNoAxis, kLayoutBodiesOnly };
    template<class TransferFunction>
    void TransferBaseFields(TransferFunction& transfer, Layout layout);
    template<class TransferFunction>
    void TransferBreakFields(TransferFunction& transfer);

    void ReleaseKitJoint();
    // The connected anchor in world space; with autoConfigure the stored one follows the anchor.
    Vector3f CalculateConnectedAnchor(bool autoConfigure);
    void CalculateLocalFrames(KitJointDesc& desc, int mask);
    // Common fields and both actors, the own body in slot ownIndex; false without an own body.
    bool FinalizeDescriptor(KitJointDesc& desc, int ownIndex);
    // The build protocol around a kind's own fields: a default description of the kind with the
    // live joint's read back while it simulates; then the common fill and the load or creation.
    void BeginDescriptor(KitJointDesc& desc);
    void FinishCreate(KitJointDesc& desc, int ownIndex);
    // Non-finite values are refused with an error, and the kit joint goes: true when refused.
    bool RefuseNonFinite(const KitJointDesc& desc);
    // A new description for the live joint, when it is all finite.
    void LoadLive(const KitJointDesc& desc);
    // The live joint's description read back, with the kind's fixed settings (nothing by default).
    bool ReadBack(KitJointDesc& desc);
    virtual void ReassertFixedSettings(KitJointDesc& desc) { (void)desc; }
    // The kit joint's actor slot of the own body; the connected body takes the other.
    virtual int GetOwnSlot() const { return 0; }
    virtual int GetKitJointType() const = 0;
    Transform* GetTransform();
    bool IsActiveInHierarchyNow();

    KitJoint* m_Joint;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_Anchor;
    Vector3f m_ConnectedAnchor;
    Vector3f m_Axis;
    bool m_FramesInitialized;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    PPtr<Rigidbody> m_ConnectedBody;
};

// Degrees to the kit's radians and back, in single precision.
float JointDegreesToRadians(float degrees);
float JointRadiansToDegrees(float radians);

ORBEL_DECLARE_CLASS_ENTRY(Joint);
