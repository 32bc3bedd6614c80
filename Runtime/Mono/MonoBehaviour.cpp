/*
 * Ties a native behaviour to its managed script instance: it makes, connects and releases that
 * instance, and calls the script's methods through a table of slots. The table, m_Methods, points
 * into a ScriptCache that the behaviour retains, and GetInstance answers null whenever the table
 * is missing, so a non-null instance is the licence to index it. AddToManager joins the lists
 * whose slots the script fills and then runs the awake and enable slots; RemoveFromManager leaves
 * the lists and runs the disable slots. Start is put off to a delayed call or the first update,
 * render-object or GUI call, whichever comes first. Script code may destroy its own behaviour, so
 * callers keep the instance pointer and test its connection before they use a member again.
 */
#include "Mono/MonoBehaviour.h"

#include "Mono/Coroutine.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptObjectMessages.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Foundation/Utilities/Word.h"

#include <optional>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass)

namespace
{
// Kept per thread because a joined loading thread constructs instances too, and a count rather
// than a flag so that a constructor which makes another behaviour nests correctly.
thread_local int tConstructionsInProgress = 0;

// The first start runs at the next frame start, fixed step or after-update point.
constexpr float kStartDelay = -10.0f;
constexpr int kStartModeMask = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;
constexpr int kAwakeApplyAnimationBit = 0x10;

// Asks the managed object, not the behaviour: ReleaseScriptInstance clears this pointer, so the
// answer can still be had after a script call has deleted the native side.
bool IsConnected(ScriptingObjectPtr instance)
{
    return ScriptingObjectGetCachedPtr(instance) != nullptr;
}
}

int GetScriptConstructionsInProgress()
{
    return tConstructionsInProgress;
}

namespace
{
void RenderObjectThroughScript(Behaviour& behaviour)
{
    static_cast<MonoBehaviour&>(behaviour).CallRenderObject();
}

bool GUIThroughScript(Component& behaviour, int layout, int skinMode)
{
    return static_cast<MonoBehaviour&>(behaviour).DoGUI(layout, skinMode);
}

// The type of a GUI event that a control used.
const int kGUIEventUsed = 12;

bool ScriptUsesGUILayout(Component& behaviour)
{
    return static_cast<MonoBehaviour&>(behaviour).GetUseGUILayout();
}
} // namespace

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_RenderObjectNode(this, &RenderObjectThroughScript)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // Lives until the end of the body, so the release of the instance, the coroutines, the filter
    // and the GUI client all happen under the lock.
    ObjectTableLock lock;
    // Comes first so that code further up the stack, which still holds the instance pointer, finds
    // it disconnected.
    ReleaseScriptInstance();
    StopAllCoroutines();
    delete m_AudioCustomFilter;
    m_AudioCustomFilter = nullptr;
    delete m_GUIClient;
    m_GUIClient = nullptr;
}

// Null without an audio module. A new filter needs the script's filter slot and an active object;
// one that already exists is used without testing either again.
AudioKit::DSP* MonoBehaviour::GetOrCreateAudioFilter()
{
    IAudio* audio = GetAudioInterface();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        if (m_Methods == nullptr || m_Methods[kSlotOnAudioFilterRead] == nullptr || !IsActiveInHierarchy())
            return nullptr;
        m_AudioCustomFilter = audio->CreateCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    // A unit starts bypassed; a behaviour enabled before its unit was made would otherwise never
    // be heard, so a new unit gets the behaviour's state.
    const bool existed = audio->GetExistingCustomFilterUnit(m_AudioCustomFilter) != nullptr;
    // The unit may be made by this call, which is why its existence had to be noted beforehand. An
    // existing unit keeps its bypass state; a new one is bypassed unless the behaviour is both
    // enabled and added.
    AudioKit::DSP* unit = audio->GetCustomFilterUnit(m_AudioCustomFilter);
    if (unit && !existed)
        audio->SetCustomFilterBypass(unit, !(GetEnabled() && IsAddedToManager()));
    return unit;
}

