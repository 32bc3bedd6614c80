/*
 * Gives objects a name held in a SharedNameString, assigned under the object's own memory label
 * and serialized after the base class data.
 */
#include "ObjectModel/NamedObject.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include "Foundation/Utilities/LabelledString.h"

#include <cstring>

ORBEL_IMPLEMENT_CLASS(EditorExtension)
ORBEL_IMPLEMENT_CLASS(NamedObject)

NamedObject::~NamedObject()
{
    m_Name.Release();
}

void NamedObject::SetName(const char* name)
{
    // Null counts as the empty name, since strcmp needs a real string.
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}

// One field, m_Name, stored as a "string"; references: none.
template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    // The transfer works on a temporary copy; m_Name changes afterwards, and only when reading.
    EngineString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name", kMetaBaseField);
    if constexpr (TransferFunction::IsReading())
        m_Name.Assign(name.c_str(), GetMemoryLabel());
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
