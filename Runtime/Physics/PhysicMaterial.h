#pragma once

#include "Foundation/Math/Vector3.h"
#include "ObjectModel/NamedObject.h"

#include <cstdint>

struct KitMaterialDesc;

// The asset that describes how surfaces touch: friction, a second friction direction, bounciness
// and how two materials combine. Each live material owns one material of the main scene; the
// physics manager's default material is also copied into the scene's material 0. Main thread
// only.
class PhysicMaterial : public NamedObject
{
    ORBEL_CLASS(PhysicMaterial, NamedObject, 134)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Combine modes as scripts number them; stored and kit values use 0 average, 1 minimum,
    // 2 multiply, 3 maximum.
    enum { kScriptAverage = 0, kScriptMultiply = 1, kScriptMinimum = 2, kScriptMaximum = 3 };

    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    // The settings-applied step: creates or updates the kit material.
    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    bool ReleaseRuntimeResources() override;
    static void InitializeClass();

    float GetDynamicFriction() const { return dynamicFriction; }
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return staticFriction; }
    void SetStaticFriction(float value);
    float GetBounciness() const { return bounciness; }
    void SetBounciness(float value);
    Vector3f GetFrictionDirection2() const { return frictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction);
    float GetDynamicFriction2() const { return dynamicFriction2; }
    void SetDynamicFriction2(float value);
    float GetStaticFriction2() const { return staticFriction2; }
    void SetStaticFriction2(float value);
    // In the script numbering.
    int GetFrictionCombine() const;
    void SetFrictionCombine(int mode);
    int GetBounceCombine() const;
    void SetBounceCombine(int mode);
    int GetStoredFrictionCombine() const { return frictionCombine; }
    int GetStoredBounceCombine() const { return bounceCombine; }

    // Index of the kit material in the main scene (0, the default, while there is none).
    uint16_t GetMaterialIndex() const { return m_MaterialIndex > 0 ? uint16_t(m_MaterialIndex) : 0; }
    int GetRawMaterialIndex() const { return m_MaterialIndex; }
    // The kit description the fields make (bounciness clamped, non-finite values as 0).
    KitMaterialDesc BuildDesc() const;
    void CopyToDefaultMaterial();
    int GetOwner() const { return m_Owner; }

    // After the main scene was made anew: the material's kit material there, from its description.
    void ForgetKitMaterial() { m_MaterialIndex = -1; }
    void RecreateKitMaterial(const KitMaterialDesc& desc);

    // Script combine value to stored value and back: {0, 2, 1, 3}, anything else 0.
    static int ConvertCombineMode(int mode);

private:
    void ApplyToKit();
    void RefreshDefaultMaterial();
    // After a field changed: the kit material, and material 0 when this is the default.
    void Changed();
    float CheckedFriction(float value, const char* field);
    friend PhysicMaterial* GetInstantiatedPhysicMaterial(PhysicMaterial* shared, int ownerInstanceID);

    Vector3f frictionDirection2;
    int32_t frictionCombine = 0;
    int32_t bounceCombine = 0;
    float dynamicFriction = 0.4f;
    float staticFriction = 0.4f;
    float bounciness = 0.0f;
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;
    int32_t m_MaterialIndex = -1;
    int32_t m_Owner = 0;
};

// The collider's own copy of a shared material (made on first use, named "<name> (Instance)",
// or "Default (Instance)" without a shared material).
PhysicMaterial* GetInstantiatedPhysicMaterial(PhysicMaterial* shared, int ownerInstanceID);

ORBEL_DECLARE_CLASS_ENTRY(PhysicMaterial);