// Only looks the unit up and makes nothing, so a behaviour whose unit was never requested gets
// null.
AudioKit::DSP* MonoBehaviour::GetAudioFilterDSP() const
{
    IAudio* audio = GetAudioInterface();
    return audio && m_AudioCustomFilter ? audio->GetExistingCustomFilterUnit(m_AudioCustomFilter) : nullptr;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetAudioInterface();
    // A unit implies an audio interface, so audio needs no test of its own. Without a unit the
    // request is dropped, and GetOrCreateAudioFilter works out the state when it makes one.
    if (AudioKit::DSP* unit = GetAudioFilterDSP())
        audio->SetCustomFilterBypass(unit, bypass);
}

namespace
{
// A behaviour whose script asset is missing sorts with order 0. The cast relies on being handed
// MonoBehaviour objects only.
int ExecutionOrderOf(Object& behaviour)
{
    MonoScript* script = static_cast<MonoBehaviour&>(behaviour).GetScript();
    return script ? script->GetExecutionOrder() : 0;
}

int ScriptInstanceIDOf(Object& behaviour)
{
    return static_cast<MonoBehaviour&>(behaviour).GetScriptInstanceID();
}
}

void MonoBehaviour::InitializeClass()
{
    SetScriptExecutionOrderFunction(&ExecutionOrderOf);
    SetBehaviourScriptFunction(&ScriptInstanceIDOf);
    // The numbered messages give every script cache its message slots; built before any cache.
    FillScriptMessageTableFromMessageHandler();
    RegisterGenericMessageHandler(kClassID, &HandleMessage, &CanHandleMessage);
    RegisterFieldNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldNameConversion("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
}

void MonoBehaviour::CleanupClass()
{
    SetScriptExecutionOrderFunction(nullptr);
    SetBehaviourScriptFunction(nullptr);
}

// ---- Script instance ----------------------------------------------------------------------

ScriptingObjectPtr MonoBehaviour::GetInstance() const
{
    auto* wrapper = static_cast<ScriptingObjectPtr>(GetCachedScriptingObject());
    // All three conditions matter: a script that failed to load leaves m_Methods null, and a
    // released wrapper has no native pointer. Callers index m_Methods without a test once this has
    // answered non-null.
    return wrapper && m_Methods && IsConnected(wrapper) ? wrapper : nullptr;
}

MonoScript* MonoBehaviour::GetScript() const
{
    // Also on the loading thread, which reads behaviours and their script assets.
    Object* script = ObjectFromInstanceIDAnyThread(m_Script.GetInstanceID());
    // The stored ID may lead to an object of another class, so the class ID is compared before the
    // cast.
    return script && script->GetClassID() == MonoScript::kClassID ? static_cast<MonoScript*>(script) : nullptr;
}

ScriptingMethodPtr MonoBehaviour::GetMethod(int slot) const
{
    return m_Methods ? m_Methods[slot] : nullptr;
}

ScriptingMethodPtr MonoBehaviour::FindMethod(const char* name) const
{
    // A cache is kept even when its script failed to load, so m_Methods is tested as well: lookup
    // by name then fails just as the slots do.
    return m_Methods && m_ScriptCache ? m_ScriptCache->FindMethod(name) : nullptr;
}

ScriptingClassPtr MonoBehaviour::GetScriptClass() const
{
    return m_ScriptCache ? m_ScriptCache->klass : nullptr;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    // The asset is asked first; the class from the cache serves behaviours that were made straight
    // from a class and have no asset. With neither, the name is empty.
    if (MonoScript* script = GetScript())
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
        return ScriptingClassGetName(klass);
    return std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = GetScript())
        return script->GetScriptFullClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
        return ScriptingClassGetFullName(klass);
    return std::string();
}

bool MonoBehaviour::IsScriptableObject() const
{
    return m_ScriptCache && m_ScriptCache->loadResult == kScriptIsScriptableObject;
}

// Undoes the connection from both sides and may be called repeatedly. m_Script, m_DidAwake and
// m_DidStart are left alone, so an instance can be rebuilt from the same script without its awake
// and start being repeated.
void MonoBehaviour::ReleaseScriptInstance()
{
    auto* wrapper = static_cast<ScriptingObjectPtr>(GetCachedScriptingObject());
    // After the runtime has shut down the managed instance is gone with it: only the link goes.
    if (wrapper && IsMonoRuntimeInitialized())
    {
        ScriptingObjectSetInstanceID(wrapper, 0);
        ScriptingObjectSetCachedPtr(wrapper, nullptr);
    }
    SetCachedScriptingObject(nullptr);
    // The table lies inside the cache, so the pointer is dropped before the reference that keeps
    // the cache alive.
    m_Methods = nullptr;
    if (m_ScriptCache)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
    }
}

