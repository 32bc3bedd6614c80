/*
 * Defines the registration entries of the test classes and the fixture that starts and stops the
 * object runtime around each test.
 */
#include "ObjectTestClasses.h"

#include "ObjectModel/ClassRegistry.h"

int gTestThingDestroyed = 0;

TestThing::~TestThing()
{
    ++gTestThingDestroyed;
}

ORBEL_IMPLEMENT_CLASS(TestThing)
ORBEL_IMPLEMENT_CLASS(TestLeaf)
ORBEL_IMPLEMENT_CLASS(TestShape)
ORBEL_IMPLEMENT_CLASS(TestCircle)
ORBEL_IMPLEMENT_CLASS(TestAsset)

void ObjectRuntimeTest::SetUp()
{
    gTestThingDestroyed = 0;
    InitObjectRuntime();
    // Leaf before its base: the base is registered on demand.
    RegisterClass_TestLeaf();
    RegisterClass_TestThing();
    RegisterClass_TestCircle();
    RegisterClass_TestShape();
    RegisterClass_TestAsset();
    RegisterClass_NamedObject();
    RegisterClass_EditorExtension();
    RunClassRegistrations();
}

void ObjectRuntimeTest::TearDown()
{
    // Runs while the runtime still exists, since the next call takes it down.
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}
