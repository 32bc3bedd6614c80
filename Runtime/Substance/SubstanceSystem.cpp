/*
 * Generates procedural textures on a worker thread and uploads the results on the main thread. A
 * material without a kit handle waits in the link list; once linked, its request moves from the
 * queue to the current slot and then to the finished list, which Update() empties. Input changes
 * sit in a pending request until a rebuild moves it to the queue. Each list has its own mutex, and
 * where locks nest, pending comes before queue, queue before current, and current before finished.
 * Requests own their pixel buffers, and materials must be removed here before they are destroyed,
 * because the lists hold plain pointers.
 */
#include "Substance/SubstanceSystem.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Serialization/Persistent/LoadingProgress.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace
{
// Requests the worker tries per wake-up; a pass that finds the queue empty early just runs through
// its remaining steps.
const int kStepsPerPass = 40;
const int kUploadBudget = 40;
// Pause between two looks of the polling waits, and after a failed semaphore wait.
const double kWaitSleep = 0.001;

SubstanceSystem* gSubstanceSystem = nullptr;

int MachineProcessorCount()
{
    // sysconf returns -1 when the count is unknown, which becomes one processor.
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

// Buffers are nulled as they are freed, so a second call on the same map does nothing.
void FreeOutputPixels(SubstanceOutputMap& outputs)
{
    for (auto& entry : outputs)
    {
        SubstanceSystem::OnFree(entry.second.buffer);
        entry.second.buffer = nullptr;
    }
}

template<class List>
void EraseValue(List& list, SubstanceMaterialState* material)
{
    list.erase(std::remove(list.begin(), list.end(), material), list.end());
}
} // namespace

SubstanceMaterialState::~SubstanceMaterialState() {}
void SubstanceMaterialState::SetInputValue(const std::string&, const SubstanceValue&) {}
// False means nothing to upload: ProcessNext() then destroys the request instead of passing it to
// the finished list.
bool SubstanceMaterialState::StartComputation(SubstanceSystem&) { return false; }
void SubstanceMaterialState::UpdateTime(float) {}
void SubstanceMaterialState::FreeTextureInputImages() {}
void SubstanceMaterialState::ApplyTextureInput(unsigned int, SubstanceTextureInput*) {}

SubstanceOutputTexture::~SubstanceOutputTexture() {}

SubstanceSystem::SubstanceSystem(bool startWorker) : m_ProcessorCount(MachineProcessorCount())
{
    // The system passes itself as the context's user data; FromHandle() reads it back in the
    // static callbacks.
    if (substanceContextInit(&m_Context, this, kSubstanceEngineApiVersion, 0) != kSubstanceOk)
        m_Context = nullptr;
    if (m_Context)
    {
        substanceContextSetCallback(m_Context, kSubstanceCallbackMalloc, reinterpret_cast<void*>(&OnMalloc));
        substanceContextSetCallback(m_Context, kSubstanceCallbackFree, reinterpret_cast<void*>(&OnFree));
        substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageLock, reinterpret_cast<void*>(&OnInputImageLock));
        substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageUnlock, reinterpret_cast<void*>(&OnInputImageUnlock));
        substanceContextSetCallback(m_Context, kSubstanceCallbackRaiseBudget, reinterpret_cast<void*>(&OnRaiseBudget));
        substanceContextSetCallback(m_Context, kSubstanceCallbackOutputCompleted, reinterpret_cast<void*>(&OnOutputCompleted));
    }
    m_Thread.SetName("OrbelSubstanceThread");
    if (startWorker)
    {
        // Without a worker the queue moves only when WaitForMaterial() takes the steps itself.
        m_Thread.Start(&ThreadMain, this, 0, -1);
        m_WorkerStarted = true;
        m_Thread.SetPriority(Thread::kLowPriority);
    }
}

SubstanceSystem::~SubstanceSystem()
{
    // The flag must be set before the signal, so that the woken worker sees it and leaves its loop
    // instead of starting another pass.
    m_Quit.store(true, std::memory_order_release);
    if (m_WorkerStarted)
    {
        m_Semaphore.Signal();
        // The worker uses the context and the lists, so it has to end before either is released.
        m_Thread.Join(0);
    }
    if (m_Context)
        substanceContextRelease(m_Context);
    for (RequestList* list : {&m_Pending, &m_Queue, &m_Finished})
    {
        for (SubstanceRequest* request : *list)
            DestroyRequest(request);
        list->clear();
    }
}