// Makes the instance, or adopts the given object, in which case no constructor is run here. On
// failure m_Methods stays null and GetInstance answers null, which turns the later script calls
// into no-ops.
void InstantiateScriptBehaviour(MonoBehaviour& behaviour, ScriptingClassPtr klass, ScriptingObjectPtr object)
{
    behaviour.m_InstancePending = 0;
    behaviour.ReleaseScriptInstance();
    if (!IsScriptingThreadAttached())
    {
        ScriptingLog(kThreadNotAttachedMessage, kScriptingLogErrorNoStackTrace, behaviour.GetInstanceID());
        return;
    }
    if (behaviour.m_ScriptCache == nullptr)
    {
        if (MonoScript* script = behaviour.GetScript())
        {
            // A script asset read on the loading thread is awoken without looking up its class.
            if (script->GetScriptCache() == nullptr)
                script->Rebuild();
            // The asset's class replaces the one passed in, so klass counts only for a behaviour
            // without a script asset.
            klass = script->GetClass();
        }
        behaviour.m_ScriptCache = BuildScriptCache(klass, behaviour.GetInstanceID());
        // This is the behaviour's own reference, given back in ReleaseScriptInstance. It is held
        // after a failed load too, so loadResult and klass can still be read.
        behaviour.m_ScriptCache->Retain();
    }
    ScriptCache& cache = *behaviour.m_ScriptCache;
    if (IsPlayModeActive() && cache.loadResult != kScriptIsMonoBehaviour && cache.loadResult != kScriptIsScriptableObject)
    {
        ScriptingLog(LogScriptLoadError(cache.loadResult, behaviour.GetScriptFullClassName()), kScriptingLogWarning,
                     behaviour.GetInstanceID());
        return;
    }
    // Set before the object is connected and constructed, because GetInstance needs both the table
    // and the connection: a constructor that reaches back into the behaviour finds it usable.
    behaviour.m_Methods = cache.methods.data();
    if (object)
    {
        ConnectScriptingObjectToNative(object, &behaviour);
        return;
    }
    ScriptingObjectPtr instance = ScriptingObjectNew(cache.klass);
    if (instance == nullptr)
    {
        behaviour.m_Methods = nullptr;
        if (IsPlayModeActive())
            ScriptingLog("The script behaviour '" + behaviour.GetScriptFullClassName() + "' could not be instantiated!",
                         kScriptingLogWarning, behaviour.GetInstanceID());
        return;
    }
    ConnectScriptingObjectToNative(instance, &behaviour);
    ScriptingExceptionPtr exception = nullptr;
    // The count brackets exactly the constructor call. The exception comes back through the
    // pointer, so the decrement is reached when the script throws; the instance then stays
    // connected and the exception is only logged.
    ++tConstructionsInProgress;
    ScriptingObjectRunDefaultConstructor(instance, &exception);
    --tConstructionsInProgress;
    if (exception)
        LogScriptingException(exception, ScriptingObjectGetInstanceID(instance), "");
}

// Leaves the managers with the old instance and joins them again with the new one, since the two
// scripts may fill different slots. The old script gets its disable slots and the new one its
// enable slot, but a behaviour that has already awoken does not get Awake again.
void MonoBehaviour::RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr object)
{
    const bool added = IsAddedToManager();
    if (added)
        RemoveFromManager();
    InstantiateScriptBehaviour(*this, klass, object);
    if (added)
        AddToManager();
}

void MonoBehaviour::WarnIfScriptMissing()
{
    if (GetScriptClass() == nullptr && IsPlayModeActive())
        ScriptingLog("The referenced script on this Behaviour is missing!", kScriptingLogWarning, GetInstanceID());
}

void MonoBehaviour::SetScript(int scriptInstanceID, ScriptingObjectPtr object)
{
    // The same ID means no rebuild: the current instance stays and object is not used. Callers
    // that want a rebuild must therefore not store the new ID in m_Script beforehand.
    if (scriptInstanceID == m_Script.GetInstanceID())
    {
        WarnIfScriptMissing();
        return;
    }
    // Has to precede GetScript, which resolves whatever ID is stored here.
    m_Script.SetInstanceID(scriptInstanceID);
    MonoScript* script = GetScript();
    RebuildScriptInstance(script ? script->GetClass() : nullptr, object);
}

