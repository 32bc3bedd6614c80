/*
 * Decides whether a component class may join a game object, and creates it together with the
 * components it needs. Rules written as class names are expanded on the first query into tables
 * keyed by class ID, which later queries only look up. Adding has two phases: a recursive check
 * builds an ordered plan without touching the game object, and creation starts only when the whole
 * plan has passed. Script components are checked further by a rules object that the script host
 * installs.
 */
#include "Scene/ComponentRequirements.h"

#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace
{
// The list does not own its names, so rules belong in constants that live as long as the program,
// like the ones below.
typedef std::initializer_list<const char*> Names;

// Each class in the first list is paired with each class in the second.
struct Rule
{
    Names classes;
    Names others;
};

// These are direct needs only; the planner follows chains by recursion. Rows add up: Joint2D is in
// two rows and so needs both Transform and Rigidbody2D. A need is also met by a component of a
// class derived from the named one.
const Rule kRequires[] = {
    {{"Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter", "WorldParticleCollider", "ParticleSystem",
      "ParticleSystemRenderer", "Camera", "Light", "SpriteRenderer", "Rigidbody", "Rigidbody2D", "Collider2D", "Joint2D",
      "GUIElement", "AudioSource", "AudioListener", "AudioReverbZone", "TextMesh", "Collider", "Halo", "Cloth"},
     {"Transform"}},
    {{"Joint2D"}, {"Rigidbody2D"}},
    {{"AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter", "AudioReverbFilter", "AudioHighPassFilter",
      "AudioChorusFilter"},
     {"AudioBehaviour"}},
    {{"TextMesh"}, {"MeshRenderer"}},
    {{"Joint", "ConstantForce"}, {"Rigidbody"}},
    {{"FlareLayer", "GUILayer"}, {"Camera"}},
    {{"Canvas"}, {"RectTransform"}},
    {{"ClothRenderer"}, {"InteractiveCloth"}},
    {{"SkinnedCloth"}, {"SkinnedMeshRenderer"}},
};

// Every conflict is written in both directions, because the check reads only the conflicts of the
// class being added. Without the mirrored row, adding a MeshFilter beside a SpriteRenderer would
// fail while the reverse order passed.
const Rule kConflicts[] = {
    {{"MeshFilter", "MeshRenderer"}, {"SpriteRenderer"}},
    {{"SpriteRenderer"}, {"MeshFilter", "MeshRenderer"}},
    {{"Rigidbody", "Collider", "Joint", "ConstantForce"}, {"Rigidbody2D", "Collider2D", "Joint2D"}},
    {{"Rigidbody2D", "Collider2D", "Joint2D"}, {"Rigidbody", "Collider", "Joint", "ConstantForce"}},
};

// Unlike the rules above, these names are not extended to derived classes, so each class that may
// appear more than once has to be listed itself.
const Names kMultipleInclusion = {
    "SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D", "HingeJoint", "FixedJoint",
    "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource", "OffMeshLink", "Skybox", "MonoBehaviour",
    "NetworkView", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "CircleCollider2D",
    "BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D"};

struct RequirementTables
{
    bool built = false;
    std::map<int, std::vector<int>> required;
    std::map<int, std::vector<int>> conflicting;
    // Sorted, because DoesComponentAllowMultipleInclusion searches it by halves.
    std::vector<int> multiple;
};

RequirementTables& Tables()
{
    static RequirementTables tables;
    return tables;
}

// Inserting 8 into {4, 20} gives {4, 8, 20}; inserting 20 again changes nothing. Overlapping rules
// can therefore name the same class twice.
void InsertSorted(std::vector<int>& set, int classID)
{
    auto at = std::lower_bound(set.begin(), set.end(), classID);
    if (at == set.end() || *at != classID)
        set.insert(at, classID);
}

// Gives -1 both for an unknown name and for a known class that is not registered.
int RegisteredClassID(const char* name)
{
    const int classID = Object::ClassIDOfName(name);
    return classID >= 0 && IsClassRegistered(classID) ? classID : -1;
}

// Every registered class derived from each named class (itself and abstract ones included)
// gets each other named class; names that are not registered classes are skipped.
void AddRules(std::map<int, std::vector<int>>& table, const Rule& rule)
{
    for (const char* name : rule.classes)
    {
        const int base = RegisteredClassID(name);
        if (base < 0)
            continue;
        std::vector<int> derived;
        Object::CollectDerivedClassIDs(base, derived, 0);
        for (const char* otherName : rule.others)
        {
            const int other = RegisteredClassID(otherName);
            if (other < 0)
                continue;
            // Indexing creates the class's set on its first rule; later rules extend the same set.
            for (int classID : derived)
                InsertSorted(table[classID], other);
        }
    }
}

RequirementTables& BuiltTables()
{
    RequirementTables& tables = Tables();
    if (tables.built)
        return tables;
    // From here on the tables are fixed: a class registered later has no rules until
    // ClearComponentRequirementTables resets the flag.
    tables.built = true;
    tables.required.clear();
    tables.conflicting.clear();
    tables.multiple.clear();
    for (const Rule& rule : kRequires)
        AddRules(tables.required, rule);
    for (const Rule& rule : kConflicts)
        AddRules(tables.conflicting, rule);
    for (const char* name : kMultipleInclusion)
        if (const int classID = RegisteredClassID(name); classID >= 0)
            InsertSorted(tables.multiple, classID);
    return tables;
}

// Classes without rules share one empty set, so a reference can be returned without adding an
// entry to the table.
const std::vector<int>& Lookup(const std::map<int, std::vector<int>>& table, int classID)
{
    static const std::vector<int> kNone;
    auto found = table.find(classID);
    return found == table.end() ? kNone : found->second;
}

bool HasComponentDerivedFrom(GameObject& gameObject, int classID)
{
    return gameObject.CountDerivedComponents(classID) > 0;
}

// The result is false in every case, so a check can report and return in one statement. The text
// is dropped when the caller passed no string.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

const std::vector<int>& FindRequiredComponentClasses(int classID)
{
    return Lookup(BuiltTables().required, classID);
}

const std::vector<int>& FindConflictingComponentClasses(int classID)
{
    return Lookup(BuiltTables().conflicting, classID);
}

bool DoesComponentAllowMultipleInclusion(int classID)
{
    const std::vector<int>& multiple = BuiltTables().multiple;
    return std::binary_search(multiple.begin(), multiple.end(), classID);
}

// The planner cannot choose among the concrete classes of an abstract need, so the user is told to
// add one first. Two of them, A and B, appear in the message as 'A' or 'B'. A class without a
// record passes here.
bool RequireConcreteComponentClass(GameObject& gameObject, int classID, std::string* error)
{
    const ClassRecord* record = Object::FindClassRecord(classID);
    if (!record || !record->isAbstract)
        return true;
    std::vector<int> concrete;
    Object::CollectDerivedClassIDs(classID, concrete, 1);
    std::string names;
    for (int derived : concrete)
        names += (names.empty() ? "'" : " or '") + std::string(ClassNameOrEmpty(derived)) + "'";
    return Fail(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                                    names.c_str(), gameObject.GetName()));
}

