#pragma once
// The engine component that carries a script: pairs with one managed object of the script's
// class, joins the update lists for exactly the callbacks the script defines and turns engine
// events (loading, enabling, disabling, destruction, frames) into calls of the script's methods.
#include <string>
#include <vector>

#include "Foundation/Utilities/LabelledString.h"
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Scene/RenderObjectList.h"

class MonoScript;
class IAudioCustomFilter;
class IScriptGUIClient;
namespace AudioKit
{
class DSP;
}
struct Coroutine;
struct MessageData;
struct ScriptCache;

class MonoBehaviour : public Behaviour
{
    ORBEL_CLASS(MonoBehaviour, Behaviour, 114)
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    // Outside play mode the script's "Reset"; in the player nothing.
    void ResetForOwner() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptBehaviour() const override { return true; }
    void WillDestroyComponent() override;
    void Update() override { CallUpdateMethod(0); }
    void LateUpdate() override { CallUpdateMethod(1); }
    void FixedUpdate() override { CallUpdateMethod(2); }
    void AddToManager() override;
    void RemoveFromManager() override;
    // Unless the mode is 1, stops every coroutine first.
    void Deactivate(int mode) override;
    // The game object's interest bits for the engine messages the script handles.
    uint32_t GetMessageInterest() override;

    // Script assignment; each (re)creates the managed instance as needed.
    void SetScript(int scriptInstanceID, ScriptingObjectPtr object = nullptr);
    // Only the stored reference, without an instance: for writing data files without a runtime.
    void SetScriptReference(int scriptInstanceID) { m_Script.SetInstanceID(scriptInstanceID); }
    void InstantiateFromClass(ScriptingClassPtr klass, ScriptingObjectPtr object = nullptr);
    void CopyScriptFrom(MonoBehaviour& other);
    void RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr object);

    // Slot 0 "Update", 1 "LateUpdate", 2 "FixedUpdate", after the first start.
    void CallUpdateMethod(int slot);
    // Calls the method with no argument or the one argument (see SendMessageWithOneArgument); a
    // thrown exception is logged against the instance and gives null. An enumerator result is
    // started as a coroutine: its record, or null.
    Coroutine* CallMethodOrCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument = nullptr);
    // True when the method ran without an exception.
    bool CallMethodNoArgs(ScriptingMethodPtr method);
    // True when a parameterless method of that name exists (it was then called).
    bool CallMethodByName(const char* name);

    // Coroutines. Each start runs the first step at once; the record is null when the coroutine
    // finished (or failed) in that step.
    Coroutine* CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr startMethod);
    // Starts the result when the method is declared to return an enumerator.
    Coroutine* StartCoroutineIfEnumerator(ScriptingMethodPtr method, ScriptingObjectPtr result);
    Coroutine* StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    // The same, answering the managed Coroutine object.
    ScriptingObjectPtr StartCoroutineManaged(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator);
    // Stops every coroutine started from a method of that name.
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopAllCoroutines();
    int GetCoroutineCount() const { return m_Coroutines.size(); }
    // The enumerators of the running coroutines, in start order (what the script heap walk follows).
    void GetCoroutineEnumerators(std::vector<ScriptingObjectPtr>& enumerators) const;

    // The message handler pair of the class (every message sent to scripts).
    static void HandleMessage(Object* receiver, int messageID, MessageData& data);
    static bool CanHandleMessage(Object* receiver, int messageID, MessageData& data);
    // The script's handler of the numbered message, or null.
    ScriptingMethodPtr GetMessageMethod(int messageID) const;

    // The managed instance while it is connected to this behaviour, else null.
    ScriptingObjectPtr GetInstance() const;
    MonoScript* GetScript() const;
    int GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    ScriptCache* GetScriptCache() const { return m_ScriptCache; }
    ScriptingMethodPtr GetMethod(int slot) const;
    ScriptingMethodPtr FindMethod(const char* name) const;
    ScriptingClassPtr GetScriptClass() const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    bool IsScriptableObject() const;
    // For a scriptable object "OnDisable" and "OnDisableINTERNAL"; true while still connected.
    bool DisableScriptableObject();

    bool GetDidAwake() const { return m_DidAwake != 0; }
    bool GetDidStart() const { return m_DidStart != 0; }
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    static void InitializeClass();
    static void CleanupClass();

    // The render manager's call after each camera drew its scene: "OnRenderObject", after the
    // first start, while the game object is active.
    void CallRenderObject();

    // The GUI manager's call for the current GUI event, with automatic layout when layout is 1:
    // "OnGUI" bracketed by the GUI state and the script GUI's begin and end; true when the event
    // ended as used. An exception goes to the script GUI first; only one it does not take is
    // logged.
    bool DoGUI(int layout, int skinMode);
    // The behaviour's client among the GUI manager's, null until it first joined.
    IScriptGUIClient* GetGUIClient() const { return m_GUIClient; }

    // The camera's image filter: OnRenderImage with the source and destination render textures
    // (null for the back buffer); a thrown exception is logged and the chain goes on.
    void CallRenderImage(Object* source, Object* destination);

    // The script's audio filter ("OnAudioFilterRead" on the mixer thread): its kit unit, the
    // filter made on first use through the audio module while the game object is active; null
    // without the method, the module or an active game object.
    AudioKit::DSP* GetOrCreateAudioFilter();
    // The existing unit only.
    AudioKit::DSP* GetAudioFilterDSP() const;
    // Bypassed while the behaviour is disabled.
    void SetAudioFilterBypass(bool bypass);
    IAudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }

