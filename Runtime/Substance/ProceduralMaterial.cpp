/*
 * Keeps the inputs, output textures and engine handle of a material whose textures the Substance
 * engine computes. Loading turns stored instance IDs into pointers, then may queue the material
 * for linking or generation. A new input value goes to the system's queue, or straight to
 * SetInputValue when there is no system; SetInputValue validates it and flags the input.
 * StartComputation tries the cache first, then pushes the flagged inputs and the outputs they
 * alter, once as values and once as hints. When references cannot be resolved, a flag makes
 * StartComputation return at once. Image inputs are paired with m_TextureInputs by position, so
 * their order must not change.
 */
#include "Substance/ProceduralMaterial.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Substance/SubstanceLinking.h"
#include "Substance/SubstanceSystem.h"
#include "Textures/Texture2D.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Per-object copies of procedural materials are procedural materials.
Material* CopyProceduralMaterial(Material& source)
{
    return source.Is<ProceduralMaterial>() ? ProceduralMaterial::Clone(static_cast<ProceduralMaterial&>(source)) : nullptr;
}

// Hooks the class into Material and Texture through plain function pointers; the cleanup below
// sets both back to null so neither base can call into this class after it is gone.
void InitializeProceduralMaterialClass()
{
    Material::SetInstantiatedCopyFactory(&CopyProceduralMaterial);
    Texture::SetTexturesReloadedCallback(&ProceduralMaterial::ReloadAll);
}

void CleanupProceduralMaterialClass()
{
    Material::SetInstantiatedCopyFactory(nullptr);
    Texture::SetTexturesReloadedCallback(nullptr);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ProceduralMaterial, &InitializeProceduralMaterialClass, nullptr, &CleanupProceduralMaterialClass)

Mutex& GetSubstanceInputMutex()
{
    // One mutex guards the inputs of all materials, built on first use. It has to be recursive:
    // SetProceduralEnum holds it while calling SetValueByName, which locks it again and may call
    // SetInputValue, which locks it a third time.
    static Mutex s_Mutex;
    return s_Mutex;
}

namespace
{
const char kOutputSizeName[] = "$outputsize";
const char kRandomSeedName[] = "$randomseed";

// These two inputs can be fixed into the linked graph. While kProceduralFlagFixedSizeAndSeed is
// set, ApplyInputs skips them and SetInputValue answers a change by linking again.
bool IsFixedInputName(const std::string& name) { return name == kOutputSizeName || name == kRandomSeedName; }

// An object of the class already in memory (the loading thread may not load anything): a live
// one, or one the loading thread has read and the main thread not yet taken in.
Object* InMemoryOfClass(int instanceID, int classID)
{
    Object* object = FindObjectByInstanceIDLocked(instanceID);
    // ID 0 means no reference, so it is not looked up among the objects the loading thread has
    // read.
    if (!object && instanceID != 0)
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            object = persistent->FindThreadLoadedObject(instanceID);
    // An object of another class counts as missing, which keeps the static_casts in
    // ResolveReferences valid.
    return object && object->IsDerivedFrom(classID) ? object : nullptr;
}

Object* ResolveOfClass(int instanceID, int classID, bool fromLoadingThread)
{
    return fromLoadingThread ? InMemoryOfClass(instanceID, classID) : ResolveInstanceID(instanceID, classID);
}

// Truncates toward zero, so 2.9 gives 2. RoundToInt adds a half first, so 2.5 gives 3.
int ToInt(float value) { return int(std::trunc(value)); }
int RoundToInt(float value) { return int(std::trunc(value + 0.5f)); }
} // namespace

template<class TransferFunction> void Hash128::Transfer(TransferFunction& transfer)
{
    // The hash is stored as sixteen separately named byte fields, not as an array. The names are
    // part of the stored form, so changing one loses that byte in existing data wherever fields
    // are matched by name.
    static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                           "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(bytes[i], kNames[i]);
}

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
    // The handle and the texture inputs may go only after RemoveMaterial has returned, because
    // ApplyInputs and ApplyTextureInput use both on the worker.
    ReleaseHandle();
    FreeTextureInputs();
    // Textures that outlive the material forget it (those already gone are not in the map).
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
    {
        Object* object = FindObjectByInstanceID(reference.GetInstanceID());
        if (object && object->Is<ProceduralTexture>() && static_cast<ProceduralTexture*>(object)->GetMaterial() == this)
            static_cast<ProceduralTexture*>(object)->SetMaterial(nullptr);
    }
}