// Goes through the script asset when the class has a usable one, so that m_Script is set and the
// reference can be stored with the behaviour.
void MonoBehaviour::InstantiateFromClass(ScriptingClassPtr klass, ScriptingObjectPtr object)
{
    if (klass == nullptr)
    {
        WarnIfScriptMissing();
        return;
    }
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script = manager ? FindMonoScriptByClass(manager->GetScripts(), klass) : nullptr;
    const std::string name = ScriptingClassGetName(klass);
    if (script)
    {
        const int result = script->GetLoadResult();
        if (result != kScriptIsMonoBehaviour && result != kScriptIsScriptableObject)
            ScriptingLog("Instance of " + name +
                         " couldn't be created. The the script class needs to derive from ScriptableObject.");
        else if (script->GetClass())
        {
            SetScript(script->GetInstanceID(), object);
            return;
        }
        else
            ScriptingLog("Instance of " + name + " couldn't be created. All script needs to successfully compile first!");
    }
    // Builds from the class alone and leaves m_Script as it was.
    RebuildScriptInstance(klass, object);
}

void MonoBehaviour::CopyScriptFrom(MonoBehaviour& other)
{
    if (MonoScript* script = other.GetScript())
        SetScript(script->GetInstanceID());
    else
        InstantiateFromClass(other.GetScriptClass());
}

// ---- Calls into the script ----------------------------------------------------------------

ScriptingObjectPtr MonoBehaviour::InvokeOnInstance(ScriptingMethodPtr method, ScriptingObjectPtr instance, bool* threw)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = instance;
    // Copied before the call, so an exception can be logged against the right object even if the
    // method destroys this behaviour. Nothing after Invoke reads a member.
    invocation.logObjectInstanceID = GetInstanceID();
    ScriptingObjectPtr result = invocation.Invoke();
    // A null result can also come from a method that returns nothing, so failure is reported
    // separately.
    if (threw)
        *threw = invocation.exception != nullptr;
    return result;
}

// Needs a filled slot. The answer is whether the behaviour still exists, not whether the method
// succeeded: a method that throws still gives true. After false the caller must return without
// touching a member.
bool MonoBehaviour::CallSlot(int slot, ScriptingObjectPtr instance)
{
    InvokeOnInstance(m_Methods[slot], instance);
    return IsConnected(instance);
}

// Stops at the first slot that destroys the behaviour, because the next round would read m_Methods
// from it. False has the same meaning as in CallSlot.
bool MonoBehaviour::CallDisableSlots(ScriptingObjectPtr instance)
{
    for (int slot : {kSlotOnDisable, kSlotOnDisableINTERNAL})
        if (m_Methods[slot] != nullptr && !CallSlot(slot, instance))
            return false;
    return true;
}

// Null is not a sign of failure: it also stands for an ordinary result that is no enumerator.
// Exceptions are logged here and do not reach the caller.
Coroutine* MonoBehaviour::CallMethodOrCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || method == nullptr)
        return nullptr;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = SendMessageWithOneArgument(*this, method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, ScriptingObjectGetInstanceID(instance), "");
        return nullptr;
    }
    // The call may have destroyed the behaviour.
    if (result == nullptr || !IsConnected(instance))
        return nullptr;
    return StartCoroutineIfEnumerator(method, result);
}

// False covers both a call that could not be made and one that threw.
bool MonoBehaviour::CallMethodNoArgs(ScriptingMethodPtr method)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || method == nullptr)
        return false;
    bool threw = false;
    InvokeOnInstance(method, instance, &threw);
    return !threw;
}

// True means that a method without parameters was found, even if it then threw. A method of that
// name with parameters counts as not found.
bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingMethodPtr method = FindMethod(name);
    if (method == nullptr || ScriptingMethodGetParamCount(method) != 0)
        return false;
    CallMethodNoArgs(method);
    return true;
}

