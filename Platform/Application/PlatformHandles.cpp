/*
 * Makes the error and notification objects with their starting count of one, and deletes them
 * through the labelled allocator when that count runs out.
 */
#include "Application/PlatformHandles.h"

#include "Foundation/Memory/Allocation.h"

void RetainedPlatformObject::Retain()
{
    m_RetainCount.fetch_add(1);
}

void RetainedPlatformObject::Release()
{
    // fetch_sub answers the count before the subtraction, so 1 means this call reached 0.
    if (m_RetainCount.fetch_sub(1) == 1)
        ORBEL_DELETE(this, kMemDefault);
}

PlatformError* PlatformError::Create(const std::string& domain, int32_t code, const char* description,
                                     const char* failureReason)
{
    PlatformError* error = ORBEL_NEW(PlatformError, kMemDefault)();
    error->m_Domain = domain;
    error->m_Code = code;
    // Tells a null text from an empty one, which the stored string alone could not.
    error->m_HasDescription = description != nullptr;
    error->m_Description = description ? description : "";
    error->m_HasReason = failureReason != nullptr;
    error->m_Reason = failureReason ? failureReason : "";
    return error;
}

PlatformNotificationHandle* PlatformNotificationHandle::Create(const std::string& name)
{
    PlatformNotificationHandle* notification = ORBEL_NEW(PlatformNotificationHandle, kMemDefault)();
    notification->m_Name = name;
    return notification;
}