// Frees what each entry owns: the image, the record and, for 16-bit formats, the widened buffer.
// The texture pointer is only borrowed and is left alone.
void ProceduralMaterial::FreeTextureInputs()
{
    for (TextureInput& input : m_TextureInputs)
    {
        if (input.image)
            ORBEL_DELETE(input.image, kMemSubstance);
        if (input.record)
            ORBEL_FREE(kMemSubstance, input.record);
        if (input.buffer)
            ORBEL_FREE(kMemSubstance, input.buffer);
        input = TextureInput();
    }
    m_TextureInputs.clear();
}

void ProceduralMaterial::SetSubstancePackage(SubstanceArchive* archive)
{
    // The reference is what gets stored and resolved again on load; the plain pointer is set with
    // it so the two agree without waiting for ResolveReferences.
    m_SubstancePackage = PPtr<SubstanceArchive>(archive);
    SetArchive(archive);
}

void ProceduralMaterial::AddTexture(ProceduralTexture* texture)
{
    // m_Textures and m_TexturePointers run in parallel, the same index naming the same texture, so
    // a null texture is pushed to both as well.
    m_Textures.push_back(PPtr<ProceduralTexture>(texture));
    m_TexturePointers.push_back(texture);
    if (texture)
        texture->SetMaterialIfUnset(this);
}

// Returns the first input of that name, or null. The pointer leads into m_Inputs and is good only
// until that vector changes size.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

// ---- object life

void ProceduralMaterial::OnLoadedOnLoadingThread()
{
    // On this thread references are resolved only from objects already in memory. The alpha
    // sources come second because they read the m_TexturePointers filled here.
    ResolveReferences(true);
    ResolveAlphaSources();
    const int behavior = GetLoadingBehavior();
    if (behavior == 1 || behavior == 4)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueForLinking(this);
}

void ProceduralMaterial::OnLoadedOrCreated(int awakeMode)
{
    Material::OnLoadedOrCreated(awakeMode);
    SubstanceSystem* system = GetSubstanceSystem();
    // Unless bit 2 of the mode is set, references are resolved again, this time with loading
    // allowed, so an object that was not yet in memory for the loading thread can still be found.
    if ((awakeMode & 2) == 0)
    {
        ResolveReferences(false);
        ResolveAlphaSources();
        if (system && IsGeneratedAtLoad())
            system->QueueSubstance(this);
    }
    if (system)
        system->AddAnimatedMaterial(this);
}

// Turns the stored IDs into pointers and may be called repeatedly. Without output textures, with
// one of them missing, or without an archive when the loading behavior is not 3, the material is
// marked unsupported and the rest is skipped. A missing input texture is not fatal: its ID becomes
// 0 and ApplyTextureInput paints white instead.
void ProceduralMaterial::ResolveReferences(bool fromLoadingThread)
{
    if (m_Textures.empty())
    {
        SetFlag(kProceduralFlagUnsupported);
        return;
    }
    auto* archive = static_cast<SubstanceArchive*>(ResolveOfClass(m_SubstancePackage.GetInstanceID(), SubstanceArchive::kClassID, fromLoadingThread));
    if (!archive)
        m_SubstancePackage = PPtr<SubstanceArchive>();
    SetArchive(archive);
    if (!archive && GetLoadingBehavior() != 3)
    {
        SetFlag(kProceduralFlagUnsupported);
        return;
    }
    size_t imageInputs = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != kSubstanceInputImage)
            continue;
        // Entries from an earlier call are reused, so a second resolve replaces only the texture
        // pointer and keeps the record, image and buffer. With inputs float, image, image, the
        // third input uses entry 1.
        if (m_TextureInputs.size() <= imageInputs)
        {
            TextureInput added;
            added.record = static_cast<SubstanceTextureInput*>(ORBEL_MALLOC(kMemSubstance, sizeof(SubstanceTextureInput)));
            // The record is raw memory from the allocator, so it is zeroed before anything reads
            // its fields.
            std::memset(added.record, 0, sizeof(SubstanceTextureInput));
            m_TextureInputs.push_back(added);
        }
        auto* texture = static_cast<Texture2D*>(ResolveOfClass(input.value.texture, Texture2D::kClassID, fromLoadingThread));
        if (!texture)
            input.value.texture = 0;
        m_TextureInputs[imageInputs++].texture = texture;
    }
    // Both lists must have equal length before the loop writes by index. If the loop stops at a
    // lost texture, new slots behind it stay null, which is why users of the list test each
    // pointer.
    m_TexturePointers.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        auto* texture = static_cast<ProceduralTexture*>(ResolveOfClass(m_Textures[i].GetInstanceID(), ProceduralTexture::kClassID, fromLoadingThread));
        m_TexturePointers[i] = texture;
        if (!texture)
        {
            m_Textures[i] = PPtr<ProceduralTexture>();
            SetFlag(kProceduralFlagUnsupported);
            return;
        }
        texture->SetMaterialIfUnset(this);
    }
}

