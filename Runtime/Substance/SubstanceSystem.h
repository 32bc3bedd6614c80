#pragma once

#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Semaphore.h"
#include "Foundation/Threads/Thread.h"
#include "Substance/SubstanceMaterialState.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

struct LoadingProgress;

template<class T>
using SubstanceSystemVector = std::vector<T, LabelledAllocator<T, kMemSubstance>>;
typedef SubstanceSystemVector<SubstanceMaterialState*> SubstanceMaterialList;
typedef std::map<SubstanceOutputTexture*, SubstanceTexture, std::less<SubstanceOutputTexture*>,
                 LabelledAllocator<std::pair<SubstanceOutputTexture* const, SubstanceTexture>, kMemSubstance>>
    SubstanceOutputMap;
typedef std::map<std::string, SubstanceValue, std::less<std::string>,
                 LabelledAllocator<std::pair<const std::string, SubstanceValue>, kMemSubstance>>
    SubstanceInputValueMap;
typedef std::map<uint32_t, SubstanceOutputTexture*, std::less<uint32_t>,
                 LabelledAllocator<std::pair<const uint32_t, SubstanceOutputTexture*>, kMemSubstance>>
    SubstanceOutputTextureMap;

// One generation of one material: the input values to apply first, and the pixels of every
// output the computation delivered (owned by the request until they are uploaded).
struct SubstanceRequest
{
    SubstanceMaterialState* material = nullptr;
    SubstanceInputValueMap inputValues;
    SubstanceOutputMap outputs;
};

// The process-wide scheduler of procedural-texture generation. Materials without a kit handle
// wait in the link list; input changes wait in the pending list for one frame; rebuilds wait in
// the queue; the worker thread "OrbelSubstanceThread" links, applies a request's inputs, runs the
// kit synchronously and collects the finished outputs; the main thread's Update uploads them.
// Lock order: queue → current; pending → queue; animated → link → link list; link → pending →
// queue. The finished, budget and current mutexes are held only briefly.
class SubstanceSystem
{
public:
    // Links a batch of materials: each that succeeds gets a kit handle, the others are marked
    // unsupported. Installed by the material side; without one every material is unsupported.
    typedef void (*PackFunction)(SubstanceMaterialList& materials);
    typedef double (*TimeFunction)();

    // Without the worker (tests), RunWorkerPass does what one wake-up of the worker does.
    explicit SubstanceSystem(bool startWorker = true);
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // --- main thread
    void Update(bool discardQueue);
    void QueueSubstance(SubstanceMaterialState* material);
    void QueueForLinking(SubstanceMaterialState* material);
    void QueueInputChange(SubstanceMaterialState* material, const std::string& name, const SubstanceValue& value);
    void QueueCacheClear(SubstanceMaterialState* material);
    // Destroys every queued request.
    void ClearQueue();
    void AddAnimatedMaterial(SubstanceMaterialState* material);
    // Takes the material out of every list, waiting for a computation on its kit handle.
    void RemoveMaterial(SubstanceMaterialState* material);
    void RemoveTexture(SubstanceOutputTexture* texture);
    void RemoveArchive(SubstanceArchive* archive);
    bool IsIdle();
    bool IsMaterialQueued(SubstanceMaterialState* material);
    bool IsCurrentLoadDone();
    // Until the material is neither waiting to be linked, queued, computed nor uploaded; the main
    // thread uploads while it waits. Without a worker (or on the worker) the waiting thread
    // generates the queue itself; inside a computation of its own it returns at once.
    void WaitForMaterial(SubstanceMaterialState* material);
    void WaitForCurrentLoad(LoadingProgress* progress);
    // 0 and 3 use every processor, 1 the first only, 2 the first half.
    void SetProcessorUsage(int usage);
    int GetProcessorUsage() const { return m_ProcessorUsage.load(std::memory_order_relaxed); }
    // Replaces the outputs of the current request (outputs read from the cache).
    void SetCachedOutputs(const SubstanceOutputMap& outputs);

    uint32_t GetLoadSequence() const { return m_LoadSequence.load(std::memory_order_acquire); }
    void IncrementLoadSequence() { m_LoadSequence.fetch_add(1, std::memory_order_acq_rel); }

    // --- worker
    void ProcessNext();
    void LinkPendingMaterials();
    void ApplyMemoryBudget(SubstanceMaterialState* material, bool computing, bool raise);
    void ApplyComputeBudget();
    // One wake-up's work: 40 steps, then the wake flag is cleared.
    void RunWorkerPass();