int SubstanceSystem::ThreadMain(void* self)
{
    SubstanceSystem* system = static_cast<SubstanceSystem*>(self);
    while (!system->m_Quit.load(std::memory_order_acquire))
    {
        if (!system->m_Semaphore.WaitForSignal())
            ThreadSleep(kWaitSleep); // logged by the semaphore; do not spin
        // The destructor's signal wakes the wait too, so the flag is looked at again before any
        // work.
        if (system->m_Quit.load(std::memory_order_acquire))
            break;
        system->RunWorkerPass();
    }
    return 0;
}

void SubstanceSystem::RunWorkerPass()
{
    for (int step = 0; step < kStepsPerPass; ++step)
        ProcessNext();
    // The flag goes back to 0 only after the whole pass. Until then Update() does not signal
    // again, so signals do not pile up; work that arrives meanwhile is picked up by this pass or
    // by the wake-up of a later Update().
    int flag = m_WakeFlag.load();
    while (!m_WakeFlag.compare_exchange_weak(flag, 0))
    {
    }
}

SubstanceSystem* SubstanceSystem::FromHandle(SubstanceEngineHandle* handle)
{
    return static_cast<SubstanceSystem*>(substanceContextGetUserData(substanceHandleGetContext(handle)));
}

SubstanceRequest* SubstanceSystem::FindRequest(RequestList& list, SubstanceMaterialState* material)
{
    for (SubstanceRequest* request : list)
        if (request->material == material)
            return request;
    return nullptr;
}

// Frees the pixels still held in the outputs along with the request. The caller takes the request
// out of its list, or clears the list, under that list's lock.
void SubstanceSystem::DestroyRequest(SubstanceRequest* request)
{
    if (!request)
        return;
    FreeOutputPixels(request->outputs);
    ORBEL_DELETE(request, kMemSubstance);
}

void SubstanceSystem::ApplyRequestInputs(SubstanceRequest* request)
{
    for (const auto& value : request->inputValues)
        request->material->SetInputValue(value.first, value.second);
}

bool SubstanceSystem::IsInLinkList(SubstanceMaterialState* material)
{
    Mutex::AutoLock lock(m_LinkListMutex);
    return std::find(m_LinkList.begin(), m_LinkList.end(), material) != m_LinkList.end();
}

size_t SubstanceSystem::GetLinkListSize()
{
    Mutex::AutoLock lock(m_LinkListMutex);
    return m_LinkList.size();
}

size_t SubstanceSystem::GetFinishedCount()
{
    Mutex::AutoLock lock(m_FinishedMutex);
    return m_Finished.size();
}

SubstanceMaterialState* SubstanceSystem::GetCurrentMaterial()
{
    Mutex::AutoLock lock(m_CurrentMutex);
    return m_Current ? m_Current->material : nullptr;
}

// ---- worker

void SubstanceSystem::ProcessNext()
{
    // Linking comes first, so a material linked in this step can be generated in the same step.
    LinkPendingMaterials();

    SubstanceRequest* request = nullptr;
    {
        Mutex::AutoLock queueLock(m_QueueMutex);
        if (m_Queue.empty())
            return;
        // Both locks are held while the request changes place, so IsMaterialQueued(), which looks
        // at the queue and then at the current slot, finds it in one of them.
        Mutex::AutoLock currentLock(m_CurrentMutex);
        request = m_Current = m_Queue.front();
        m_Queue.pop_front();
    }

    // The material's stored inputs change only now, on the worker.
    SubstanceMaterialState* material = request->material;
    ApplyRequestInputs(request);
    // OnOutputCompleted() ignores outputs missing from this map, so entries of the previous
    // material must not remain.
    m_OutputTextures.clear();
    // No lock is held during the computation, so other threads can go on queueing and can ask for
    // the current material.
    const bool started = material->StartComputation(*this);

    if (material->HasFlag(kProceduralFlagClearCacheAfter))
    {
        // Switches the handle from the working level to the idle cache size now that the
        // computation is over.
        ApplyMemoryBudget(material, false, false);
        material->FreeTextureInputImages();
        material->ClearFlag(kProceduralFlagClearCacheAfter);
    }

    // Held until m_Current is null: the request is in the finished list before it stops being
    // current, and a thread in WaitWhileCurrent() cannot read a request that is being destroyed.
    Mutex::AutoLock currentLock(m_CurrentMutex);
    if (started)
    {
        Mutex::AutoLock finishedLock(m_FinishedMutex);
        m_Finished.push_back(request);
    }
    else
        DestroyRequest(request);
    m_Current = nullptr;
}

