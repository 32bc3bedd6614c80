/*
 * Reads and writes the asset list after the base class's fields; that order is the stored layout.
 */
#include "Player/PreloadData.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(PreloadData)

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Assets);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(PreloadData)