bool MonoBehaviour::CallAwake(ScriptingObjectPtr instance)
{
    // Set before the call, so that a script which causes its behaviour to be added again from
    // inside Awake does not get a second Awake. It is set for scripts without the method as well.
    m_DidAwake = 1;
    if (m_Methods[kSlotAwake] == nullptr)
        return true;
    bool threw = false;
    InvokeOnInstance(m_Methods[kSlotAwake], instance, &threw);
    if (!IsConnected(instance))
        return false;
    // A script whose Awake failed is switched off. Disabling can run script code too, so the
    // connection is tested once more for the result.
    if (threw)
        SetEnabled(false);
    return IsConnected(instance);
}

bool MonoBehaviour::CallStartOnce(ScriptingObjectPtr instance)
{
    if (m_DidStart)
        return true;
    // Marked first, so an update or GUI call made while the start methods run does not start them
    // again.
    m_DidStart = 1;
    for (int slot : {kSlotCoroutineMain, kSlotCoroutineStart})
    {
        if (m_Methods[slot] == nullptr)
            continue;
        // A method that returns an enumerator becomes a coroutine here. An exception in the first
        // method does not hold back the second; only destruction ends the loop.
        CallMethodOrCoroutine(m_Methods[slot]);
        if (!IsConnected(instance))
            return false;
    }
    return true;
}

// Does nothing when an update, render-object or GUI call came earlier and already started the
// script.
void MonoBehaviour::DelayedStart(Object* object, void*)
{
    auto* behaviour = static_cast<MonoBehaviour*>(object);
    if (ScriptingObjectPtr instance = behaviour->GetInstance())
        behaviour->CallStartOnce(instance);
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // Guarantees that start precedes the first update, even when the delayed call has not run yet.
    // False means the behaviour was destroyed by its start method.
    if (!m_DidStart && !CallStartOnce(instance))
        return;
    // Tested after the start methods, since they may have deactivated the game object.
    if (m_Methods[slot] != nullptr && IsActiveInHierarchy())
        CallSlot(slot, instance);
}

void MonoBehaviour::CallRenderObject() { CallUpdateMethod(kSlotOnRenderObject); }

bool MonoBehaviour::DoGUI(int layout, int skinMode)
{
    ScriptingObjectPtr instance = GetInstance();
    IScriptGUI* gui = GetScriptGUIInterface();
    if (instance == nullptr || m_Methods[kSlotOnGUI] == nullptr || gui == nullptr || m_GUIClient == nullptr)
        return false;
    if (!m_DidStart && !CallStartOnce(instance))
        return false;
    // The GUI function may destroy this behaviour at once: from its call on only these are used.
    const int instanceID = GetInstanceID();
    IScriptGUIClient& client = *m_GUIClient;
    gui->BeginClientGUI(client);
    ScriptingHost& host = GetScriptingHost();
    if (ScriptingMethodPtr begin = host.common.Method(kCommonBeginGUI))
    {
        ScriptingInvocation invocation(begin);
        invocation.Arguments().AddInt(skinMode);
        invocation.Arguments().AddInt(instanceID);
        invocation.Arguments().AddInt(layout);
        invocation.logObjectInstanceID = instanceID;
        invocation.Invoke();
    }
    ScriptingInvocationNoArgs call(m_Methods[kSlotOnGUI]);
    call.object = instance;
    // Logging is off because the managed handler is asked first: it answers true for exceptions it
    // deals with itself, and only the others are logged below.
    call.logExceptions = false;
    ScriptingExceptionPtr exception = nullptr;
    call.InvokeWithException(&exception);
    if (exception != nullptr)
    {
        bool handled = false;
        ScriptingClassPtr utility = host.types.GetType("OrbelEngine.dll", "OrbelEngine", "GUIUtility");
        if (ScriptingMethodPtr handler = utility != nullptr ? host.methods.GetMethod(utility, "EndGUIFromException") : nullptr)
        {
            ScriptingInvocation invocation(handler);
            invocation.Arguments().AddObject(exception);
            invocation.logObjectInstanceID = instanceID;
            handled = IsBoxedTrue(invocation.Invoke());
        }
        // Pairs with BeginClientGUI on the failing path, as the call at the end does on the normal
        // one. The managed EndGUI is skipped here, because EndGUIFromException has had its turn
        // instead.
        gui->EndClientGUI(client, true);
        if (!handled)
            LogScriptingException(exception, instanceID, "");
        return false;
    }
    if (ScriptingMethodPtr end = host.common.Method(kCommonEndGUI))
    {
        ScriptingInvocation invocation(end);
        invocation.Arguments().AddInt(layout);
        invocation.logObjectInstanceID = instanceID;
        invocation.Invoke();
    }
    gui->EndClientGUI(client, false);
    // The type is read after the script has run: if a control took the event, its type is now 12
    // and the answer is true. A call that threw never reports the event as used.
    return gui->GetCurrentEventType() == kGUIEventUsed;
}

