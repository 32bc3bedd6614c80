#pragma once
// The component rules of game objects: which component classes need another one beside them,
// which cannot live together, and which may appear more than once; the check that plans an
// addition under those rules, and the check before a component is taken off.
#include <string>
#include <vector>

class Component;
class GameObject;

// The script runtime's class handle, opaque here (the script host gives and reads them).
typedef struct _MonoClass MonoClass;
using ScriptingClassPtr = MonoClass*;

// Class ID of script components (MonoBehaviour).
enum { kScriptComponentClassID = 114 };

// One component to create: its class and, for a script component, its script class (null for
// every other class).
struct ComponentPlanEntry
{
    int classID;
    ScriptingClassPtr scriptClass;
};
typedef std::vector<ComponentPlanEntry> ComponentPlan;

// What the rules need of the script host for script components; installed while the script
// runtime runs. While the slot is empty script components pass no script checks, are created
// without a script and have no declared requirements.
class IScriptComponentRules
{
public:
    virtual ~IScriptComponentRules();
    // The checks of a script component with the script class: its kind, single inclusion and
    // its declared requirements, each planned through CheckAndPlanAddComponent with the same
    // lists. False with the reason in `error` (when given).
    virtual bool CheckAndPlanScript(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentPlan& addOrder,
                                    ComponentPlan& planned, std::string* error) = 0;
    // Gives a new script component its script: the script asset of the class when there is
    // one, else an instance of the class.
    virtual void SetUpScriptComponent(Component& behaviour, ScriptingClassPtr scriptClass) = 0;
    // The class of the loaded script asset whose class name is `name`; null when none.
    virtual ScriptingClassPtr FindScriptClassByName(const char* name) = 0;
    // The script class of a script component; null when it has no script instance.
    virtual ScriptingClassPtr GetScriptClass(Component& behaviour) = 0;
    virtual std::string GetScriptClassName(ScriptingClassPtr scriptClass) = 0;
    // True when the script component `entry` declares a requirement that `component` alone
    // meets on their game object (no other component than the two meets it).
    virtual bool ScriptNeedsComponent(Component& entry, Component& component) = 0;
};
IScriptComponentRules* GetScriptComponentRules();
void SetScriptComponentRules(IScriptComponentRules* rules);

// Each set is sorted ascending without duplicates; built on the first query.
const std::vector<int>& FindRequiredComponentClasses(int classID);
const std::vector<int>& FindConflictingComponentClasses(int classID);
bool DoesComponentAllowMultipleInclusion(int classID);

// True when the class (with its script class for a script component) may be added; `addOrder`
// then lists every component to create, each needed one before the one that needs it and the
// requested one last. `planned` records what will exist after the request. False with the
// reason in `error` (when given); the game object is left as it was.
bool CheckAndPlanAddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, ComponentPlan& addOrder,
                              ComponentPlan& planned, std::string* error);
// False for an abstract class, naming its concrete classes in `error`.
bool RequireConcreteComponentClass(GameObject& gameObject, int classID, std::string* error);

// Checks, plans and creates: the needed components first (a failure there is logged and the
// rest goes on), then the requested one, which is returned; null with the reason.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error);

// Forgets the tables; the next query builds them from the classes registered then.
void ClearComponentRequirementTables();

// The class name; for a script component its script class name followed by " (Script)".
std::string GetComponentDisplayName(Component& component);
// The registered name of the class, or "" for an unknown class ID.
const char* ClassNameOrEmpty(int classID);
