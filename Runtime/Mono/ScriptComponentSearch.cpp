/*
 * Finds components by managed type on one game object, down its children or up its parents. The
 * type is first turned into a search kind, an engine class ID or a script class, and each
 * component is then tested against that kind. The single searches stop at the first match in
 * component order, while GetComponentsByType gathers native pointers first and converts them to
 * wrappers at the end. Activity is checked per game object, and only in the gathering searches.
 */
#include "Mono/ScriptComponentSearch.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/HierarchyWalk.h"

#include "Foundation/Utilities/dynamic_array.h"

namespace
{
const int kCameraClassID = 20;
const int kAnimationClassID = 111;

ScriptingClassPtr ClassOfType(ScriptingObjectPtr systemType)
{
    return ScriptingClassFromSystemType(systemType, GetScriptingHost().types);
}

// The component at the index when it matches, else null.
Component* MatchingComponentAt(GameObject& gameObject, int index, const ComponentSearchKind& kind)
{
    // The class ID is read without fetching the component, so a script search can pass over engine
    // components cheaply.
    const int classID = gameObject.GetComponentClassIDAtIndex(index);
    if (kind.classID < 0 && classID != MonoBehaviour::kClassID)
        return nullptr; // a script search resolves only the script components
    Component* component = gameObject.GetComponentPtrAtIndex(index);
    return component && ComponentMatchesSearch(classID, component, kind) ? component : nullptr;
}

void CollectMatches(GameObject& gameObject, const ComponentSearchKind& kind, bool includeInactive,
                    dynamic_array<Component*>& out)
{
    // Skips this object's components only; the walks below still go on to its children or parents.
    if (!includeInactive && !gameObject.IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = MatchingComponentAt(gameObject, i, kind))
            out.push_back(component);
}

void CollectDownwards(GameObject& gameObject, const ComponentSearchKind& kind, bool includeInactive,
                      dynamic_array<Component*>& out)
{
    // The object's own matches come before those of its children, and each child's subtree is
    // finished before the next child starts.
    CollectMatches(gameObject, kind, includeInactive, out);
    ForEachChildGameObject(gameObject, [&](GameObject& child) { CollectDownwards(child, kind, includeInactive, out); });
}

void CollectUpwards(GameObject& gameObject, const ComponentSearchKind& kind, bool includeInactive,
                    dynamic_array<Component*>& out)
{
    // The walk starts at the object itself. An inactive child adds nothing unless includeInactive
    // is set, yet its active parent still contributes.
    for (GameObject* current = &gameObject; current; current = GetParentGameObject(*current))
        CollectMatches(*current, kind, includeInactive, out);
}
} // namespace

ComponentSearchKind GetComponentSearchKind(ScriptingClassPtr klass)
{
    ComponentSearchKind kind;
    // A negative ID means that no engine class maps exactly to this one, so the search becomes a
    // script search. Exactly one of the two fields steers the matching, and classID is looked at
    // first.
    kind.classID = ScriptingClassToClassIDExact(klass);
    if (kind.classID < 0)
        kind.scriptClass = klass;
    return kind;
}

ScriptingClassPtr GetScriptComponentClass(Component* component)
{
    if (!component || component->GetClassID() != MonoBehaviour::kClassID)
        return nullptr;
    return static_cast<MonoBehaviour*>(component)->GetScriptClass();
}

bool ComponentMatchesSearch(int componentClassID, Component* component, const ComponentSearchKind& kind)
{
    if (kind.classID >= 0)
    {
        // These three match by equal ID only, so a component of a class derived from one of them
        // is not found. Any other engine class also accepts derived classes: a search for
        // Component matches every component.
        if (kind.classID == Transform::kClassID || kind.classID == kCameraClassID || kind.classID == kAnimationClassID)
            return componentClassID == kind.classID;
        return IsDerivedFrom(componentClassID, kind.classID);
    }
    if (componentClassID != MonoBehaviour::kClassID || !kind.scriptClass)
        return false;
    return ScriptingClassIsSubclassOf(GetScriptComponentClass(component), kind.scriptClass);
}

ScriptingObjectPtr GetComponentByType(GameObject& gameObject, ScriptingObjectPtr systemType)
{
    if (!systemType)
    {
        RaiseArgumentException("Type cannot be null.");
        return nullptr;
    }
    return GetComponentByClass(gameObject, ClassOfType(systemType));
}

Component* FindComponentByClass(GameObject& gameObject, ScriptingClassPtr klass)
{
    if (!klass)
        return nullptr;
    // Worked out once before the loop, since the kind depends only on the searched class.
    const ComponentSearchKind kind = GetComponentSearchKind(klass);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = MatchingComponentAt(gameObject, i, kind))
            return component;
    return nullptr;
}

ScriptingObjectPtr GetComponentByClass(GameObject& gameObject, ScriptingClassPtr klass)
{
    Component* component = FindComponentByClass(gameObject, klass);
    return component ? ObjectToScriptingObject(component) : nullptr;
}

ScriptingArrayPtr GetComponentsByType(GameObject& gameObject, ScriptingObjectPtr systemType, bool typedResult,
                                      bool recursive, bool includeInactive, bool upwards)
{
    if (!systemType)
    {
        RaiseArgumentException("Type cannot be null.");
        return nullptr;
    }
    ScriptingClassPtr klass = ClassOfType(systemType);
    // Matches are collected natively first because the managed array needs its final length when
    // it is created.
    dynamic_array<Component*> found(kMemTempAlloc);
    if (klass)
    {
        found.Reserve(10);
        const ComponentSearchKind kind = GetComponentSearchKind(klass);
        // `upwards` counts only together with `recursive`; without it just this object is
        // searched, whatever `upwards` says.
        if (!recursive)
            CollectMatches(gameObject, kind, includeInactive, found);
        else if (upwards)
            CollectUpwards(gameObject, kind, includeInactive, found);
        else
            CollectDownwards(gameObject, kind, includeInactive, found);
    }
    // A type that resolves to no class leaves `found` empty, and the result is then a Component
    // array of length 0 even when typedResult is set.
    ScriptingClassPtr elementClass = typedResult && klass ? klass : ClassIDToScriptingClass(Component::kClassID);
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObjectElement(array, static_cast<int>(i), ObjectToScriptingObject(found[i]));
    return array;
}
