#include "PhysicsTestNatives.h"

#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsStep.h"
#include "Scene/BehaviourManager.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"

void PhysicsTest_Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        GetFixedBehaviourManager().Update();
        PhysicsFixedStep();
    }
}

void PhysicsTest_SetRaycastsHitTriggers(bool hit)
{
    GetPhysicsManager().SetRaycastsHitTriggers(hit);
}

float PhysicsTest_FixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}

ScriptingObjectPtr PhysicsTest_AddAlone(ScriptingObjectPtr gameObject, const std::string& className)
{
    GameObject* target = ScriptingObjectToNative<GameObject>(gameObject);
    const int classID = Object::ClassIDOfName(className.c_str());
    if (target == nullptr || classID < 0)
        return nullptr;
    Component* component = AddComponentByClassID(*target, classID, nullptr);
    return component != nullptr ? ObjectToScriptingObject(component) : nullptr;
}
