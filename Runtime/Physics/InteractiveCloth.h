#pragma once

#include "Physics/Cloth.h"

class Collider;

// A collider the cloth is attached to when it is built, with the attachment's kind.
struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

// A free cloth in the main physics scene, built in world space from its mesh, stepped at every
// fixed step, pinned to colliders, tearable and inflatable, drawn by the ClothRenderer of its game
// object. Main thread only.
class InteractiveCloth : public Cloth
{
    ORBEL_CLASS(InteractiveCloth, Cloth, 160)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    typedef std::vector<ClothAttachment> AttachmentList;
    // Stored bytes of one attachment: the collider reference and two bytes.
    static constexpr size_t kStoredAttachmentBytes = 10;

    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);
    ~InteractiveCloth() override;

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void FixedUpdate() override;
    void ProcessMeshData() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void CreateCloth() override;

    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetDensity() const { return m_Density; }
    void SetDensity(float value);
    float GetPressure() const { return m_Pressure; }
    void SetPressure(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetCollisionResponse(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetAttachmentResponse(float value);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh);
    const AttachmentList& GetAttachedColliders() const { return m_AttachedColliders; }
    void SetAttachedColliders(const AttachmentList& attachments) { m_AttachedColliders = attachments; }

    bool IsTorn() const { return m_IsTorn; }
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode);
    void AttachToCollider(Collider* collider, bool tearable, bool twoWay);
    void DetachFromCollider(Collider* collider);

private:
    void CheckTearing();

    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    AttachmentList m_AttachedColliders;
    bool m_IsTorn = false;
    int m_BuiltMesh = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(InteractiveCloth);
