#pragma once

#include "Foundation/Math/Matrix3x3.h"
#include "Physics/Cloth.h"

class SkinnedMeshRenderer;

// How far one simulated vertex of a skinned cloth may leave its skinned position, and the
// collision sphere scripts describe for it (stored, not simulated). The same layout serves scripts
// (OrbelEngine.ClothSkinningCoefficient).
struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};
static_assert(sizeof(ClothConstrainCoefficients) == 16, "ClothConstrainCoefficients is shared with scripts as raw bytes");

// Part of a skinned character that behaves like cloth: the skinned mesh renderer of its game object
// hands it the freshly skinned vertices every frame as the targets its simulated vertices may leave
// only within their maximum distance, a cloth scene simulates it on a job thread, and the results go
// back into the renderer's skinned buffer. The character's own motion becomes an acceleration on
// the cloth, and the simulation fades in and out. Main thread, except the read-back.
class SkinnedCloth : public Cloth
{
    ORBEL_CLASS(SkinnedCloth, Cloth, 163)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    typedef std::vector<ClothConstrainCoefficients> CoefficientList;
    static constexpr size_t kStoredCoefficientBytes = sizeof(ClothConstrainCoefficients);

    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedCloth() override;

    void Reset() override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void WillDestroyComponent() override;
    void CreateCloth() override;
    void ReleaseCloth() override;

    const CoefficientList& GetCoefficients() const { return m_Coefficients; }
    // Exactly one per simulated vertex, else "Number of coefficients must match number of
    // vertices!" and nothing changes.
    void SetCoefficients(const ClothConstrainCoefficients* coefficients, size_t count);
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
    void SetEnabledFading(bool enabled, float fadeTime);
    float GetFade() const { return m_Fade; }
    float GetFadeTarget() const { return m_FadeTarget; }

    // From the renderer's skinning (main thread): the skinned buffer of this frame.
    void UpdateSkinnedClothFromSkin(void* vertices, void* normals, void* tangents, int stride);
    // After the cloth scene's step (its job thread): the results into the skinned buffer.
    void ReadBackSkinnedBuffers();
    // The coefficients, scaled by the fade, to the kit cloth.
    void ApplyCoefficients();

private:
    SkinnedMeshRenderer* GetRenderer();
    void LinkRenderer(bool link);
    Vector3f RootPosition();

    float m_Fade = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_Teleport = true;
    uint8_t* m_SkinnedVertices = nullptr;
    uint8_t* m_SkinnedNormals = nullptr;
    uint8_t* m_SkinnedTangents = nullptr;
    Matrix3x3f m_InverseRootRotation;
    uint32_t m_Stride = 0;
    Vector3f m_PreviousRootPosition = {0.0f, 0.0f, 0.0f};
    Vector3f m_PreviousRelativeVelocity = {0.0f, 0.0f, 0.0f};
    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    CoefficientList m_Coefficients;
    // Kit-side scratch of the scaled coefficients.
    CoefficientList m_ScaledCoefficients;
};

ORBEL_DECLARE_CLASS_ENTRY(SkinnedCloth);