void SubstanceSystem::LinkPendingMaterials()
{
    if (GetLinkListSize() == 0)
        return;
    // Held for the whole packing. RemoveMaterials() takes the same mutex, so no material of the
    // batch can be removed while it is being linked.
    Mutex::AutoLock linkLock(m_LinkMutex);
    SubstanceMaterialList batch;
    {
        Mutex::AutoLock listLock(m_LinkListMutex);
        // Works on a copy, so the list's own mutex is free during the packing and more materials
        // can be added. They stay for the next batch.
        batch = m_LinkList;
    }
    // A removal may have emptied the list while this thread waited for the link mutex.
    if (batch.empty())
        return;
    if (m_Pack)
        m_Pack(batch);
    else
        for (SubstanceMaterialState* material : batch)
            material->SetFlag(kProceduralFlagUnsupported);

    for (SubstanceMaterialState* material : batch)
    {
        // Loading behaviours 0 and 5 are only linked here, unless a rebuild was asked for earlier
        // and left the generate-after-link flag.
        if (!material->IsUnsupported() && (material->HasFlag(kProceduralFlagGenerateAfterLink) || material->IsGeneratedAtLoad()))
            QueueSubstance(material);
        Mutex::AutoLock listLock(m_LinkListMutex);
        // Erased only after the request is queued, so a waiting thread sees the material in at
        // least one of the two lists.
        EraseValue(m_LinkList, material);
    }
    // Once the last material of the batch is generated, the shared handle's memory goes back to
    // the idle budget.
    batch.back()->SetFlag(kProceduralFlagClearCacheAfter);
}

// The value does not grow with the level: levels 0 to 2 double from 0x4000000 to 0x10000000, level
// 3 gives 0 and any other level gives 1. A new material computes at level 0 (0x4000000) and idles
// at cache size 4, which gives 1.
uint32_t SubstanceSystem::GetBudgetForLevel(int level)
{
    switch (level)
    {
    case 0: return 0x4000000u;
    case 1: return 0x8000000u;
    case 2: return 0x10000000u;
    case 3: return 0u;
    default: return 1u;
    }
}

// Fills the record that the kit's hardware switch takes. With 6 processors and usage 2, half is 3:
// slots 0 to 2 get 9 and slots 3 to 31 get 1. Usage 1 leaves only slot 0 at 9, and other usages
// set all 32 slots to 9.
SubstanceHardwareSwitch SubstanceSystem::BuildHardwareSwitch(int processorUsage, int processorCount, uint32_t budget)
{
    SubstanceHardwareSwitch record = {};
    int half = processorCount >= 1 ? processorCount / 2 : 0;
    // A single processor halves to 0; at least one slot must stay in use.
    if (half < 1)
        half = 1;
    for (int slot = 0; slot < 32; ++slot)
    {
        const bool unused = (processorUsage == 2 && slot >= half) || (processorUsage == 1 && slot > 0);
        record.bytes[4 + slot] = unused ? 1 : 9;
    }
    // Lowest byte first, whatever the machine's byte order: 0x4000000 is stored as 0, 0, 0, 4.
    for (int k = 0; k < 4; ++k)
        record.bytes[68 + k] = uint8_t(budget >> (8 * k));
    return record;
}

