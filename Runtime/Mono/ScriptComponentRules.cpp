/*
 * Decides whether a script class may be added to a game object, which components must come with
 * it, and whether a component may go while a script still requires it. The scene code reaches
 * these rules through a slot that InstallScriptComponentRules fills. A planning call checks the
 * kind of script first, then single inclusion, then the declared requirements, and the first
 * refusal ends it with a message. The type tests reduce a component to its managed class and
 * compare class chains, so script and engine components are handled alike.
 */
#include "Mono/ScriptComponentRules.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObject.h"

#include "Foundation/Utilities/Word.h"

#include <strings.h>
#include <vector>

namespace
{
MonoScript* FindScriptOfClass(ScriptingClassPtr klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager && klass ? FindMonoScriptByClass(manager->GetScripts(), klass) : nullptr;
}

ScriptingClassPtr ManagedClassOf(Component& component)
{
    // A script component's own class ID says nothing about which script it runs, so its class
    // comes from the script; other components are mapped by ID.
    if (component.GetClassID() == MonoBehaviour::kClassID)
        return static_cast<MonoBehaviour&>(component).GetScriptClass();
    return ClassIDToScriptingClass(component.GetClassID());
}

bool IsSameOrDerived(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    // A null on either side is no match, so a component without a managed class satisfies no
    // requirement.
    return klass && base && (klass == base || ScriptingClassIsSubclassOf(klass, base));
}

// The types that the script class declares it needs, nulls left out.
std::vector<ScriptingClassPtr> RequiredTypes(ScriptingClassPtr scriptClass)
{
    std::vector<ScriptingClassPtr> types;
    // A null array counts as length zero, and elements that resolve to no class are dropped, so
    // callers need no null checks on the result.
    ScriptingArrayPtr array = GetRequiredComponentTypes(scriptClass);
    const int count = array ? ScriptingArrayLength(array) : 0;
    for (int i = 0; i < count; ++i)
        if (ScriptingObjectPtr type = ScriptingArrayGetObjectElement(array, i))
            if (ScriptingClassPtr klass = ScriptingClassFromSystemType(type, GetScriptingHost().types))
                types.push_back(klass);
    return types;
}

// The most basic class of the script's chain that may exist only once on a game object.
ScriptingClassPtr SingleInclusionType(ScriptingClassPtr scriptClass)
{
    // The answer comes from a managed helper method. Null, also given when the helper or the type
    // object is missing, means there is no limit to enforce.
    ScriptingMethodPtr method = GetScriptingHost().common.Method(kCommonGetParentTypeDisallowingMultipleInclusion);
    ScriptingObjectPtr type = ScriptingClassToSystemType(scriptClass);
    if (method == nullptr || type == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(type);
    ScriptingObjectPtr result = invocation.Invoke();
    return result ? ScriptingClassFromSystemType(result, GetScriptingHost().types) : nullptr;
}

// Returns null for a script that may be added, else a format string with exactly one %s for the
// script's name.
const char* KindRefusal(MonoScript& script)
{
    switch (script.GetLoadResult())
    {
    case kScriptIsMonoBehaviour: return nullptr;
    case kScriptClassDoesNotExist:
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!";
    default: break;
    }
    // Tested after a missing class but before the remaining kinds, so an abstract class in an
    // editor script gets the editor message, not the abstract one.
    if (script.IsEditorScript())
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the "
               "'Editor' folder.";
    switch (script.GetLoadResult())
    {
    case kScriptIsInterface: return "Can't add script behaviour %s. The script can't be an interface!";
    case kScriptIsAbstract: return "Can't add script behaviour %s. The script class can't be abstract!";
    case kScriptNotInitialized:
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and "
               "try again.";
    case kScriptIsGeneric: return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    default: return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
    }
}

// Returns false so that a check can store its message and fail in one statement; callers that want
// no text pass a null error.
bool Refuse(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

class ScriptComponentRules final : public IScriptComponentRules
{
public:
    bool CheckAndPlanScript(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentPlan& addOrder,
                            ComponentPlan& planned, std::string* error) override
    {
        if (scriptClass == nullptr)
            return true;
        // A class for which no script asset is found skips the kind check and goes on to the other
        // rules.
        if (MonoScript* script = FindScriptOfClass(scriptClass))
            if (const char* refusal = KindRefusal(*script))
            {
                // The message uses the asset's name, or the class name when the asset's name is
                // empty.
                const std::string name = *script->GetName() ? script->GetName() : ScriptingClassGetName(scriptClass);
                return Refuse(error, FormatString(refusal, name.c_str()));
            }

        // The comparison is against the class that carries the limit, not the one being added. If
        // Base is limited and A and B derive from it, adding B to an object that has A is refused,
        // and the message names Base as already present.
        if (ScriptingClassPtr single = SingleInclusionType(scriptClass))
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                if (gameObject.GetComponentClassIDAtIndex(i) == MonoBehaviour::kClassID)
                    if (IsSameOrDerived(ManagedClassOf(*gameObject.GetComponentPtrAtIndex(i)), single))
                        return Refuse(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game "
                                                          "object!",
                                                          ScriptingClassGetName(scriptClass), gameObject.GetName(),
                                                          ScriptingClassGetName(single)));

        for (ScriptingClassPtr required : RequiredTypes(scriptClass))
        {
            bool satisfied = false;
            // Components already planned count as present, so a requirement they meet is not
            // planned a second time. An entry without a script class is compared through its
            // engine class.
            for (const ComponentPlanEntry& entry : planned)
                satisfied = satisfied || IsSameOrDerived(entry.scriptClass ? entry.scriptClass : ClassIDToScriptingClass(entry.classID),
                                                         required);
            for (int i = 0; i < gameObject.GetComponentCount() && !satisfied; ++i)
                satisfied = ComponentIsOfScriptingClass(*gameObject.GetComponentPtrAtIndex(i), required);
            if (satisfied)
                continue;
            // An engine class by its name, else a script with a script asset; other types are skipped.
            ComponentPlanEntry resolved = {-1, nullptr};
            // The lookup uses the bare class name, so the namespace test below is needed to keep a
            // script class that shares an engine class's name from being taken for it.
            const int classID = Object::ClassIDOfName(ScriptingClassGetName(required));
            if (strcasecmp(ScriptingClassGetNamespace(required), "OrbelEngine") == 0 && classID >= 0 &&
                IsClassRegistered(classID) && IsDerivedFrom(classID, Component::kClassID))
                resolved = {classID, nullptr};
            else if (MonoScript* script = FindScriptOfClass(required))
                resolved = {MonoBehaviour::kClassID, script->GetClass()};
            // The ID is still -1 when neither lookup succeeded; the requirement is then passed
            // over and does not block the script.
            if (resolved.classID < 0)
                continue;
            // A requirement that cannot be added refuses the whole script, with the error text
            // left to the failing check.
            if (!RequireConcreteComponentClass(gameObject, resolved.classID, error) ||
                !CheckAndPlanAddComponent(gameObject, resolved.classID, resolved.scriptClass, addOrder, planned, error))
                return false;
        }
        return true;
    }

    void SetUpScriptComponent(Component& behaviour, ScriptingClassPtr scriptClass) override
    {
        // The cast is unchecked, so callers must pass a MonoBehaviour. With a null class the
        // component is left as it is.
        if (scriptClass)
            static_cast<MonoBehaviour&>(behaviour).InstantiateFromClass(scriptClass);
    }

    ScriptingClassPtr FindScriptClassByName(const char* name) override
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoScript* script = manager ? FindMonoScriptByClassName(manager->GetScripts(), name) : nullptr;
        return script ? script->GetClass() : nullptr;
    }

    ScriptingClassPtr GetScriptClass(Component& behaviour) override
    {
        return static_cast<MonoBehaviour&>(behaviour).GetScriptClass();
    }

    std::string GetScriptClassName(ScriptingClassPtr scriptClass) override
    {
        return ScriptingClassGetName(scriptClass);
    }

    // True when `component` is the last one that meets some requirement of `entry`. If the script
    // requires a type and the object has two components of it, either may go (false); once one is
    // left, the answer for it is true.
    bool ScriptNeedsComponent(Component& entry, Component& component) override
    {
        GameObject* gameObject = component.GetGameObjectPtr();
        if (!gameObject)
            return false;
        for (ScriptingClassPtr required : RequiredTypes(GetScriptClass(entry)))
        {
            if (!ComponentIsOfScriptingClass(component, required))
                continue;
            bool metElsewhere = false;
            for (int i = 0; i < gameObject->GetComponentCount() && !metElsewhere; ++i)
            {
                Component* other = gameObject->GetComponentPtrAtIndex(i);
                // The script itself is left out, so it cannot count as meeting its own
                // requirement.
                metElsewhere = other && other != &component && other != &entry && ComponentIsOfScriptingClass(*other, required);
            }
            if (!metElsewhere)
                return true;
        }
        return false;
    }
};

ScriptComponentRules gRules;
} // namespace

bool ComponentIsOfScriptingClass(Component& component, ScriptingClassPtr klass)
{
    return IsSameOrDerived(ManagedClassOf(component), klass);
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script)
{
    // Engine classes are searched by ID alone; `script` is ignored for them.
    if (classID != MonoBehaviour::kClassID)
        return gameObject.FindComponentDerivedFrom(classID);
    ScriptingClassPtr klass = script ? script->GetClass() : nullptr;
    if (!klass)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = CastToMonoBehaviour(gameObject.GetComponentPtrAtIndex(i)))
            if (behaviour->GetInstance() && IsSameOrDerived(behaviour->GetScriptClass(), klass))
                return behaviour;
    return nullptr;
}

MonoBehaviour* CastToMonoBehaviour(Component* component)
{
    return component && component->IsDerivedFrom(MonoBehaviour::kClassID) ? static_cast<MonoBehaviour*>(component) : nullptr;
}

void InstallScriptComponentRules()
{
    SetScriptComponentRules(&gRules);
}

void RemoveScriptComponentRules()
{
    // The slot is emptied only while it holds this object, so rules installed by someone else stay
    // in place.
    if (GetScriptComponentRules() == &gRules)
        SetScriptComponentRules(nullptr);
}