// Fills the upper 32 bits of a texture's alpha source UID with the stored UID of the first texture
// whose output type matches its alpha source. The lower half is kept: source UID 0x12 with lower
// half 0x5 gives 0x1200000005. A texture without an alpha source, or with a nonzero upper half, is
// skipped, so repeated calls do no harm.
void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTexture* texture : m_TexturePointers)
    {
        if (!texture || texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_TexturePointers)
            if (source && source->GetProceduralOutputType() == texture->GetAlphaSource())
            {
                const uint64_t low = texture->GetAlphaSourceUID() & 0xFFFFFFFFull;
                texture->SetAlphaSourceUID(uint64_t(source->GetStoredOutputUID()) << 32 | low);
                break;
            }
    }
}

void ProceduralMaterial::RebuildTextures()
{
    // A clone that still refers to its source's textures first needs its own. CloneTextures then
    // queues the linking itself, so nothing more is queued here.
    if (HasFlag(kProceduralFlagTexturesFromClone))
    {
        CloneTextures();
        return;
    }
    if (GetLoadingBehavior() == 3)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(this);
}

void ProceduralMaterial::RebuildTexturesImmediately()
{
    // The rebuild only queues work, so the wait has to follow it; without a system there is
    // nothing to wait for.
    RebuildTextures();
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitForMaterial(this);
}

// Gives a cloned material its own copies of the textures it took over from its source, then sends
// it to be linked. The flag is cleared first, so this happens once and later rebuilds take the
// ordinary queue. With loading behavior 3 the material goes on using the source's textures.
void ProceduralMaterial::CloneTextures()
{
    ClearFlag(kProceduralFlagTexturesFromClone);
    if (GetLoadingBehavior() == 3)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* prototype = reference.Resolve();
        ProceduralTexture* clone = prototype ? ProceduralTexture::Clone(*prototype, this) : nullptr;
        // A prototype that cannot be resolved leaves a null reference, and ResolveReferences below
        // then marks the material unsupported.
        reference = PPtr<ProceduralTexture>(clone);
    }
    // The fresh textures hold nothing derived from the current values, so every input is flagged
    // to be pushed again even though its value is the same.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputReapply;
    // The old pointers still lead to the source's textures; clearing them makes ResolveReferences
    // build the list anew from the replaced references.
    m_TexturePointers.clear();
    ResolveReferences(false);
    // Such a material would not be generated as part of loading, so the flag asks for generation
    // once the link is done.
    if (!IsGeneratedAtLoad())
        SetFlag(kProceduralFlagGenerateAfterLink);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForLinking(this);
}

// Copies the settings and inputs, but the texture list still names the source's textures until
// CloneTextures replaces them. Returns null when the object cannot be created.
ProceduralMaterial* ProceduralMaterial::Clone(ProceduralMaterial& source)
{
    ProceduralMaterial* copy = CreateObjectFromCode<ProceduralMaterial>(kDidCopyOrCreate, source.GetMemoryLabel());
    if (!copy)
        return nullptr;
    copy->m_SubstancePackage = source.m_SubstancePackage;
    copy->m_PrototypeName = source.m_PrototypeName;
    copy->m_Width = source.m_Width;
    copy->m_Height = source.m_Height;
    copy->m_Textures = source.m_Textures;
    copy->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    copy->m_Inputs = source.m_Inputs;
    copy->SetLoadingBehavior(source.GetLoadingBehavior());
    // Bits 0x08, 0x20 and 0x80 are not inherited: the first and last are always set on the copy
    // and 0x20 is always clear. Source flags 0x21 become 0x89.
    copy->SetMaterialFlags((source.GetMaterialFlags() & ~0xA8u) | 0x88u);
    copy->ResolveReferences(false);
    return copy;
}

// Stores the size and derives the working level from it: 0 gives 1, 1 gives 2, 2 and 3 give 3, and
// other sizes give 0.
void ProceduralMaterial::SetCacheSize(int size)
{
    SetCacheSizeValue(size);
    SetWorkingLevel(size == 0 ? 1 : size == 1 ? 2 : size == 2 || size == 3 ? 3 : 0);
}