// ---- Image filters -------------------------------------------------------------------------

namespace
{
void RenderImageThroughScript(Component& behaviour, Object* source, Object* destination)
{
    static_cast<MonoBehaviour&>(behaviour).CallRenderImage(source, destination);
}
} // namespace

void MonoBehaviour::CallRenderImage(Object* source, Object* destination)
{
    // Unlike the update, render-object and GUI calls, this one does not force the start methods to
    // run first.
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || m_Methods[kSlotOnRenderImage] == nullptr)
        return;
    ScriptingInvocation invocation(m_Methods[kSlotOnRenderImage]);
    invocation.object = instance;
    invocation.logObjectInstanceID = GetInstanceID();
    invocation.Arguments().AddObject(ObjectToScriptingObject(source));
    invocation.Arguments().AddObject(ObjectToScriptingObject(destination));
    invocation.Invoke();
}

// Reads m_Methods without a test, so it may be called only once GetInstance has answered non-null,
// as in AddToManager.
void MonoBehaviour::RegisterImageFilter()
{
    ScriptingMethodPtr method = m_Methods[kSlotOnRenderImage];
    IImageFilterRegistry* registry = GetImageFilterRegistry();
    if (method == nullptr || registry == nullptr)
        return;
    const CommonScriptingClasses& common = GetScriptingHost().common;
    // Both flags come from attributes on the script's method and are handed over at registration,
    // so they are looked up once and not for each image.
    const bool toLDR = ScriptingMethodHasAttribute(method, common.Class(kCommonImageEffectTransformsToLDR));
    const bool afterOpaque = ScriptingMethodHasAttribute(method, common.Class(kCommonImageEffectOpaque));
    registry->AddImageFilter(*this, &RenderImageThroughScript, toLDR, afterOpaque);
}

// Asks neither for the slot nor for the instance, so RemoveFromManager can call it for a behaviour
// whose script is gone.
void MonoBehaviour::UnregisterImageFilter()
{
    if (IImageFilterRegistry* registry = GetImageFilterRegistry())
        registry->RemoveImageFilter(*this, &RenderImageThroughScript);
}

// ---- Life cycle ---------------------------------------------------------------------------

void MonoBehaviour::AddToManager()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if (m_Methods[kSlotCoroutineStart] || m_Methods[kSlotCoroutineMain])
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->ScheduleCall(&DelayedStart, PPtr<Object>(this), kStartDelay, nullptr, 0.0f, nullptr, kStartModeMask);
    // Read once and used for all three update lists, so the behaviour has the same order in each.
    // A later change of order takes effect when it is added again.
    const int order = ExecutionOrderOf(*this);
    if (m_Methods[kSlotUpdate])
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (m_Methods[kSlotFixedUpdate])
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (m_Methods[kSlotLateUpdate])
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (m_Methods[kSlotOnRenderObject])
        if (IRenderObjectList* list = GetRenderObjectList())
            list->AddOnRenderObject(m_RenderObjectNode);
    if (m_Methods[kSlotOnGUI])
        if (IScriptGUI* gui = GetScriptGUIInterface())
        {
            // Made on the first add and kept until the destructor; disabling and enabling only
            // takes the same client off the list and puts it back.
            if (m_GUIClient == nullptr)
                m_GUIClient = gui->CreateClient(*this, &GUIThroughScript, &ScriptUsesGUILayout);
            gui->AddClient(*m_GUIClient);
        }
    RegisterImageFilter();
    SetAudioFilterBypass(false);
    // The game object's listener or source attaches script filters when told a component joined,
    // which a script added at run time is before it has its methods: tell them again now.
    if (m_AudioCustomFilter == nullptr && m_Methods[kSlotOnAudioFilterRead] != nullptr && GetAudioInterface() != nullptr)
    {
        MessageData data = MessageData::ObjectValue(Component::kClassID, this);
        SendMessageToGameObject(kOnDidAddComponent, data);
    }
    // The lists are joined before Awake, so an Awake that disables the behaviour can take it off
    // them again. If Awake throws, CallAwake disables the behaviour, GetEnabled is false and
    // OnEnable is skipped. GetEnabled is read only when CallAwake says that the behaviour still
    // exists.
    if (!m_DidAwake && (!CallAwake(instance) || !GetEnabled()))
        return;
    if (m_Methods[kSlotOnEnable] && IsActiveInHierarchy())
        CallSlot(kSlotOnEnable, instance);
}

