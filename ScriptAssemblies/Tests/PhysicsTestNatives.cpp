/*
 * Steps the physics by hand and builds the objects that physics tests need. Game objects,
 * components and meshes cross as scripting objects, are turned into native ones on the way in and
 * wrapped again on the way out. The steps and settings act on the engine's own managers, so their
 * effects last beyond the call.
 */
#include "PhysicsTestNatives.h"

#include "Foundation/Math/Vector2.h"
#include "Meshes/Mesh.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsStep.h"
#include "Physics2D/Physics2DManager.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/BehaviourManager.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"

// Steps the 2D manager alone, without the fixed behaviours that PhysicsTest_Step runs; with no 2D
// manager it does nothing.
void PhysicsTest_Step2D(int count)
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        for (int i = 0; i < count; ++i)
            manager->Step();
}

void PhysicsTest_Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Fixed behaviours run before the physics in each round, so what they change is in place
        // for the step that follows.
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
    // An unknown class name gives a negative ID and so a null answer.
    if (target == nullptr || classID < 0)
        return nullptr;
    Component* component = AddComponentByClassID(*target, classID, nullptr);
    return component != nullptr ? ObjectToScriptingObject(component) : nullptr;
}

ScriptingObjectPtr PhysicsTest_SquareMesh()
{
    // A 2 by 2 square in the plane y = 0, made of two triangles that share no vertices, so a
    // corner can have two UVs: (2, 0, 0) has (0.4, 0.8) in the first triangle and (0.5, 0.5) in
    // the second.
    static const Vector3f kPositions[6] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    static const Vector2f kUV[6] = {{0.1f, 0.2f}, {0.9f, 0.3f}, {0.4f, 0.8f}, {0.5f, 0.5f}, {0.2f, 0.9f}, {0.7f, 0.1f}};
    static const int32_t kTriangles[6] = {0, 1, 2, 3, 4, 5};
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->OnLoadedOrCreated(kDidCopyOrCreate);
    mesh->SetVertices(kPositions, 6);
    mesh->SetUv(0, kUV, 6);
    mesh->SetIndicesFromScript(kTriangles, 6, 0, kTopologyTriangles);
    return ObjectToScriptingObject(mesh);
}

void PhysicsTest_SetSkinnedMesh(ScriptingObjectPtr renderer, ScriptingObjectPtr mesh)
{
    if (SkinnedMeshRenderer* target = ScriptingObjectToNative<SkinnedMeshRenderer>(renderer))
        target->SetMesh(PPtr<Mesh>(ScriptingObjectToNative<Mesh>(mesh)));
}
