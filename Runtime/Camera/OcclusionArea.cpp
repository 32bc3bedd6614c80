/*
 * Serializes the area's box and view-volume flag and resets them to their defaults.
 */
#include "Camera/OcclusionArea.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(OcclusionArea)

template<class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    TRANSFER(m_Size);
    TRANSFER(m_Center);
    TRANSFER(m_IsViewVolume);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

void OcclusionArea::Reset()
{
    Super::Reset();
    // A reset area is a unit box marked as a view volume, while the header's initial values give
    // it no size and no mark.
    m_Size = {1.0f, 1.0f, 1.0f};
    m_Center = {0.0f, 0.0f, 0.0f};
    m_IsViewVolume = true;
}
