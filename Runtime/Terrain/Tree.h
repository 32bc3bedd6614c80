#pragma once

#include "Scene/GameObject.h"

// Puts the current wind into the mesh renderer of a tree object before the tree is drawn, as
// the vector "_Wind" in the game object's local space.
class Tree : public Component
{
    ORBEL_CLASS(Tree, Component, 193)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    Tree(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    // Asks for "OnWillRenderObject".
    uint32_t GetMessageInterest() override { return 16; }
    void OnWillRenderObject();
};

ORBEL_DECLARE_CLASS_ENTRY(Tree);