void ProceduralMaterial::ReleaseHandle()
{
    SubstanceHandle* handle = GetSubstanceHandle();
    if (!handle)
        return;
    // The handle can be shared. The last holder frees it; others only lower the count and drop
    // their own pointer.
    if (handle->refCount <= 1)
    {
        if (handle->handle)
            substanceHandleRelease(handle->handle);
        // Linked data owned by the archive must survive the handle, so it is freed here only when
        // that flag is clear.
        if (!HasFlag(kProceduralFlagArchiveOwnsLinkedData) && handle->linkedData)
            ORBEL_FREE(kMemSubstance, handle->linkedData);
        ORBEL_DELETE(handle, kMemSubstance);
    }
    else
        --handle->refCount;
    SetSubstanceHandle(nullptr);
    // A handle obtained later knows none of this material's values, so each input is flagged to be
    // pushed again.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputReapply;
}

// Drops only the images and keeps the records. A null image makes the next ApplyTextureInput treat
// the entry as changed, so it sets up the record, image and buffer again.
void ProceduralMaterial::FreeTextureInputImages()
{
    for (TextureInput& input : m_TextureInputs)
        if (input.image)
        {
            ORBEL_DELETE(input.image, kMemSubstance);
            input.image = nullptr;
        }
}

void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    std::vector<Object*> materials;
    Object::CollectDerivedObjects(kClassID, materials, false);
    if (materials.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    // Running work is waited for first, so that the textures are not invalidated or unloaded while
    // they are being generated.
    if (system)
        system->WaitForCurrentLoad(nullptr);
    for (Object* object : materials)
    {
        auto* material = static_cast<ProceduralMaterial*>(object);
        bool marked = false;
        for (ProceduralTexture* texture : material->m_TexturePointers)
            if (texture && (texture->GetState() == ProceduralTexture::kStateBaked || texture->GetState() == ProceduralTexture::kStateGenerated))
            {
                texture->Invalidate();
                marked = true;
            }
        // Materials with loading behavior 3 are never queued for a rebuild, so their textures are
        // unloaded and uploaded directly. An unload without a load takes the same path for all
        // materials, since rebuilding would fill textures that are meant to be gone. Otherwise a
        // material is rebuilt only if one of its textures was invalidated above.
        if (material->GetLoadingBehavior() == 3 || (unload && !load))
        {
            for (ProceduralTexture* texture : material->m_TexturePointers)
            {
                if (!texture)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (load)
                    texture->UploadToGfxDevice();
            }
        }
        else if (marked)
            material->RebuildTextures();
    }
    if (system)
        system->WaitForCurrentLoad(nullptr);
}

// ---- inputs

void ProceduralMaterial::ValidateInputValue(const SubstanceInput& input, float value[4])
{
    if (input.type == 7 && !input.enumValues.empty())
    {
        // A value that matches a list entry after truncation is left as it is, fraction included,
        // so readers truncate it too. A value not in the list becomes the first entry's.
        const int wanted = ToInt(value[0]);
        for (const SubstanceEnumItem& item : input.enumValues)
            if (item.value == wanted)
                return;
        value[0] = float(input.enumValues.front().value);
        return;
    }
    const int components = SubstanceInputComponents(input.internalType);
    const bool integer = IsSubstanceIntegerType(input.internalType);
    for (int k = 0; k < components; ++k)
    {
        if (input.flags & kSubstanceInputClamped)
        {
            if (integer)
            {
                int r = RoundToInt(value[k]);
                const int low = ToInt(input.minimum), high = ToInt(input.maximum);
                r = r < low ? low : r > high ? high : r;
                value[k] = float(r);
            }
            else
                value[k] = value[k] < input.minimum ? input.minimum : value[k] > input.maximum ? input.maximum : value[k];
        }
        else if (integer)
            value[k] = float(RoundToInt(value[k]));
    }
}

// Stores a validated value and flags the input so that the next ApplyInputs pushes it. An unknown
// name is ignored.
void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& value)
{
    bool relink = false;
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        SubstanceInput* input = FindInput(name);
        if (!input)
            return;
        float scalars[4] = {value.scalar[0], value.scalar[1], value.scalar[2], value.scalar[3]};
        ValidateInputValue(*input, scalars);
        if (input->type == 8)
            input->value.texture = value.texture;
        else
            for (int k = 0; k < SubstanceInputComponents(input->internalType); ++k)
                input->value.scalar[k] = scalars[k];
        input->flags |= kSubstanceInputChanged;
        // Decided under the lock but acted on after this scope, so the lock taken here is not held
        // while linking.
        relink = HasFlag(kProceduralFlagFixedSizeAndSeed) && IsFixedInputName(name);
    }
    // The two inputs are fixed into the linked graph: a change links the material again at once.
    if (relink)
    {
        // The flag is cleared before the handle is released and the material packed, so
        // ApplyInputs no longer skips the two inputs. ReleaseHandle also flags all inputs, which
        // brings the other values to the new handle.
        ClearFlag(kProceduralFlagFixedSizeAndSeed);
        ReleaseHandle();
        SubstanceMaterialList alone;
        alone.push_back(this);
        PackSubstances(alone);
    }
}

