/*
 * Declares the calls with which script tests step 3D and 2D physics by hand and set up the
 * components and meshes involved.
 */
#pragma once
// The physics passes that the C# tests drive.
#include <string>

#include "Mono/ScriptingTypes.h"

void PhysicsTest_Step(int count);
void PhysicsTest_Step2D(int count);
void PhysicsTest_SetRaycastsHitTriggers(bool hit);
float PhysicsTest_FixedDeltaTime();
ScriptingObjectPtr PhysicsTest_AddAlone(ScriptingObjectPtr gameObject, const std::string& className);
ScriptingObjectPtr PhysicsTest_SquareMesh();
void PhysicsTest_SetSkinnedMesh(ScriptingObjectPtr renderer, ScriptingObjectPtr mesh);
