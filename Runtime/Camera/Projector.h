#pragma once

// Throws a material onto the visible renderers inside its frustum, like a slide projector.
// While enabled on an active game object it is a custom render object of the render manager,
// at its material's queue; each camera that reaches that queue has every renderer the frustum
// touches drawn again with every pass of the material, after three built-in matrices map the
// renderer's object space into the projector's texture, distance and clip spaces.

#include "Camera/RenderManager.h"
#include "Scene/Behaviour.h"

#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Utilities/BitField.h"

class Material;

class Projector : public Behaviour, public CustomRenderObject
{
    ORBEL_CLASS(Projector, Behaviour, 119)
    Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Projector() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    // Near and far apart by at least 0.01 (perspective: both in front of 0.01), and the view
    // sizes away from zero; values that are not numbers are repaired alike.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderCustom(Camera& camera) override;

    // The queue it registers at: the material's, 2501 for none or for exactly 2000.
    int GetRegistrationQueue() const;

    // --- plain values; the setters store only
    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

    // The matrices of one render, from the projector transform's world-to-local matrix
    // without scale.
    struct Matrices
    {
        Matrix4x4f texture;
        Matrix4x4f distance;
        Matrix4x4f clip;
        Matrix4x4f culling;
    };
    Matrices ComputeMatrices();

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers{0u};
    PPtr<Material> m_Material;
};

ORBEL_DECLARE_CLASS_ENTRY(Projector);
