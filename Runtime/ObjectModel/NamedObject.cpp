#include "ObjectModel/NamedObject.h"

#include "ObjectModel/ClassRegistry.h"

#include <cstring>

ORBEL_IMPLEMENT_CLASS(EditorExtension)
ORBEL_IMPLEMENT_CLASS(NamedObject)

NamedObject::~NamedObject()
{
    m_Name.Release();
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}
