/*
 * Keeps a surface's friction and bounce settings and mirrors them into a material of the main
 * physics scene. Loading and the setters end in Changed, which updates the kit material and then,
 * for the manager's default material, the scene's material 0. The friction and bounciness setters
 * check their input, but loaded values go straight into the fields, so BuildDesc filters them
 * again on the way to the kit. An m_MaterialIndex above 0 names the kit material this object owns;
 * at 0 or below it owns none, and the next ApplyToKit with a scene tries to create one.
 */
#include "Physics/PhysicMaterial.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(PhysicMaterial, &PhysicMaterial::InitializeClass, nullptr, nullptr)

void PhysicMaterial::InitializeClass()
{
    // Data saved under the name bouncyness is read into bounciness.
    RegisterFieldNameConversion("PhysicMaterial", "bouncyness", "bounciness");
}

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(dynamicFriction, "dynamicFriction", 2048);
    transfer.Transfer(staticFriction, "staticFriction", 2048);
    transfer.Transfer(bounciness, "bounciness", 2048);
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    transfer.Transfer(frictionDirection2, "frictionDirection2");
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), frictionDirection2{0.0f, 0.0f, 0.0f} {}

PhysicMaterial::~PhysicMaterial()
{
    // In a destructor this virtual call runs this class's version, not an override further down.
    ReleaseRuntimeResources();
}

int PhysicMaterial::ConvertCombineMode(int mode)
{
    // The table swaps 1 and 2 and is therefore its own inverse, so getters and setters share it:
    // script 1 (multiply) is stored as 2, and a stored 2 reads back as 1.
    static const int kTable[4] = {0, 2, 1, 3};
    return mode >= 0 && mode < 4 ? kTable[mode] : 0;
}

// Changes the fields only; the kit material follows at the next Changed.
void PhysicMaterial::Reset()
{
    Super::Reset();
    frictionDirection2 = {0.0f, 0.0f, 0.0f};
    frictionCombine = 0;
    bounceCombine = 0;
    dynamicFriction = 0.4f;
    staticFriction = 0.4f;
    bounciness = 0.0f;
    dynamicFriction2 = 0.0f;
    staticFriction2 = 0.0f;
}

KitMaterialDesc PhysicMaterial::BuildDesc() const
{
    KitMaterialDesc desc;
    desc.dynamicFriction = FiniteOrZero(dynamicFriction);
    desc.staticFriction = FiniteOrZero(staticFriction);
    // The finite test comes first because std::clamp hands NaN back unchanged. It also makes
    // infinity 0, not 1.
    desc.restitution = std::clamp(FiniteOrZero(bounciness), 0.0f, 1.0f);
    desc.dynamicFrictionV = FiniteOrZero(dynamicFriction2);
    desc.staticFrictionV = FiniteOrZero(staticFriction2);
    // Stored modes already use the kit's numbering, so they are limited to the range without
    // conversion: a loaded 7 becomes 3.
    desc.frictionCombineMode = std::clamp(int(frictionCombine), 0, 3);
    desc.restitutionCombineMode = std::clamp(int(bounceCombine), 0, 3);
    // The second friction direction is in use from a length of 0.1.
    const float length = Magnitude(frictionDirection2);
    // The lower limit also keeps the division away from a zero length. (0, 0, 0.5) becomes (0, 0,
    // 1) and turns anisotropy on, while (0.05, 0, 0) is too short and leaves it off.
    if (std::isfinite(length) && length >= 0.1f)
    {
        desc.dirOfAnisotropy = frictionDirection2 / length;
        desc.flags |= kKitMaterialAnisotropic;
    }
    else
        desc.dirOfAnisotropy = {0.0f, 0.0f, 0.0f};
    return desc;
}

void PhysicMaterial::ApplyToKit()
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    const KitMaterialDesc desc = BuildDesc();
    // Index 0 is the scene's default material, so it is never updated from here and a material of
    // its own is created instead. The same happens when the scene refuses the update for the index
    // held.
    if (m_MaterialIndex <= 0 || !scene->SetMaterial(m_MaterialIndex, desc))
        m_MaterialIndex = scene->CreateMaterial(desc);
}

void PhysicMaterial::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    Changed();
}

void PhysicMaterial::Changed()
{
    // The order matters: CopyToDefaultMaterial reads the description back from the kit material,
    // so refreshing first would copy the values from before the change.
    ApplyToKit();
    RefreshDefaultMaterial();
}