void MonoBehaviour::RemoveFromManager()
{
    // The lists, the GUI client and the image filter are left before the instance is tested, so a
    // behaviour that has lost its instance is not left registered.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (m_GUIClient != nullptr)
        if (IScriptGUI* gui = GetScriptGUIInterface())
            gui->RemoveClient(*m_GUIClient);
    UnregisterImageFilter();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // A behaviour that never awoke gets no disable call. If the script destroys the behaviour
    // here, the remaining steps must not run, since they use members.
    if (m_DidAwake && !CallDisableSlots(instance))
        return;
    if (m_Methods[kSlotCoroutineStart] || m_Methods[kSlotCoroutineMain])
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCalls(PPtr<Object>(this), &DelayedStart);
    SetAudioFilterBypass(true);
}

void MonoBehaviour::Deactivate(int mode)
{
    // Coroutines outlast a deactivation with mode 1; any other mode stops them before the base
    // class acts.
    if (mode != 1)
        StopAllCoroutines();
    Behaviour::Deactivate(mode);
}

void MonoBehaviour::OnLoadedOrCreated(int awakeMode)
{
    if (m_InstancePending)
    {
        m_InstancePending = 0;
        // Makes the instance that a read on an unjoined thread put off. Both arguments can be
        // null, because the class is found through m_Script.
        RebuildScriptInstance(nullptr, nullptr);
    }
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateMessageInterest();
    if (ScriptingObjectPtr instance = GetInstance())
    {
        if ((awakeMode & kAwakeApplyAnimationBit) && IsActiveInHierarchy() &&
            m_Methods[kSlotOnDidApplyAnimationProperties] && !CallSlot(kSlotOnDidApplyAnimationProperties, instance))
            return;
        // An enabled and active behaviour leaves its Awake to AddToManager, which runs it after
        // joining the lists.
        if (GetEnabled() && IsActiveInHierarchy())
        {
            Behaviour::OnLoadedOrCreated(awakeMode);
            return;
        }
        if (!m_DidAwake)
        {
            const bool scriptable = IsScriptableObject();
            // A disabled component on an active object still gets Awake here, but not OnEnable. A
            // scriptable object gets both without regard to the hierarchy.
            if ((IsActiveInHierarchy() || scriptable) && !CallAwake(instance))
                return;
            if (scriptable && m_Methods[kSlotOnEnable] && !CallSlot(kSlotOnEnable, instance))
                return;
        }
    }
    Behaviour::OnLoadedOrCreated(awakeMode);
}