// Common path of the scalar setters. An unknown name is dropped here, and the value is not yet
// validated. The pointer must lead to four floats even for a single-valued input, because all four
// are copied; the callers therefore pad with zeros.
void ProceduralMaterial::SetValueByName(const std::string& name, const float value[4])
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    if (!FindInput(name))
        return;
    SubstanceValue change;
    std::memcpy(change.scalar, value, sizeof(change.scalar));
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInputChange(this, name, change);
    else
        SetInputValue(name, change);
}

bool ProceduralMaterial::HasProceduralProperty(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    return FindInput(name) != nullptr;
}

// An unknown name reads as 0, which cannot be told apart from a stored 0; HasProceduralProperty
// tells them apart.
float ProceduralMaterial::GetProceduralFloat(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    return input ? input->value.scalar[0] : 0.0f;
}

void ProceduralMaterial::SetProceduralFloat(const std::string& name, float value)
{
    const float values[4] = {value, 0, 0, 0};
    SetValueByName(name, values);
}

bool ProceduralMaterial::GetProceduralBoolean(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    // Booleans are kept as floats, written as 1 or 0, so the halfway point separates them. An
    // unknown name reads as false.
    return input && input->value.scalar[0] > 0.5f;
}

void ProceduralMaterial::SetProceduralBoolean(const std::string& name, bool value)
{
    const float values[4] = {value ? 1.0f : 0.0f, 0, 0, 0};
    SetValueByName(name, values);
}

void ProceduralMaterial::GetProceduralVector(const std::string& name, float out[4])
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    // All four outputs are written whatever the input's type, and they are zero for an unknown
    // name.
    for (int k = 0; k < 4; ++k)
        out[k] = input ? input->value.scalar[k] : 0.0f;
}

void ProceduralMaterial::SetProceduralVector(const std::string& name, const float value[4]) { SetValueByName(name, value); }

// Returns the position in the enum list, not the stored value: with list values 10, 20 and 30, a
// stored 20 gives 1. An unknown name or a value not in the list gives -1.
int ProceduralMaterial::GetProceduralEnum(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    if (!input)
        return -1;
    const int wanted = ToInt(input->value.scalar[0]);
    for (size_t i = 0; i < input->enumValues.size(); ++i)
        if (input->enumValues[i].value == wanted)
            return int(i);
    return -1;
}

void ProceduralMaterial::SetProceduralEnum(const std::string& name, int index)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    // An index outside the list is ignored, not clamped. A valid one is translated to its list
    // value, so index 2 of 10, 20, 30 sends 30.
    if (!input || index < 0 || size_t(index) >= input->enumValues.size())
        return;
    const float values[4] = {float(input->enumValues[size_t(index)].value), 0, 0, 0};
    SetValueByName(name, values);
}

Texture2D* ProceduralMaterial::GetProceduralTexture(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    if (!input || input->internalType != kSubstanceInputImage)
        return nullptr;
    return static_cast<Texture2D*>(ResolveInstanceID(input->value.texture, Texture2D::kClassID));
}

// Records the texture twice: the pointer in m_TextureInputs, which ApplyTextureInput copies pixels
// from, and the instance ID in the input's value, which is stored and resolved on load.
void ProceduralMaterial::SetProceduralTexture(const std::string& name, Texture2D* texture)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    size_t textureInputsBefore = 0;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.name == name)
        {
            if (input.type != 8 || textureInputsBefore >= m_TextureInputs.size())
                return;
            m_TextureInputs[textureInputsBefore].texture = texture;
            SubstanceValue change;
            change.texture = texture ? texture->GetInstanceID() : 0;
            if (SubstanceSystem* system = GetSubstanceSystem())
                system->QueueInputChange(this, name, change);
            else
                SetInputValue(name, change);
            return;
        }
        // Counting the texture inputs passed so far gives the entry's index. It agrees with the
        // index used in ResolveReferences only as long as type 8 and kSubstanceInputImage mark the
        // same inputs.
        if (input.type == 8)
            ++textureInputsBefore;
    }
}

bool ProceduralMaterial::IsProceduralPropertyCached(const std::string& name)
{
    const SubstanceInput* input = FindInput(name);
    return input && (input->flags & kSubstanceInputCached) != 0;
}

void ProceduralMaterial::CacheProceduralProperty(const std::string& name, bool cached)
{
    // The flag makes the hint pass of ApplyInputs name this input on every computation, not just
    // after a change.
    if (SubstanceInput* input = FindInput(name))
        input->flags = cached ? input->flags | kSubstanceInputCached : input->flags & ~uint32_t(kSubstanceInputCached);
}

