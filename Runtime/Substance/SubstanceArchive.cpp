/*
 * Ties the substance system's life to graphics start-up and cleanup, and stores for each archive
 * its package data and the linked data of its prototypes. The class registration runs the two
 * callbacks, which connect the system to the player loop and to level loading and later disconnect
 * it. Linked blocks are added by SaveLinkedData, looked up by prototype name and freed by the
 * destructor at the latest.
 */
#include "Substance/SubstanceArchive.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Scene/TimeManager.h"
#include "Substance/SubstanceLinking.h"
#include "Substance/SubstanceSystem.h"

#include <cstring>

namespace
{
void UpdateSubstanceSystem()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->Update(false);
}

// Time reads as 0 while there is no time manager, so the system can call this at any point of
// start-up.
double CurrentGameTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetCurTime() : 0.0;
}

// What level loading asks of the system.
class SubstanceLoading : public IProceduralTextureLoading
{
public:
    // These methods use the system without a null check, so the object may be registered only
    // while the system exists.
    void BeginLevelLoad() override { GetSubstanceSystem()->IncrementLoadSequence(); }
    void WaitForCurrentLoad(LoadingProgress* progress) override { GetSubstanceSystem()->WaitForCurrentLoad(progress); }
    bool IsCurrentLoadDone() override { return GetSubstanceSystem()->IsCurrentLoadDone(); }
    void Update(bool discardQueue) override { GetSubstanceSystem()->Update(discardQueue); }
};
SubstanceLoading gSubstanceLoading;

// The system exists from graphics start-up to shutdown; the player loop updates it each frame
// and level loads wait for it.
void CreateSystemAtGraphicsStart()
{
    // The system comes first, then its time and pack functions, and only then the two hooks
    // through which others reach it.
    CreateSubstanceSystem();
    GetSubstanceSystem()->SetTimeFunction(&CurrentGameTime);
    GetSubstanceSystem()->SetPackFunction(&PackSubstances);
    SetPlayerLoopStep(kStepProceduralTextures, &UpdateSubstanceSystem);
    SetProceduralTextureLoading(&gSubstanceLoading);
}

void DestroySystemAtCleanup()
{
    // Both hooks go before the system does, so that neither level loading nor the player loop can
    // call into a destroyed one.
    SetProceduralTextureLoading(nullptr);
    SetPlayerLoopStep(kStepProceduralTextures, nullptr);
    DestroySubstanceSystem();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(SubstanceArchive, nullptr, &CreateSystemAtGraphicsStart, &DestroySystemAtCleanup)

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SubstanceArchive::~SubstanceArchive()
{
    // Destruction runs under the object-table lock, which the removal gives up while it waits for
    // the worker. The archive is out of the instance-ID map by then (the object layer unmaps an
    // object before destroying it), so nothing resolves it while it is half destroyed.
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        UnlockObjectTable();
        system->RemoveArchive(this);
        LockObjectTable();
    }
    // The blocks are freed only after RemoveArchive has returned, because until then the worker
    // may still be reading them.
    for (auto& entry : m_LinkedData)
        ORBEL_FREE(kMemSubstance, entry.second.data);
    m_LinkedData.clear();
    m_PushedPrototypeNames.clear();
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const uint8_t* data, size_t size)
{
    // A second block under the same name is refused: overwriting the entry would lose the only
    // pointer to the first one.
    if (m_LinkedData.count(prototypeName) != 0)
    {
        WarningStringObject("Trying to save linked substance data to a package that already has it", GetInstanceID());
        return false;
    }
    // An empty block still allocates 1 byte, so its pointer is not null and GetLinkedData can tell
    // it from a missing name.
    auto* block = static_cast<uint8_t*>(MallocWithLabel(size ? size : 1, 32, kMemSubstance, kAllocateOptionMayFail, "", __LINE__));
    if (!block)
    {
        WarningStringObject("Could not allocate memory for a Substance package linked data", GetInstanceID());
        return false;
    }
    if (size)
        std::memcpy(block, data, size);
    m_LinkedData[prototypeName] = LinkedBlock{block, size};
    return true;
}

bool SubstanceArchive::HasLinkedData(const std::string& prototypeName) const { return m_LinkedData.count(prototypeName) != 0; }

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototypeName) const
{
    auto found = m_LinkedData.find(prototypeName);
    return found != m_LinkedData.end() ? found->second.data : nullptr;
}

// A size of 0 means either an unknown name or an empty block; HasLinkedData tells them apart.
size_t SubstanceArchive::GetLinkedDataSize(const std::string& prototypeName) const
{
    auto found = m_LinkedData.find(prototypeName);
    return found != m_LinkedData.end() ? found->second.size : 0;
}

template<class TransferFunction> void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the package data is stored; linked data is not written and has to be saved again after
    // a load.
    transfer.Transfer(m_PackageData, "m_PackageData", 0);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)
