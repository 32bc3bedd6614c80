#pragma once

#include "ObjectModel/Object.h"

// Base of game objects, components and named assets; adds no field.
class EditorExtension : public Object
{
    ORBEL_CLASS(EditorExtension, Object, 18)
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    ~EditorExtension() override = default;
};

ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
