/*
 * Answers the script calls that search for engine objects and destroy them. A type search goes
 * from the managed type to a native class ID, then from the IDs of the matching objects through
 * the filters to a managed array of wrappers. A search by component name tries the engine's own
 * class names first and the script classes after that. Destruction on behalf of scripts has a
 * delayed path, which may switch behaviours off first and then hands the object to the scheduler,
 * and an immediate path.
 */
#include "Mono/ScriptObjectQueries.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptComponentSearch.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/HierarchyWalk.h"

#include "Mono/ScriptingLog.h"
#include "Foundation/Utilities/Word.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstring>
#include <vector>

namespace
{
// Objects of this class are matched by their managed class in FindObjectsOfType, just as scripts
// are.
const int kCubemapClassID = 89;
// One bit of the hide flags, so it is tested with a mask: flags 5 contain it (5 & 4 = 4), flags 3
// do not.
const int kDontSaveHideFlag = 4;

// Scene objects only: a game object must be active; a component needs an active game object,
// except a script object (of a ScriptableObject class), which lives without one.
bool PassesSceneFilter(Object& object)
{
    if (object.IsPersistent())
        return false;
    if (object.IsDerivedFrom(GameObject::kClassID))
        return static_cast<GameObject&>(object).IsActiveInHierarchy();
    // Neither a game object nor a component: there is no active state to ask about, so it passes.
    if (!object.IsDerivedFrom(Component::kClassID))
        return true;
    Component& component = static_cast<Component&>(object);
    if (GameObject* gameObject = component.GetGameObjectPtr())
        return gameObject->IsActiveInHierarchy();
    return component.IsDerivedFrom(MonoBehaviour::kClassID) && static_cast<MonoBehaviour&>(component).IsScriptableObject();
}

// Returns the first component, in index order, whose managed instance is of the wanted class or
// derives from it. It reads the cached wrapper and makes none, so a script component without an
// instance is passed over.
ScriptingObjectPtr InstanceOfDerivedScript(GameObject& gameObject, ScriptingClassPtr wanted)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), MonoBehaviour::kClassID))
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        ScriptingObjectPtr instance = component ? static_cast<ScriptingObjectPtr>(component->GetCachedScriptingObject()) : nullptr;
        if (instance && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), wanted))
            return instance;
    }
    return nullptr;
}

void DisableBehaviours(GameObject& gameObject)
{
    // The count is read again on each pass, so a component list that shrinks while a behaviour is
    // switched off is not read past its end.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), Behaviour::kClassID))
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                static_cast<Behaviour*>(component)->SetEnabled(false);
}
} // namespace

ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr systemType, int mode)
{
    // A null type takes the same path as one that resolves to no class: a log line and a null
    // result.
    ScriptingClassPtr klass = systemType ? ScriptingClassFromSystemType(systemType, GetScriptingHost().types) : nullptr;
    if (!klass)
    {
        ScriptingLog("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = ScriptingClassToClassID(klass);
    // Two ways to fail: the managed class maps to no class ID, or the ID has no registered native
    // class.
    if (classID < 0 || !Object::FindClassRecord(classID))
    {
        ScriptingLog(FormatString("FindAllObjectsOfType: The type has to be derived from OrbelEngine.Object. Type is %s.",
                                  ScriptingClassGetName(klass)));
        return nullptr;
    }
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, true);
    dynamic_array<ScriptingObjectPtr> kept(kMemTempAlloc);
    // An ID yields at most one wrapper, so this reservation covers the largest possible result.
    kept.Reserve(static_cast<uint32_t>(ids.size()));
    for (int id : ids)
    {
        Object* object = FindObjectByInstanceID(id);
        // An ID without an object behind it is skipped, not reported.
        if (!object)
            continue;
        if ((object->GetHideFlags() & kDontSaveHideFlag) != 0 && mode != kFindEverything)
            continue;
        if (mode == kFindSceneObjectsOnly && !PassesSceneFilter(*object))
            continue;
        // Asked for after the flag and scene filters, so objects they reject need no wrapper.
        ScriptingObjectPtr wrapper = ObjectToScriptingObject(object);
        if (!wrapper)
            continue;
        // The native class tree does not decide for scripts and cubemaps.
        if ((object->IsDerivedFrom(MonoBehaviour::kClassID) || object->IsDerivedFrom(kCubemapClassID)) &&
            !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            continue;
        kept.push_back(wrapper);
    }
    // Made last because a managed array has a fixed length. When nothing matches, the caller gets
    // an empty array, not null.
    ScriptingArrayPtr array = ScriptingArrayNew(klass, static_cast<int>(kept.size()));
    for (uint32_t i = 0; i < kept.size(); ++i)
        ScriptingArraySetObjectElement(array, static_cast<int>(i), kept[i]);
    return array;
}

ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name)
{
    const int classID = Object::ClassIDOfName(name);
    // A component class name settles the search here: when the object has no such component,
    // script classes of the same name are not tried.
    if (classID >= 0 && IsDerivedFrom(classID, Component::kClassID))
        return ObjectToScriptingObject(gameObject.FindComponentDerivedFrom(classID));

    ScriptingClassPtr wanted = nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    // A script found here decides alone. If it has no class, the result is null and the walk over
    // the components below is not made.
    if (MonoScript* script = manager ? FindMonoScriptByClassName(manager->GetScripts(), name) : nullptr)
        wanted = script->GetClass();
    else
    {
        if (*name == '\0')
            return nullptr;
        // The loop runs on after a match, so among equally named classes, say from two namespaces,
        // the last one in component order is used.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
                continue;
            ScriptingClassPtr klass = GetScriptComponentClass(gameObject.GetComponentPtrAtIndex(i));
            if (klass && std::strcmp(ScriptingClassGetName(klass), name) == 0)
                wanted = klass;
        }
    }
    // The wanted class may come from one component and the result from an earlier one, if that one
    // derives from the class.
    return wanted ? InstanceOfDerivedScript(gameObject, wanted) : nullptr;
}

void DestroyObjectDelayed(int instanceID, float delay)
{
    if (!IsPlayModeActive())
    {
        ScriptingLog("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    // An ID that resolves to no object ends the call without a message.
    Object* object = PPtr<Object>(instanceID).Resolve();
    if (!object)
        return;
    // Zero and negative delays count as immediate. With a positive delay nothing is disabled here.
    if (delay <= 0.0F)
    {
        if (object->IsDerivedFrom(Behaviour::kClassID))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->IsDerivedFrom(GameObject::kClassID))
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            DisableBehaviours(gameObject);
            ForEachChildGameObject(gameObject, [](GameObject& child) { DisableBehaviours(child); });
        }
    }
    // Even without a delay the object goes to the scheduler, which is why its behaviours are
    // switched off before this call.
    ScheduleDelayedDestroy(object, delay);
}

// Passes a fixed false, so the caller's flag changes nothing. Unlike DestroyObjectDelayed, this
// path does not ask for play mode.
void DestroyObjectImmediateFromScript(Object* object, bool)
{
    DestroyObjectWithChecks(object, false);
}