// Picks the working level while computing and the cache size when idle. The materials of a batch
// share the handle, so the switch affects them all. Failures are logged and not returned.
void SubstanceSystem::ApplyMemoryBudget(SubstanceMaterialState* material, bool computing, bool raise)
{
    SubstanceEngineHandle* handle = material->GetEngineHandle();
    if (!handle)
        return;
    // The raised level is stored in the material, so its later computations start from it.
    if (raise)
        material->SetWorkingLevel(material->GetWorkingLevel() + 1);
    const uint32_t budget = GetBudgetForLevel(computing ? material->GetWorkingLevel() : material->GetCacheSize());
    const SubstanceHardwareSwitch record =
        BuildHardwareSwitch(GetProcessorUsage(), m_ProcessorCount.load(std::memory_order_relaxed), budget);
    if (substanceHandleSwitchHard(handle, 0, &record, nullptr, 0) != kSubstanceOk)
        ErrorStringObject("Failed to set substance memory budget", material->GetLogInstanceID());
    // A compute call makes the kit act on the new budget. A raise comes from a callback inside a
    // running computation, so no second one is started there.
    if (!raise && substanceHandleCompute(handle, 0) != kSubstanceOk)
        ErrorStringObject("Failed to update substance memory budget", material->GetLogInstanceID());
}

// Gives the current material's handle its working budget and remembers the material as owner. The
// previous owner's handle goes back to its idle budget first, unless both share one handle, as
// materials of the same batch do.
void SubstanceSystem::ApplyComputeBudget()
{
    SubstanceMaterialState* current = GetCurrentMaterial();
    if (!current)
        return;
    Mutex::AutoLock budgetLock(m_BudgetMutex);
    if (m_BudgetOwner && m_BudgetOwner->GetEngineHandle() != current->GetEngineHandle())
        ApplyMemoryBudget(m_BudgetOwner, false, false);
    m_BudgetOwner = current;
    ApplyMemoryBudget(current, true, false);
}

// ---- kit callbacks (worker, inside a computation)

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    // Alignment is raised to at least 16. The allocation may fail, in which case the error is
    // logged and the kit receives null.
    void* p = MallocWithLabel(size, int(alignment < 16 ? 16 : alignment), kMemSubstance, kAllocateOptionMayFail, "", __LINE__);
    if (!p)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return p;
}

// Also frees the pixel buffers that requests hold, so these must come from the same allocator and
// label as OnMalloc().
void SubstanceSystem::OnFree(void* p)
{
    if (p)
        FreeWithLabel(p, kMemSubstance);
}

// Moves one finished output from the kit into the current request. The kit's output index is
// turned into a UID, the UID into a texture through m_OutputTextures, and outputs without an entry
// there are skipped. The code runs inside the computation, while m_Current does not change, so it
// is read without its mutex.
void SubstanceSystem::OnOutputCompleted(SubstanceEngineHandle* handle, unsigned int outputIndex)
{
    SubstanceSystem* system = FromHandle(handle);
    SubstanceOutputDesc description = {};
    if (!system || substanceHandleGetOutputDesc(handle, outputIndex, &description) != kSubstanceOk)
        return;
    auto found = system->m_OutputTextures.find(description.uid);
    if (found == system->m_OutputTextures.end())
        return;
    SubstanceOutputTexture* texture = found->second;
    SubstanceRequest* current = system->m_Current;
    // The texture's linked UID can be set separately from the map, so both must agree before
    // pixels are taken.
    if (texture->GetLinkedOutputUID() != description.uid)
    {
        WarningStringMsg("Received Substance output %08x with no associated texture", description.uid);
        return;
    }
    SubstanceTexture record = {};
    if (substanceHandleGetOutputs(handle, kSubstanceOutputListByUid, description.uid, 1, &record) != kSubstanceOk)
    {
        ErrorStringObject("Failed to retrieve substance texture data", current ? current->material->GetLogInstanceID() : 0);
        return;
    }
    if (!current)
    {
        // The pixels now belong to this function, and with no request to hold them they have to be
        // freed here.
        OnFree(record.buffer);
        return;
    }
    // An output delivered twice in one computation keeps the later pixels.
    auto existing = current->outputs.find(texture);
    if (existing != current->outputs.end())
        OnFree(existing->second.buffer);
    // From here the request owns the buffer, until the upload or the request's destruction.
    current->outputs[texture] = record;
}