// The two lists fill in opposite order. For a FlareLayer on a game object with only a Transform,
// `planned` receives FlareLayer and then Camera, while `addOrder` receives Camera and then
// FlareLayer. Callers start with both lists empty; the recursion passes the same ones on.
bool CheckAndPlanAddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, ComponentPlan& addOrder,
                              ComponentPlan& planned, std::string* error)
{
    const char* name = ClassNameOrEmpty(classID);
    const char* owner = gameObject.GetName();
    if (!IsDerivedFrom(classID, Component::kClassID))
        return Fail(error, FormatString("Can't add component because '%s' is not derived from Component.", name));

    const std::vector<int>& conflicts = FindConflictingComponentClasses(classID);
    // Matching goes by derivation, so an existing component of any class derived from a
    // conflicting one blocks the addition.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        for (int conflict : conflicts)
            if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), conflict))
                return Fail(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' "
                                                "derived component!",
                                                name, owner, ClassNameOrEmpty(gameObject.GetComponentClassIDAtIndex(i))));
    // Components planned earlier in the same request do not exist yet, so the loop above cannot
    // see them.
    for (const ComponentPlanEntry& entry : planned)
        for (int conflict : conflicts)
            if (IsDerivedFrom(entry.classID, conflict))
                return Fail(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                                "component!",
                                                name, owner, ClassNameOrEmpty(conflict)));

    // An existing component of a derived class counts as a duplicate too, but one of a base class
    // does not.
    if (HasComponentDerivedFrom(gameObject, classID) && !DoesComponentAllowMultipleInclusion(classID))
        return Fail(error, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                        "game object!",
                                        name, owner));
    const int kGeneratedPrefabHideFlag = 8;
    // Both conditions must hold. Flags of 12 contain bit 8 and block a persistent object, flags of
    // 4 do not, and an object that is not persistent passes with either.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) != 0)
        return Fail(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                        "can only be modified through an AssetPostprocessor.",
                                        name, owner));
    const ClassRecord* record = Object::FindClassRecord(classID);
    if (record && record->isAbstract)
        return Fail(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                        "that is derived from '%s' instead.",
                                        name, name));

    // Recorded before its needs are visited. If two classes need each other, the second finds the
    // first here and the recursion ends.
    planned.push_back({classID, scriptClass});
    for (int required : FindRequiredComponentClasses(classID))
    {
        bool satisfied = HasComponentDerivedFrom(gameObject, required);
        for (const ComponentPlanEntry& entry : planned)
            satisfied = satisfied || IsDerivedFrom(entry.classID, required);
        if (satisfied)
            continue;
        // The abstract check runs first because its message names classes the user can add; the
        // recursive call would only report that the needed class is abstract.
        if (!RequireConcreteComponentClass(gameObject, required, error) ||
            !CheckAndPlanAddComponent(gameObject, required, nullptr, addOrder, planned, error))
            return false;
    }
    // Runs before the script itself is appended, so components planned for its declared
    // requirements are created ahead of it.
    if (classID == kScriptComponentClassID)
        if (IScriptComponentRules* rules = GetScriptComponentRules())
            if (!rules->CheckAndPlanScript(gameObject, scriptClass, addOrder, planned, error))
                return false;
    addOrder.push_back({classID, scriptClass});
    return true;
}

Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error)
{
    ComponentPlan addOrder, planned;
    if (!CheckAndPlanAddComponent(gameObject, classID, scriptClass, addOrder, planned, error))
        return nullptr;
    // Stops before the last entry, which is the requested component. A plan of three creates
    // entries 0 and 1 here; a plan that passed has at least one entry.
    for (size_t i = 0; i + 1 < addOrder.size(); ++i)
    {
        // A needed component's failure goes to its own string and the log, leaving the caller's
        // error for the requested component.
        std::string own;
        if (!AddComponentByClassID(gameObject, addOrder[i].classID, addOrder[i].scriptClass, &own))
            ErrorString(own.c_str());
    }
    return AddComponentByClassID(gameObject, addOrder.back().classID, addOrder.back().scriptClass, error);
}

