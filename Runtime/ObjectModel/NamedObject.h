#pragma once

#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/SharedNameString.h"

// Base of every named asset: materials, meshes, textures, fonts, shaders and the rest.
class NamedObject : public EditorExtension
{
    ORBEL_ABSTRACT_CLASS(NamedObject, EditorExtension, 130)
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~NamedObject() override;

    const char* GetName() const override { return m_Name.c_str(); }
    // Keeps the current value when the text is unchanged; else assigns it under the
    // object's own label.
    void SetName(const char* name) override;

    const SharedNameString& GetNameString() const { return m_Name; }

    ORBEL_DECLARE_OBJECT_SERIALIZE()

protected:
    SharedNameString m_Name;
};

ORBEL_DECLARE_CLASS_ENTRY(NamedObject);