void ProceduralMaterial::ClearCache()
{
    for (SubstanceInput& input : m_Inputs)
        input.flags &= ~uint32_t(kSubstanceInputCached);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueCacheClear(this);
}

void ProceduralMaterial::UpdateTime(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is a period in thousandths of the time unit. With a rate of 40 and a last update at
    // 10.0, the next comes after 10.04. A time that has run backwards also triggers one, as the
    // animation would otherwise stand still until the old time was passed.
    if (time < m_LastTime || time > m_LastTime + float(m_AnimationUpdateRate) / 1000.0f)
    {
        m_LastTime = time;
        const float values[4] = {time, 0, 0, 0};
        SetValueByName("$time", values);
        RebuildTextures();
    }
}

// ---- generation (worker)

void ProceduralMaterial::ApplyInputs(bool& changed, bool hintMode, SubstanceUIDSet& wanted)
{
    SubstanceEngineHandle* handle = GetEngineHandle();
    const bool fixed = HasFlag(kProceduralFlagFixedSizeAndSeed);
    size_t imageInputs = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        // The image index is taken and advanced before any input is skipped; otherwise a skipped
        // image input would shift the records of those after it.
        const size_t imageIndex = imageInputs;
        if (input.internalType == kSubstanceInputImage)
            ++imageInputs;
        if (fixed && IsFixedInputName(input.name))
            continue;
        if (!hintMode)
        {
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputReapply)) == 0)
                continue;
            int status = kSubstanceOk;
            if (input.internalType >= 0 && input.internalType <= 3)
                status = substanceHandlePushSetInput(handle, 0, input.internalIndex, unsigned(input.internalType), input.value.scalar, 0);
            else if (IsSubstanceIntegerType(input.internalType))
            {
                // Values are stored as floats, but the engine expects ints for integer types, so
                // they are converted into a local array.
                const int values[4] = {ToInt(input.value.scalar[0]), ToInt(input.value.scalar[1]), ToInt(input.value.scalar[2]),
                                       ToInt(input.value.scalar[3])};
                status = substanceHandlePushSetInput(handle, 0, input.internalIndex, unsigned(input.internalType), values, 0);
            }
            else if (input.internalType == kSubstanceInputImage)
            {
                if (imageIndex < m_TextureInputs.size())
                    status = substanceHandlePushSetInput(handle, 0, input.internalIndex, kSubstanceInputImage, m_TextureInputs[imageIndex].record, 0);
                else
                    ErrorStringObject("failed to apply substance input image", GetInstanceID());
            }
            else
                ErrorStringObject("unsupported substance input type", GetInstanceID());
            if (status != kSubstanceOk)
                ErrorStringObject("Failed to apply substance input", GetInstanceID());
            // The altered outputs are wanted even if the push failed, so a failed input does not
            // keep its textures from being generated.
            wanted.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
            continue;
        }
        if (input.flags & (kSubstanceInputChanged | kSubstanceInputCached))
        {
            if ((input.flags & kSubstanceInputNeverHinted) == 0 &&
                substanceHandlePushSetInput(handle, kSubstanceHintFlag, input.internalIndex, unsigned(input.internalType), nullptr, 0) != kSubstanceOk)
                ErrorStringObject("Failed to apply substance input as hint", GetInstanceID());
            changed = true;
            input.flags &= ~uint32_t(kSubstanceInputChanged);
        }
        if (input.flags & kSubstanceInputReapply)
        {
            changed = true;
            input.flags &= ~uint32_t(kSubstanceInputReapply);
        }
    }
}

// Pushes the wanted outputs that did not come from the cache. If inputs alter outputs 7 and 9 and
// 9 was cached, only 7 is pushed.
void ProceduralMaterial::SelectOutputs(SubstanceSystem& system, bool& changed, bool hintMode, SubstanceUIDSet& wanted, const SubstanceUIDSet& cached)
{
    if (!hintMode)
        for (ProceduralTexture* texture : m_TexturePointers)
            if (texture && texture->GetDataWidth() == 0)
            {
                wanted.insert(texture->GetStoredOutputUID());
                changed = true;
            }
    SubstanceOutputTextureMap& outputs = system.GetOutputTextures();
    outputs.clear();
    std::vector<unsigned int> uids;
    for (ProceduralTexture* texture : m_TexturePointers)
    {
        if (!texture || !wanted.count(texture->GetStoredOutputUID()) || cached.count(texture->GetStoredOutputUID()))
            continue;
        // Two UIDs are in play: the wanted and cached sets hold stored UIDs, while the engine and
        // the output map use the linked ones.
        uids.push_back(texture->GetLinkedOutputUID());
        outputs[texture->GetLinkedOutputUID()] = texture;
    }
    if (uids.empty())
    {
        // Emptying the set makes the hint pass find nothing as well, and there this reset
        // overrides any change ApplyInputs reported, so an unreadable material is not computed for
        // nothing.
        wanted.clear();
        changed = false;
        return;
    }
    const unsigned int flags = kSubstanceOutputListByUid | (hintMode ? unsigned(kSubstanceHintFlag) : 0u);
    if (substanceHandlePushOutputs(GetEngineHandle(), flags, uids.data(), unsigned(uids.size()), 0) != kSubstanceOk)
        ErrorStringObject("Failed to apply substance texture outputs", GetInstanceID());
}