// References returned earlier by the two Find functions are invalid after this.
void ClearComponentRequirementTables()
{
    Tables() = RequirementTables(); // releases the tables' storage too
}

std::string GetComponentDisplayName(Component& component)
{
    // Without installed rules, or without a script class on the component, the name falls back to
    // the plain class name.
    if (component.GetClassID() == kScriptComponentClassID)
        if (IScriptComponentRules* rules = GetScriptComponentRules())
            if (ScriptingClassPtr scriptClass = rules->GetScriptClass(component))
                return rules->GetScriptClassName(scriptClass) + " (Script)";
    return Object::GetClassName(&component);
}

namespace
{
// Not owned: replacing the pointer deletes nothing, so the installer must clear it before its
// rules object goes away.
IScriptComponentRules* gScriptComponentRules = nullptr;
}

IScriptComponentRules::~IScriptComponentRules() = default;

IScriptComponentRules* GetScriptComponentRules()
{
    return gScriptComponentRules;
}

void SetScriptComponentRules(IScriptComponentRules* rules)
{
    gScriptComponentRules = rules;
}

// The result is never null, so callers can format it with %s or build a std::string from it.
const char* ClassNameOrEmpty(int classID)
{
    const char* name = Object::ClassNameOfID(classID);
    return name ? name : "";
}