void SubstanceSystem::OnInputImageLock(SubstanceEngineHandle* handle, void*, unsigned int inputIndex, void*, SubstanceTextureInput* image)
{
    SubstanceSystem* system = FromHandle(handle);
    if (system && system->m_Current)
        system->m_Current->material->ApplyTextureInput(inputIndex, image);
}

void SubstanceSystem::OnInputImageUnlock(SubstanceEngineHandle*, void*, unsigned int, SubstanceTextureInput*) {}

void SubstanceSystem::OnRaiseBudget(SubstanceEngineHandle* handle)
{
    SubstanceSystem* system = FromHandle(handle);
    if (!system || !system->m_Current)
        return;
    SubstanceMaterialState* material = system->m_Current->material;
    // Level 3 is the last step. A material starting at level 0 can be raised three times, through
    // 1 and 2 to 3; after that the kit's call changes nothing.
    if (material->GetWorkingLevel() != 3)
        system->ApplyMemoryBudget(material, true, true);
}

// Replaces the current request's outputs and takes over their buffers, which are later freed with
// OnFree(). They must not be buffers the request already holds, since those are freed first. With
// no current request nothing is taken and the caller keeps them.
void SubstanceSystem::SetCachedOutputs(const SubstanceOutputMap& outputs)
{
    Mutex::AutoLock lock(m_CurrentMutex);
    if (!m_Current)
        return;
    FreeOutputPixels(m_Current->outputs);
    m_Current->outputs = outputs;
}

// ---- main thread

void SubstanceSystem::Update(bool discardQueue)
{
    int idle = 0;
    // Signals only when the flag goes from 0 to 1, so frequent updates during one worker pass add
    // no further signals.
    if (!IsIdle() && m_WakeFlag.compare_exchange_strong(idle, 1))
        m_Semaphore.Signal();

    {
        // An input change not followed by a rebuild before this update is dropped.
        Mutex::AutoLock lock(m_PendingMutex);
        for (SubstanceRequest* request : m_Pending)
            DestroyRequest(request);
        m_Pending.clear();
    }

    // Animated time stands still during a wait, so the repeated updates of the wait loops do not
    // move materials on.
    if (!IsWaiting() && !discardQueue && m_Time)
    {
        const float time = float(m_Time());
        Mutex::AutoLock lock(m_AnimatedMutex);
        for (SubstanceMaterialState* material : m_Animated)
            material->UpdateTime(time);
    }

    // At most kUploadBudget + 1 requests: the budget is checked after each.
    for (int budget = kUploadBudget;;)
    {
        SubstanceRequest* request = nullptr;
        {
            Mutex::AutoLock lock(m_FinishedMutex);
            if (m_Finished.empty())
                break;
            // The request is taken out under the lock but uploaded without it, so the worker can
            // add results during a slow upload.
            request = m_Finished.front();
            m_Finished.pop_front();
        }
        for (auto& output : request->outputs)
            output.first->UploadSubstanceData(output.second);
        // Frees the buffers that the uploads left in the records.
        DestroyRequest(request);
        if (--budget < 0)
            break;
    }

    // Drops only requests that have not started; the link list and the running computation go on.
    if (discardQueue)
        ClearQueue();
}

// Asks for a rebuild. A material has at most one queued request: two input changes followed by two
// rebuilds give one generation with both values, as long as the worker has not taken the request
// in between.
void SubstanceSystem::QueueSubstance(SubstanceMaterialState* material)
{
    if (material->IsUnsupported())
        return;
    if (!material->GetSubstanceHandle())
    {
        // Behaviours 0 and 5 are not generated after linking by themselves, so the flag keeps this
        // rebuild from being lost.
        if (!material->IsGeneratedAtLoad())
            material->SetFlag(kProceduralFlagGenerateAfterLink);
        QueueForLinking(material);
        return;
    }
    Mutex::AutoLock pendingLock(m_PendingMutex);
    Mutex::AutoLock queueLock(m_QueueMutex);
    if (FindRequest(m_Queue, material))
        return;
    if (SubstanceRequest* pending = FindRequest(m_Pending, material))
    {
        // The pending request carries the input changes made since the last rebuild, so it is
        // queued itself instead of a new one.
        m_Pending.remove(pending);
        m_Queue.push_back(pending);
        return;
    }
    // With no changed inputs the request is empty and generates from the stored values.
    SubstanceRequest* request = ORBEL_NEW(SubstanceRequest, kMemSubstance)();
    request->material = material;
    m_Queue.push_back(request);
}