bool PhysicMaterial::ReleaseRuntimeResources()
{
    if (m_MaterialIndex > 0)
        if (KitScene* scene = GetMainScene())
            scene->ReleaseMaterial(m_MaterialIndex);
    // Cleared even when there is no scene, so a second call, such as the destructor's, releases
    // nothing twice.
    m_MaterialIndex = -1;
    return true;
}

void PhysicMaterial::RecreateKitMaterial(const KitMaterialDesc& desc)
{
    KitScene* scene = GetMainScene();
    // Having no scene counts as a failure too. Both cases log the error and leave index 0, with
    // which GetMaterialIndex names the default material.
    m_MaterialIndex = scene != nullptr ? scene->CreateMaterial(desc) : -1;
    if (m_MaterialIndex < 0)
    {
        ErrorString((std::string("Invalid physics material ") + GetName()).c_str());
        m_MaterialIndex = 0;
    }
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    KitMaterialDesc desc;
    if (m_MaterialIndex <= 0 || !scene->GetMaterial(m_MaterialIndex, desc))
        desc = BuildDesc();
    scene->SetMaterial(0, desc);
}

void PhysicMaterial::RefreshDefaultMaterial()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

float PhysicMaterial::CheckedFriction(float value, const char* field)
{
    // NaN fails this comparison as well, so -0.5 and NaN are both logged and replaced by 0.
    if (value >= 0.0f)
        return value;
    ErrorStringMsg("Physics material %s cannot have %s = %f", GetName(), field, value);
    return 0.0f;
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    dynamicFriction = CheckedFriction(value, "dynamicFriction");
    Changed();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    staticFriction = CheckedFriction(value, "staticFriction");
    Changed();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    dynamicFriction2 = CheckedFriction(value, "dynamicFriction2");
    Changed();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    staticFriction2 = CheckedFriction(value, "staticFriction2");
    Changed();
}

void PhysicMaterial::SetBounciness(float value)
{
    // Written as a negated range so that NaN is caught too. 1.5 becomes 1 and -0.2 becomes 0,
    // while NaN needs its own case because clamping would keep it.
    if (!(value >= 0.0f && value <= 1.0f))
    {
        ErrorStringMsg("Physics material %s cannot have bounciness = %f", GetName(), value);
        value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    }
    bounciness = value;
    Changed();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    // Kept at the length given, which the getter returns; BuildDesc does the normalizing.
    frictionDirection2 = direction;
    Changed();
}

int PhysicMaterial::GetFrictionCombine() const
{
    return ConvertCombineMode(frictionCombine);
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
    frictionCombine = ConvertCombineMode(mode);
    Changed();
}

int PhysicMaterial::GetBounceCombine() const
{
    return ConvertCombineMode(bounceCombine);
}

void PhysicMaterial::SetBounceCombine(int mode)
{
    bounceCombine = ConvertCombineMode(mode);
    Changed();
}

PhysicMaterial* GetInstantiatedPhysicMaterial(PhysicMaterial* shared, int ownerInstanceID)
{
    // A material that already belongs to this owner is returned as it is, so repeated calls do not
    // pile up copies.
    if (shared != nullptr && shared->m_Owner == ownerInstanceID)
        return shared;
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return shared;
    material->Reset();
    if (shared != nullptr)
    {
        material->SetName((std::string(shared->GetName()) + " (Instance)").c_str());
        // The fields are written directly, not through the setters. SetFrictionCombine expects
        // script numbering and would turn a stored 2 into 1, and each setter would also touch the
        // kit. m_MaterialIndex is not copied, since two objects would then release the same kit
        // material.
        material->frictionCombine = shared->frictionCombine;
        material->bounceCombine = shared->bounceCombine;
        material->dynamicFriction = shared->dynamicFriction;
        material->staticFriction = shared->staticFriction;
        material->bounciness = shared->bounciness;
        material->dynamicFriction2 = shared->dynamicFriction2;
        material->staticFriction2 = shared->staticFriction2;
        material->frictionDirection2 = shared->frictionDirection2;
    }
    else
        material->SetName("Default (Instance)");
    material->m_Owner = ownerInstanceID;
    // Comes last because it creates the kit material from the fields filled in above.
    material->OnLoadedOrCreated(kDidCreateFromCode);
    return material;
}