// Returns false only when nothing had to be computed. An unsupported material and one served from
// the cache both count as done.
bool ProceduralMaterial::StartComputation(SubstanceSystem& system)
{
    if (IsUnsupported())
        return true;
    system.ApplyComputeBudget();
    SubstanceUIDSet cached;
    if (LoadCachedOutputs(*this, system, cached))
    {
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~uint32_t(kSubstanceInputReapply);
        return true;
    }
    SubstanceUIDSet wanted;
    bool changed = false;
    ApplyInputs(changed, false, wanted);
    // A readable material asks for all of its textures and is computed even when no input changed.
    if (IsReadable())
        for (ProceduralTexture* texture : m_TexturePointers)
            if (texture)
                wanted.insert(texture->GetStoredOutputUID());
    // The order matters: values, their outputs, then hints and the same outputs as hints. Each
    // step uses the set or the flags left by the one before.
    SelectOutputs(system, changed, false, wanted, cached);
    ApplyInputs(changed, true, wanted);
    SelectOutputs(system, changed, true, wanted, cached);
    SubstanceEngineHandle* handle = GetEngineHandle();
    if (IsReadable() || changed)
    {
        if (GetLoadingBehavior() == 4 || GetLoadingBehavior() == 5)
            SetFlag(kProceduralFlagSkipCache);
        if (substanceHandleCompute(handle, 0) != kSubstanceOk)
            ErrorStringObject("Failed to start substance computation", GetInstanceID());
        substanceHandleFlush(handle);
        if (SubstanceRequest* request = system.GetCurrentRequest())
            SaveCachedOutputs(*this, request->outputs, cached);
        return true;
    }
    // Inputs and outputs may already have been pushed, so the handle is flushed here too, though
    // no computation was started.
    substanceHandleFlush(handle);
    return false;
}