void SubstanceSystem::QueueForLinking(SubstanceMaterialState* material)
{
    if (material->IsUnsupported() || material->GetSubstanceHandle())
        return;
    {
        Mutex::AutoLock pendingLock(m_PendingMutex);
        if (SubstanceRequest* pending = FindRequest(m_Pending, material))
        {
            m_Pending.remove(pending);
            // The changes are written to the stored inputs before the request goes, so the
            // generation after linking uses them.
            ApplyRequestInputs(pending);
            DestroyRequest(pending);
        }
    }
    Mutex::AutoLock listLock(m_LinkListMutex);
    if (std::find(m_LinkList.begin(), m_LinkList.end(), material) == m_LinkList.end())
        m_LinkList.push_back(material);
}

// Where the value goes depends on the material's state: into the stored inputs while it has no
// handle or waits for linking, into its queued request if there is one, else into a pending
// request. A request being computed has left the queue, so it is not altered; the change waits for
// the next rebuild.
void SubstanceSystem::QueueInputChange(SubstanceMaterialState* material, const std::string& name, const SubstanceValue& value)
{
    if (material->IsUnsupported())
        return;
    if (!material->GetSubstanceHandle())
    {
        material->SetInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock pendingLock(m_PendingMutex);
        {
            Mutex::AutoLock queueLock(m_QueueMutex);
            if (SubstanceRequest* queued = FindRequest(m_Queue, material))
            {
                // Values are kept by name, so setting an input to 0.2 and then 0.5 before the
                // worker takes the request computes only 0.5.
                queued->inputValues[name] = value;
                return;
            }
        }
        if (SubstanceRequest* pending = FindRequest(m_Pending, material))
        {
            pending->inputValues[name] = value;
            return;
        }
        if (!IsInLinkList(material))
        {
            SubstanceRequest* request = ORBEL_NEW(SubstanceRequest, kMemSubstance)();
            request->material = material;
            request->inputValues[name] = value;
            m_Pending.push_back(request);
            return;
        }
    }
    // Waiting to be linked: the stored value changes at once.
    material->SetInputValue(name, value);
}

// The flag is acted on after a generation, so one is queued; a request already in the queue serves
// as well.
void SubstanceSystem::QueueCacheClear(SubstanceMaterialState* material)
{
    material->SetFlag(kProceduralFlagClearCacheAfter);
    QueueSubstance(material);
}

// The input values carried by the dropped requests are lost with them; the stored inputs keep
// their earlier values.
void SubstanceSystem::ClearQueue()
{
    Mutex::AutoLock lock(m_QueueMutex);
    for (SubstanceRequest* request : m_Queue)
        DestroyRequest(request);
    m_Queue.clear();
}

void SubstanceSystem::AddAnimatedMaterial(SubstanceMaterialState* material)
{
    if (!material->HasFlag(kProceduralFlagAnimated))
        return;
    Mutex::AutoLock lock(m_AnimatedMutex);
    if (std::find(m_Animated.begin(), m_Animated.end(), material) == m_Animated.end())
        m_Animated.push_back(material);
}

// Polls until no matching material is current. The predicate runs under m_CurrentMutex, so it must
// not take that lock, and a call from inside a matching computation would never return.
void SubstanceSystem::WaitWhileCurrent(const std::function<bool(SubstanceMaterialState*)>& matches)
{
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_CurrentMutex);
            if (!m_Current || !matches(m_Current->material))
                return;
        }
        ThreadSleep(kWaitSleep);
    }
}

