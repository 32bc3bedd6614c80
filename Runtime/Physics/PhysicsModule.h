#pragma once

// Start-up and shut-down of the physics kit: the SDK, the scenes the engine simulates in and
// the two module interfaces (IPhysics, IRaycast) through which code below this module reaches
// physics. The initialise and clean-up routines are the PhysicsManager class's hooks. Main
// thread only.

class KitSDK;
class KitScene;
struct CollisionRecord;

void PhysicsModuleInitialize();
void PhysicsModuleCleanup();

// Creates the second scene when it does not exist yet, then the main scene, and empties the
// cloth scene slots.
void CreatePhysicsScenes();
// After a level was unloaded: when the main scene holds no actor, static shape or joint, it is
// made anew (materials and settings carried over).
void RebuildPhysicsScenesWhenEmpty();

// Null while the kit could not be started.
KitSDK* GetPhysicsSDK();
KitScene* GetMainScene();
KitScene* GetSecondScene();

// Cloth scenes are made on demand, one slot per cloth worker.
int GetClothSceneSlotCount();
KitScene* GetClothSceneSlot(int index);
// The scene a new skinned cloth goes into: an empty slot gets a new scene, else the slot whose
// scene simulates the fewest cloth particles (the earlier one of equals). Null without an SDK.
KitScene* PickClothScene();
// The cloth step releases the scene of a slot that holds no cloth.
void ReleaseClothSceneSlot(int index);

// Test hooks: the processor count the cloth slots are sized from (null restores the machine's),
// and a start-up that finds the kit refusing to start.
typedef int (*ProcessorCountSource)();
void SetPhysicsProcessorCountSource(ProcessorCountSource source);
void SetPhysicsKitStartFailsForTests(bool fail);

// Turns a collision record into the script object that collision messages hand to scripts, in
// the receiver's perspective (the record says which side is told); the script bindings install
// it. IPhysics::ConvertNativeCollision answers null while none is installed.
typedef void* (*CollisionConverter)(const CollisionRecord& record);
void SetCollisionConverter(CollisionConverter converter);

// The module's class-registration routine for the module table.
void RegisterPhysicsClasses();