void MonoBehaviour::WillDestroyComponent()
{
    // Catches a script that destroys the same object again from its own disable or destroy method;
    // the flag is set before any of them runs.
    if (m_IsBeingDestroyed)
    {
        ScriptingLog("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                     kScriptingLogError, GetInstanceID());
        return;
    }
    m_IsBeingDestroyed = 1;
    ScriptingObjectPtr instance = GetInstance();
    // A script that never got Awake gets no OnDestroy either.
    if (instance == nullptr || !m_DidAwake)
        return;
    // Scriptable objects get their disable slots here; other behaviours get them in
    // RemoveFromManager.
    if (IsScriptableObject() && !CallDisableSlots(instance))
        return;
    if (m_Methods[kSlotOnDestroy])
        CallSlot(kSlotOnDestroy, instance);
}

bool MonoBehaviour::DisableScriptableObject()
{
    ScriptingObjectPtr instance = GetInstance();
    // Without a script asset no slot is called, and the answer is simply whether there is an
    // instance.
    if (instance == nullptr || GetScript() == nullptr)
        return instance != nullptr;
    if (IsScriptableObject() && !CallDisableSlots(instance))
        return false;
    return IsConnected(instance);
}

void MonoBehaviour::ResetForOwner()
{
    // Reset runs outside play mode only. It has no slot here, so it is looked up by name, and a
    // version with parameters is ignored.
    if (IsPlayModeActive())
        return;
    if (ScriptingObjectPtr instance = GetInstance())
    {
        ScriptingMethodPtr reset = FindMethod("Reset");
        if (reset && ScriptingMethodGetParamCount(reset) == 0)
            InvokeOnInstance(reset, instance);
    }
}

const char* MonoBehaviour::GetName() const
{
    // The game object's name wins; m_Name serves behaviours without one, and SetName makes the
    // same choice.
    if (GameObject* gameObject = const_cast<MonoBehaviour*>(this)->GetGameObjectPtr())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name.assign(name ? name : "");
}

// ---- Stored form --------------------------------------------------------------------------

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Reading makes the script instance and reads its stored fields into it, which needs the
    // script runtime: a thread outside it (one the loading hooks did not join) joins it for the
    // read. A no-op on the main thread and on a joined loading thread.
    std::optional<ScopedScriptRuntimeThread> joined;
    if constexpr (TransferFunction::IsReading() && !TransferFunction::IsRemapping())
        joined.emplace();
    if constexpr (TransferFunction::IsRemapping())
    {
        // The reference is remapped in a copy. Writing to m_Script directly would make SetScript
        // see an unchanged ID and skip the rebuild.
        PPtr<MonoScript> script = m_Script;
        transfer.Transfer(script, "m_Script");
        if (transfer.IsReadBack())
            SetScript(script.GetInstanceID());
    }
    else if constexpr (TransferFunction::IsReading())
    {
        // Read into a local for the same reason: SetScript below must still see the old ID to
        // notice the change.
        PPtr<MonoScript> script;
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        // A thread that could not join the script runtime cannot make managed objects: the
        // instance is made when the behaviour is awoken, with its script's defaults, and the
        // stored script fields are passed over, which the log tells.
        if (!IsScriptingThreadAttached())
        {
            // Stored directly here because no instance can be built on this thread;
            // OnLoadedOrCreated sees the pending flag and builds it.
            m_Script = script;
            m_InstancePending = 1;
            CachedReader& reader = transfer.GetReader();
            const size_t skipped = reader.RemainingInRange();
            reader.Skip(skipped);
            if (skipped > 0)
                ScriptingLog(FormatString("The stored fields of script behaviour %d (script %d, %zu bytes) were not read: "
                                          "its thread could not join the script runtime (%s); it starts with its script's defaults",
                                          GetInstanceID(), script.GetInstanceID(), skipped,
                                          joined ? joined->WhyNot() : "no script runtime runs"),
                             kScriptingLogWarning, GetInstanceID());
            return;
        }
        // Must come before the script's own fields are read, since it makes the instance they are
        // read into.
        SetScript(script.GetInstanceID());
    }
    else
    {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name");
        // Matches the alignment on the reading side; the order of script, name and alignment has
        // to be the same in both branches.
        transfer.Align();
    }
    // The script's own fields follow the behaviour's. A behaviour without an instance (its script
    // is missing) passes its stored fields over.
    if (ScriptingObjectPtr instance = GetInstance())
        TransferScriptInstance(transfer, instance, GetScriptClass(), m_ScriptCache);
    else if constexpr (TransferFunction::IsReading())
    {
        CachedReader& reader = transfer.GetReader();
        // Moves to the end of this object's range: with 40 bytes left, 40 are skipped.
        reader.Skip(reader.RemainingInRange());
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

// ---- Script components from code ----------------------------------------------------------

MonoBehaviour* AddScriptComponent(GameObject& gameObject, ScriptingClassPtr klass, std::string* error)
{
    // The class ID alone is not enough, as scriptable objects are backed by this native class too,
    // so the managed base class is tested as well. The null test comes first because both lookups
    // take the class.
    if (klass == nullptr || ScriptingClassToClassID(klass) != MonoBehaviour::kClassID ||
        !ScriptingClassIsSubclassOf(klass, GetScriptingHost().common.Class(kCommonMonoBehaviour)))
    {
        if (error)
            *error = std::string("Can't add script behaviour '") + (klass ? ScriptingClassGetName(klass) : "") +
                     "' because it is not derived from MonoBehaviour.";
        return nullptr;
    }
    return static_cast<MonoBehaviour*>(AddComponentByClassID(gameObject, MonoBehaviour::kClassID, klass, error));
}
