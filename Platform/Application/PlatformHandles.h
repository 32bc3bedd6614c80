#pragma once
// Platform objects that native code hands to scripts as plain pointers: errors (a domain, a code,
// an optional description and failure reason) and notifications (a name). Each carries a
// reference count that any thread may change; the release that reaches 0 deletes the object.
// Objects are made with one reference, which their maker holds.
#include <atomic>
#include <cstdint>
#include <string>

#include "Foundation/Memory/MemoryLabels.h"

template <class T> void DeleteWithLabel(T* p, MemoryLabel label);

class RetainedPlatformObject
{
public:
    RetainedPlatformObject(const RetainedPlatformObject&) = delete;
    RetainedPlatformObject& operator=(const RetainedPlatformObject&) = delete;

    void Retain();
    void Release();
    int GetRetainCount() const { return m_RetainCount.load(); }

protected:
    RetainedPlatformObject() = default;
    // Only the last Release deletes.
    virtual ~RetainedPlatformObject() = default;
    template <class T> friend void DeleteWithLabel(T* p, MemoryLabel label);

private:
    std::atomic<int> m_RetainCount{1};
};

class PlatformError : public RetainedPlatformObject
{
public:
    // Null texts mean "none".
    static PlatformError* Create(const std::string& domain, int32_t code, const char* description, const char* failureReason);

    const std::string& GetDomain() const { return m_Domain; }
    int32_t GetCode() const { return m_Code; }
    // NUL-terminated UTF-8, valid while the object lives; null when there is none.
    const char* GetLocalizedDescription() const { return m_HasDescription ? m_Description.c_str() : nullptr; }
    const char* GetLocalizedFailureReason() const { return m_HasReason ? m_Reason.c_str() : nullptr; }

private:
    PlatformError() = default;
    ~PlatformError() override = default;

    std::string m_Domain;
    int32_t m_Code = 0;
    std::string m_Description;
    std::string m_Reason;
    bool m_HasDescription = false;
    bool m_HasReason = false;
};

class PlatformNotificationHandle : public RetainedPlatformObject
{
public:
    static PlatformNotificationHandle* Create(const std::string& name);
    // NUL-terminated UTF-8, valid while the object lives.
    const char* GetName() const { return m_Name.c_str(); }

private:
    PlatformNotificationHandle() = default;
    ~PlatformNotificationHandle() override = default;

    std::string m_Name;
};