private:
    // With a camera on the game object, the script's OnRenderImage joins or leaves its filters.
    void RegisterImageFilter();
    void UnregisterImageFilter();
    friend void InstantiateScriptBehaviour(MonoBehaviour& behaviour, ScriptingClassPtr klass, ScriptingObjectPtr object);
    void ReleaseScriptInstance();
    void WarnIfScriptMissing();
    // Runs the method on the instance, a thrown exception logged against this behaviour; the
    // result, and in `threw` whether it threw.
    ScriptingObjectPtr InvokeOnInstance(ScriptingMethodPtr method, ScriptingObjectPtr instance, bool* threw = nullptr);
    // Each returns whether the instance is still connected afterwards.
    bool CallAwake(ScriptingObjectPtr instance);
    bool CallStartOnce(ScriptingObjectPtr instance);
    bool CallSlot(int slot, ScriptingObjectPtr instance);
    // "OnDisable", then "OnDisableINTERNAL", each when the script defines it.
    bool CallDisableSlots(ScriptingObjectPtr instance);
    static void DelayedStart(Object* object, void* userData);

    PPtr<MonoScript> m_Script;
    EngineString m_Name;
    IAudioCustomFilter* m_AudioCustomFilter = nullptr;
    ScriptCache* m_ScriptCache = nullptr;
    // The cache's callback slots while there is an instance, else null.
    const ScriptingMethodPtr* m_Methods = nullptr;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    RenderObjectListNode m_RenderObjectNode;
    // The GUI manager's client while the script has "OnGUI" (made when it first joins).
    IScriptGUIClient* m_GUIClient = nullptr;
    List<Coroutine> m_Coroutines;
    uint8_t m_DidAwake = 0;
    uint8_t m_DidStart = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_IsBeingDestroyed = 0;
    // Read on the loading thread: the instance is made when the behaviour is awoken.
    uint8_t m_InstancePending = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(MonoBehaviour);

// (Re)creates the behaviour's managed instance: of the script's class, else of `klass`; with
// `object` that existing managed object is connected instead and no constructor runs.
void InstantiateScriptBehaviour(MonoBehaviour& behaviour, ScriptingClassPtr klass, ScriptingObjectPtr object);

// Constructions of script instances in progress on this thread (read by the managed
// MonoBehaviour constructor's binding).
int GetScriptConstructionsInProgress();

// Adds a script component of the class to the game object and wakes it (awake mode 4); null
// with the reason in `error` when the class is not a script behaviour.
MonoBehaviour* AddScriptComponent(GameObject& gameObject, ScriptingClassPtr klass, std::string* error);

// The managed types of the components the script class requires beside it (an array of
// System.Type, from the engine's attribute helper), or null.
ScriptingArrayPtr GetRequiredComponentTypes(ScriptingClassPtr klass);
