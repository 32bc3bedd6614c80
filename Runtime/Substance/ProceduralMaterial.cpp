#include "Substance/ProceduralMaterial.h"

#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Substance/SubstanceSystem.h"

ORBEL_IMPLEMENT_CLASS(ProceduralMaterial)

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadSequence = system->GetLoadSequence();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // Destruction holds the object-table lock; the removal waits for the worker without it.
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        UnlockObjectTable();
        system->RemoveMaterial(this);
        LockObjectTable();
    }
    ReleaseHandle();
    // Textures that outlive the material forget it (those already gone are not in the map).
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
    {
        Object* object = FindObjectByInstanceID(reference.GetInstanceID());
        if (object && object->Is<ProceduralTexture>() && static_cast<ProceduralTexture*>(object)->GetMaterial() == this)
            static_cast<ProceduralTexture*>(object)->SetMaterial(nullptr);
    }
}

void ProceduralMaterial::SetSubstancePackage(SubstanceArchive* archive)
{
    m_SubstancePackage = PPtr<SubstanceArchive>(archive);
    SetArchive(archive);
}

void ProceduralMaterial::AddTexture(ProceduralTexture* texture)
{
    m_Textures.push_back(PPtr<ProceduralTexture>(texture));
    m_TexturePointers.push_back(texture);
    if (texture)
        texture->SetMaterialIfUnset(this);
}

void ProceduralMaterial::ReleaseHandle()
{
    SubstanceHandle* handle = GetSubstanceHandle();
    if (!handle)
        return;
    if (handle->refCount <= 1)
    {
        if (handle->handle)
            substanceHandleRelease(handle->handle);
        if (!HasFlag(kProceduralFlagArchiveOwnsLinkedData) && handle->linkedData)
            ORBEL_FREE(kMemSubstance, handle->linkedData);
        ORBEL_DELETE(handle, kMemSubstance);
    }
    else
        --handle->refCount;
    SetSubstanceHandle(nullptr);
}
