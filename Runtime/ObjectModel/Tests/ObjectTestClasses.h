#pragma once

// A small class tree for the object-model tests, on class IDs the engine leaves unused:
//   Object(0) <- EditorExtension(18) <- TestThing(7) <- TestLeaf(10)
//                EditorExtension(18) <- TestShape(14, abstract) <- TestCircle(16)
//                EditorExtension(18) <- NamedObject(130, abstract) <- TestAsset(22)

#include "ObjectModel/NamedObject.h"

#include <gtest/gtest.h>

class TestThing : public EditorExtension
{
    ORBEL_CLASS(TestThing, EditorExtension, 7)
    TestThing(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~TestThing() override;
    int m_Payload[8] = {};
};

class TestLeaf : public TestThing
{
    ORBEL_CLASS(TestLeaf, TestThing, 10)
    TestLeaf(MemoryLabel label, ObjectCreationMode mode) : TestThing(label, mode) {}
};

class TestShape : public EditorExtension
{
    ORBEL_ABSTRACT_CLASS(TestShape, EditorExtension, 14)
    TestShape(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    virtual float Area() const = 0;
};

class TestCircle : public TestShape
{
    ORBEL_CLASS(TestCircle, TestShape, 16)
    TestCircle(MemoryLabel label, ObjectCreationMode mode) : TestShape(label, mode) {}
    float Area() const override { return 3.0f; }
};

class TestAsset : public NamedObject
{
    ORBEL_CLASS(TestAsset, NamedObject, 22)
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};

ORBEL_DECLARE_CLASS_ENTRY(TestThing);
ORBEL_DECLARE_CLASS_ENTRY(TestLeaf);
ORBEL_DECLARE_CLASS_ENTRY(TestShape);
ORBEL_DECLARE_CLASS_ENTRY(TestCircle);
ORBEL_DECLARE_CLASS_ENTRY(TestAsset);

// Counts destructor runs of TestThing and its subclasses.
extern int gTestThingDestroyed;

// Object runtime up with the test classes registered and the derivation table built; torn
// down after each test, so every test starts with fresh instance IDs.
class ObjectRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