// Takes every matching material out of the lists: the animated list, the link list, the
// pending and queued requests, then waits for a computation of one of them and drops their
// finished requests. A pending request goes too, so that no later check reads the material.
void SubstanceSystem::RemoveMaterials(const std::function<bool(SubstanceMaterialState*)>& matches)
{
    {
        Mutex::AutoLock animatedLock(m_AnimatedMutex);
        m_Animated.erase(std::remove_if(m_Animated.begin(), m_Animated.end(), matches), m_Animated.end());
        // Waits for a packing in progress, whose batch holds plain pointers to the materials.
        Mutex::AutoLock linkLock(m_LinkMutex);
        Mutex::AutoLock listLock(m_LinkListMutex);
        m_LinkList.erase(std::remove_if(m_LinkList.begin(), m_LinkList.end(), matches), m_LinkList.end());
    }
    // Requests go after the link list, because linking a material can queue one; in the other
    // order a new request could slip in behind the check.
    DestroyRequestsOf(m_PendingMutex, m_Pending, matches);
    DestroyRequestsOf(m_QueueMutex, m_Queue, matches);
}

void SubstanceSystem::DestroyRequestsOf(Mutex& mutex, RequestList& list, const std::function<bool(SubstanceMaterialState*)>& matches)
{
    Mutex::AutoLock lock(mutex);
    for (auto it = list.begin(); it != list.end();)
    {
        if (matches((*it)->material))
        {
            DestroyRequest(*it);
            it = list.erase(it);
        }
        else
            ++it;
    }
}

// After the wait: the finished requests of the materials go, and so does their budget ownership.
void SubstanceSystem::DropFinishedAndBudget(const std::function<bool(SubstanceMaterialState*)>& matches)
{
    // Must follow the wait: a computation that was running adds its request to the finished list
    // and may have made its material the budget owner.
    DestroyRequestsOf(m_FinishedMutex, m_Finished, matches);
    Mutex::AutoLock lock(m_BudgetMutex);
    if (m_BudgetOwner && matches(m_BudgetOwner))
        m_BudgetOwner = nullptr;
}

// To be called before the material is destroyed. When it returns, no list, computation or budget
// ownership refers to the material; a second call returns at once because of the removed flag.
void SubstanceSystem::RemoveMaterial(SubstanceMaterialState* material)
{
    if (material->HasFlag(kProceduralFlagRemoved))
        return;
    RemoveMaterials([material](SubstanceMaterialState* other) { return other == material; });
    // A computation on the same kit handle (another material of the batch included) ends first.
    SubstanceHandle* handle = material->GetSubstanceHandle();
    WaitWhileCurrent([handle](SubstanceMaterialState* current) { return current->GetSubstanceHandle() == handle; });
    DropFinishedAndBudget([material](SubstanceMaterialState* other) { return other == material; });
    material->SetFlag(kProceduralFlagRemoved);
}

void SubstanceSystem::RemoveTexture(SubstanceOutputTexture* texture)
{
    // Requests refer to textures by pointer, so the whole material is withdrawn, not just this
    // output.
    if (SubstanceMaterialState* material = texture->GetOutputMaterial())
        RemoveMaterial(material);
}

// Withdraws all materials of the archive in one go. They do not get the removed flag, so a later
// RemoveMaterial() still runs in full for each.
void SubstanceSystem::RemoveArchive(SubstanceArchive* archive)
{
    auto ofArchive = [archive](SubstanceMaterialState* material) { return material->GetArchive() == archive; };
    RemoveMaterials(ofArchive);
    WaitWhileCurrent(ofArchive);
    DropFinishedAndBudget(ofArchive);
}

// Finished requests count as work until they are uploaded, and pending ones until they are queued
// or dropped.
bool SubstanceSystem::IsIdle()
{
    if (GetLinkListSize() != 0)
        return false;
    {
        Mutex::AutoLock lock(m_PendingMutex);
        if (!m_Pending.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (!m_Queue.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_FinishedMutex);
        if (!m_Finished.empty())
            return false;
    }
    Mutex::AutoLock lock(m_CurrentMutex);
    return m_Current == nullptr;
}

// Looks in the order a request travels: link list, queue, current, finished. Each handover enters
// the next place before leaving the last, so a moving request is not missed. Pending requests do
// not count, since nothing generates them without a rebuild.
bool SubstanceSystem::IsMaterialQueued(SubstanceMaterialState* material)
{
    if (IsInLinkList(material))
        return true;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (FindRequest(m_Queue, material))
            return true;
    }
    {
        Mutex::AutoLock lock(m_CurrentMutex);
        if (m_Current && m_Current->material == material)
            return true;
    }
    Mutex::AutoLock lock(m_FinishedMutex);
    return FindRequest(m_Finished, material) != nullptr;
}