// Fills the image the engine asks for, in the size and pixel format given by the passed record.
// The input is found by its engine index, and the image inputs counted before it give the entry in
// m_TextureInputs.
void ProceduralMaterial::ApplyTextureInput(unsigned int inputIndex, SubstanceTextureInput* image)
{
    size_t imageInputs = 0;
    SubstanceInput* found = nullptr;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalIndex == inputIndex)
        {
            found = &input;
            break;
        }
        if (input.internalType == kSubstanceInputImage)
            ++imageInputs;
    }
    if (!found || imageInputs >= m_TextureInputs.size() || !image)
    {
        ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
        return;
    }
    int format = 0, channels = 0;
    bool widened = false;
    switch (image->pixelFormat)
    {
    case kSubstancePixelRGBA8: format = kTexFormatRGBA32; break;
    // The 16-bit formats are drawn as 8-bit images first and widened at the end, which is why they
    // need a channel count and a second buffer.
    case kSubstancePixelRGBA16: format = kTexFormatRGBA32; widened = true; channels = 4; break;
    case kSubstancePixelRGB8: format = kTexFormatRGB24; break;
    case kSubstancePixelRGB16: format = kTexFormatRGB24; widened = true; channels = 3; break;
    case kSubstancePixelL8: format = kTexFormatAlpha8; break;
    case kSubstancePixelDXT1: format = kTexFormatDXT1; break;
    case kSubstancePixelDXT3: format = kTexFormatDXT3; break;
    case kSubstancePixelDXT5: format = kTexFormatDXT5; break;
    default:
        ErrorStringObject("Failed to push Substance texture input : unsupported format", GetInstanceID());
        return;
    }
    TextureInput& input = m_TextureInputs[imageInputs];
    SubstanceTextureInput& stored = *input.record;
    // With the same size and format, the image and buffer are kept and only the pixels are
    // refreshed.
    const bool same = input.image && stored.width == image->width && stored.height == image->height && stored.pixelFormat == image->pixelFormat;
    if (!same)
    {
        // Sizes beyond what a texture can have are refused (a kit record names them).
        if (image->width == 0 || image->height == 0 || image->width > 16384 || image->height > 16384)
        {
            ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
            return;
        }
        stored = *image;
        stored.texture.width = uint16_t(stored.width);
        stored.texture.height = uint16_t(stored.height);
        stored.texture.pixelFormat = stored.pixelFormat;
        stored.texture.mipmapCount = stored.mipmapCount;
        stored.texture.channelsOrder = 0;
        if (!input.image)
            input.image = ORBEL_NEW(Image, kMemSubstance)();
        // Comes before the record's buffer pointer is set, since resizing may move the image's
        // pixels.
        input.image->SetDimensions(int(stored.width), int(stored.height), format);
        if (input.buffer)
            ORBEL_FREE(kMemSubstance, input.buffer);
        // Cleared at once, so a failed allocation or a switch to an 8-bit format leaves no pointer
        // to freed memory.
        input.buffer = nullptr;
        if (widened)
        {
            // Two bytes per channel: 256 by 256 with 4 channels takes 524288 bytes.
            const size_t bytes = size_t(stored.width) * stored.height * size_t(channels) * 2;
            input.buffer = static_cast<uint16_t*>(MallocWithLabel(bytes, 16, kMemSubstance, kAllocateOptionMayFail, "", __LINE__));
            if (!input.buffer)
            {
                ErrorStringObject("Could not allocate memory for textureInput.buffer (ApplyTextureInput)", GetInstanceID());
                return;
            }
            stored.texture.buffer = input.buffer;
        }
        else
            stored.texture.buffer = input.image->GetImageData();
    }
    // The pixels: the texture's, flipped to the kit's rows; red when they cannot be had, white
    // without a texture.
    const ImageBuffer& target = *input.image;
    if (input.texture)
    {
        // Only copied pixels need flipping; the solid fills below look the same either way up.
        if (input.texture->CopyToImage(target, 0))
            ImageBuffer::FlipVertical(target);
        else
        {
            ErrorStringObject("Incorrect ProceduralMaterial input", GetInstanceID());
            if (input.texture->GetRawImageData())
                ErrorStringObject("ProceduralMaterial: Texture input is compressed in undecompressable format, you should switch it to RAW, then reimport the material",
                                  input.texture->GetInstanceID());
            else
                ErrorStringObject("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport", input.texture->GetInstanceID());
            const uint8_t red[4] = {0, 0, 255, 255}; // blue, green, red, alpha
            ClearSurface(BlitSurface{target.GetWidth(), target.GetHeight(), target.GetRowBytes(), GetPixelLayoutForFormat(format),
                                     static_cast<uint8_t*>(target.GetImageData())},
                         red, 3);
        }
    }
    else
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        ClearSurface(BlitSurface{target.GetWidth(), target.GetHeight(), target.GetRowBytes(), GetPixelLayoutForFormat(format),
                                 static_cast<uint8_t*>(target.GetImageData())},
                     white, 3);
    }
    if (widened && input.buffer)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(target.GetImageData());
        const size_t count = size_t(stored.width) * stored.height * size_t(channels);
        // Multiplying by 257 repeats the byte in both halves, so the full range is reached: 0
        // stays 0, 128 becomes 32896 and 255 becomes 65535. The loop reads the image as one run
        // and relies on rows without padding.
        for (size_t i = 0; i < count; ++i)
            input.buffer[i] = uint16_t(bytes[i] * 257);
    }
}

// ---- stored form

template<class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    // The base goes first because the prototype name below may fall back on the object's name. The
    // order of the calls is the order of the stored fields.
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
    TRANSFER(m_GenerateMipmaps);
    transfer.Align();
    TRANSFER(m_Textures);
    uint32_t flags = GetMaterialFlags();
    transfer.Transfer(flags, "m_Flags");
    // The marker bit is dropped on reading, so a value stored with it does not bring it back into
    // a live material.
    if constexpr (TransferFunction::IsReading())
        SetMaterialFlags(flags & ~uint32_t(kProceduralFlagReadMarker));
    // The behavior is reached through accessors, so it passes through a local; when writing, the
    // same value is simply set again.
    int behavior = GetLoadingBehavior();
    transfer.Transfer(behavior, "m_LoadingBehavior");
    SetLoadingBehavior(behavior);
    TRANSFER(m_SubstancePackage);
    TRANSFER(m_Inputs);
    TRANSFER(m_PrototypeName);
    // A material stored without a prototype name becomes its own prototype. Clone copies the
    // field, so clones keep naming the original.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    transfer.Align();
    TRANSFER(m_AnimationUpdateRate);
    TRANSFER(m_Hash);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)