    // --- what the material side and tests reach
    SubstanceEngineContext* GetContext() const { return m_Context; }
    // Linked output UID → texture of the computation in progress (worker).
    SubstanceOutputTextureMap& GetOutputTextures() { return m_OutputTextures; }
    SubstanceMaterialState* GetCurrentMaterial();
    SubstanceRequest* GetCurrentRequest() { return m_Current; }
    void SetPackFunction(PackFunction pack) { m_Pack = pack; }
    void SetTimeFunction(TimeFunction time) { m_Time = time; }
    // The processor count the budget's slots are built for (the machine's by default).
    void SetProcessorCount(int count) { m_ProcessorCount.store(count, std::memory_order_relaxed); }
    bool IsWaiting() const { return m_Waiting.load(std::memory_order_acquire); }
    const Thread& GetThread() const { return m_Thread; }
    size_t GetFinishedCount();

    // The memory budget of a cache size or working level: 0 → 64 MiB, 1 → 128 MiB, 2 → 256 MiB,
    // 3 → none (0), others 1 byte.
    static uint32_t GetBudgetForLevel(int level);
    // The kit's hardware switch for a processor usage and count, with the budget.
    static SubstanceHardwareSwitch BuildHardwareSwitch(int processorUsage, int processorCount, uint32_t budget);

    // Kit callbacks.
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* p);
    static void OnOutputCompleted(SubstanceEngineHandle* handle, unsigned int outputIndex);
    static void OnInputImageLock(SubstanceEngineHandle* handle, void* reserved, unsigned int inputIndex, void* reserved2,
                                 SubstanceTextureInput* image);
    static void OnInputImageUnlock(SubstanceEngineHandle* handle, void* reserved, unsigned int inputIndex, SubstanceTextureInput* image);
    static void OnRaiseBudget(SubstanceEngineHandle* handle);

private:
    typedef std::list<SubstanceRequest*, LabelledAllocator<SubstanceRequest*, kMemSubstance>> RequestList;

    static int ThreadMain(void* self);
    static SubstanceSystem* FromHandle(SubstanceEngineHandle* handle);
    static SubstanceRequest* FindRequest(RequestList& list, SubstanceMaterialState* material);
    static void DestroyRequest(SubstanceRequest* request);
    static void ApplyRequestInputs(SubstanceRequest* request);
    void WaitWhileCurrent(const std::function<bool(SubstanceMaterialState*)>& matches);
    void RemoveMaterials(const std::function<bool(SubstanceMaterialState*)>& matches);
    static void DestroyRequestsOf(Mutex& mutex, RequestList& list, const std::function<bool(SubstanceMaterialState*)>& matches);
    void DropFinishedAndBudget(const std::function<bool(SubstanceMaterialState*)>& matches);
    bool IsInLinkList(SubstanceMaterialState* material);
    size_t GetLinkListSize();

    SubstanceEngineContext* m_Context = nullptr;
    SubstanceOutputTextureMap m_OutputTextures; // worker only
    std::atomic<uint32_t> m_LoadSequence{0};

    Mutex m_PendingMutex;
    RequestList m_Pending; // guarded by m_PendingMutex
    Mutex m_QueueMutex;
    RequestList m_Queue; // guarded by m_QueueMutex
    Mutex m_FinishedMutex;
    RequestList m_Finished; // guarded by m_FinishedMutex
    Mutex m_LinkListMutex;
    SubstanceMaterialList m_LinkList; // guarded by m_LinkListMutex
    Mutex m_LinkMutex;                // serialises a link step against removals
    Mutex m_CurrentMutex;
    SubstanceRequest* m_Current = nullptr; // guarded by m_CurrentMutex (written by the worker)
    Mutex m_BudgetMutex;
    SubstanceMaterialState* m_BudgetOwner = nullptr; // guarded by m_BudgetMutex
    Mutex m_AnimatedMutex;
    SubstanceMaterialList m_Animated; // guarded by m_AnimatedMutex

    std::atomic<int> m_ProcessorUsage{1};
    std::atomic<int> m_ProcessorCount{1};
    std::atomic<bool> m_Waiting{false};
    std::atomic<int> m_WakeFlag{0};
    std::atomic<bool> m_Quit{false};
    bool m_WorkerStarted = false;
    Semaphore m_Semaphore;
    Thread m_Thread;
    PackFunction m_Pack = nullptr;
    TimeFunction m_Time = nullptr;
};

// The system made at graphics start-up; null before and after.
SubstanceSystem* GetSubstanceSystem();
void CreateSubstanceSystem();
void DestroySubstanceSystem();