// Compares load sequences, so materials of other loads do not hold up the answer.
bool SubstanceSystem::IsCurrentLoadDone()
{
    const uint32_t sequence = GetLoadSequence();
    auto ofThisLoad = [sequence](SubstanceMaterialState* material) { return material->GetLoadSequence() == sequence; };
    {
        Mutex::AutoLock lock(m_LinkListMutex);
        if (std::any_of(m_LinkList.begin(), m_LinkList.end(), ofThisLoad))
            return false;
    }
    for (Mutex* mutex : {&m_PendingMutex, &m_QueueMutex, &m_FinishedMutex})
    {
        Mutex::AutoLock lock(*mutex);
        RequestList& list = mutex == &m_PendingMutex ? m_Pending : mutex == &m_QueueMutex ? m_Queue : m_Finished;
        for (SubstanceRequest* request : list)
            if (ofThisLoad(request->material))
                return false;
    }
    Mutex::AutoLock lock(m_CurrentMutex);
    return !(m_Current && ofThisLoad(m_Current->material));
}

// Returns once the material's results are uploaded, not just computed. On other threads than the
// main one this depends on the main thread calling Update(), which empties the finished list.
void SubstanceSystem::WaitForMaterial(SubstanceMaterialState* material)
{
    // Without a worker, or on the worker itself, nothing else generates the queue: the waiting
    // thread takes the worker's steps. Inside a computation of its own it cannot, and the wait
    // ends at once instead of never.
    const bool generateHere = !m_WorkerStarted || m_Thread.IsCurrentThread();
    m_Waiting.store(true, std::memory_order_release);
    while (IsMaterialQueued(material))
    {
        if (generateHere)
        {
            if (GetCurrentMaterial() != nullptr)
                break;
            ProcessNext();
        }
        // Uploads the finished requests, which would otherwise keep the material queued forever,
        // and wakes the worker.
        if (CurrentThreadIsMainThread())
            Update(false);
        ThreadSleep(kWaitSleep);
    }
    m_Waiting.store(false, std::memory_order_release);
}

void SubstanceSystem::WaitForCurrentLoad(LoadingProgress* progress)
{
    m_Waiting.store(true, std::memory_order_release);
    size_t linking = GetLinkListSize();
    if (progress)
        progress->AddTotal(int(linking));
    while (!IsCurrentLoadDone())
    {
        if (CurrentThreadIsMainThread())
            Update(false);
        // With 5 materials waiting at the last look and 3 now, the progress advances by 2. If the
        // list grew it does not advance, and the larger count becomes the new base.
        const size_t now = GetLinkListSize();
        // The progress advances by the materials that left the link list since the last look.
        for (; linking > now; --linking)
            if (progress)
                progress->Advance();
        linking = now;
        ThreadSleep(kWaitSleep);
    }
    m_Waiting.store(false, std::memory_order_release);
}

// The worker's priority changes at once, but the kit sees the new usage only when a budget is next
// applied to a handle.
void SubstanceSystem::SetProcessorUsage(int usage)
{
    m_ProcessorUsage.store(usage, std::memory_order_relaxed);
    m_Thread.SetPriority(usage == 2 || usage == 3 ? Thread::kNormalPriority : Thread::kLowPriority);
}

// ---- the singleton

SubstanceSystem* GetSubstanceSystem() { return gSubstanceSystem; }

void CreateSubstanceSystem()
{
    if (!gSubstanceSystem)
        gSubstanceSystem = ORBEL_NEW(SubstanceSystem, kMemSubstance)(true);
}

void DestroySubstanceSystem()
{
    // Deleting joins the worker, so this blocks until its current pass is over.
    if (gSubstanceSystem)
        ORBEL_DELETE(gSubstanceSystem, kMemSubstance);
    gSubstanceSystem = nullptr;
}
