#pragma once
// The component rules of game objects: which component classes need another one beside them,
// which cannot live together, and which may appear more than once; the check that plans an
// addition under those rules, and the check before a component is taken off.
#include <string>
#include <vector>

class Component;
class GameObject;

// Each set is sorted ascending without duplicates; built on the first query.
const std::vector<int>& FindRequiredComponentClasses(int classID);
const std::vector<int>& FindConflictingComponentClasses(int classID);
bool DoesComponentAllowMultipleInclusion(int classID);

// True when the class may be added; `addOrder` then lists every class to create, each needed
// class before the one that needs it and the requested class last. `planned` records what
// will exist after the request. False with the reason in `error` (when given).
bool CheckAndPlanAddComponent(GameObject& gameObject, int classID, std::vector<int>& addOrder,
                              std::vector<int>& planned, std::string* error);
// False for an abstract class, naming its concrete classes in `error`.
bool RequireConcreteComponentClass(GameObject& gameObject, int classID, std::string* error);

// Checks, plans and creates: the needed components first (a failure there is logged and the
// rest goes on), then the requested one, which is returned; null with the reason.
Component* AddComponentWithChecks(GameObject& gameObject, int classID, std::string* error);

// Forgets the tables; the next query builds them from the classes registered then.
void ClearComponentRequirementTables();

// The class name, used in the removal messages.
std::string GetComponentDisplayName(Component& component);
// The registered name of the class, or "" for an unknown class ID.
const char* ClassNameOrEmpty(int classID);
