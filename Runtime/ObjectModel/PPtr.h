#pragma once

#include "ObjectModel/Object.h"

#include <cstdint>
#include <string>

// Loads a file-backed object by instance ID through the persistent manager; null for IDs
// of 0 or less and when no persistent manager is installed. Main thread only.
Object* LoadObjectByInstanceID(int instanceID);
// The live object, or the loaded one; safe on any thread.
Object* ObjectFromInstanceIDAnyThread(int instanceID);

// Filled by the persistent manager when it is created.
struct PersistentObjectLoader
{
    Object* (*findOrLoadObject)(int instanceID);
    Object* (*findOrLoadObjectThreadSafe)(int instanceID);
};
void SetPersistentObjectLoader(const PersistentObjectLoader* loader);

// The instance ID's object when it is an Object of class ID `classID` or derived from it.
Object* ResolveInstanceID(int instanceID, int classID);

// The class a reference names: the target class's own ID and name. A module below the
// target's declares a specialization for a class it can only forward-declare.
template<class T>
struct PPtrTargetClass
{
    static constexpr int kClassID = T::kClassID;
    static constexpr const char* kClassName = T::kClassName;
};

// Persistent pointer: in memory the target's instance ID, in files (m_FileID, m_PathID).
// Resolving it loads the target on demand.
template<class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    // Null for a null reference, a target that cannot be had, or one of another class
    // (stored data may name any object).
    T* Resolve() const { return static_cast<T*>(ResolveInstanceID(m_InstanceID, PPtrTargetClass<T>::kClassID)); }
    T* operator->() const { return Resolve(); }
    explicit operator bool() const { return Resolve() != nullptr; }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString()
    {
        static const std::string name = std::string("PPtr<") + PPtrTargetClass<T>::kClassName + ">";
        return name.c_str();
    }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferPPtr(m_InstanceID); }

private:
    int32_t m_InstanceID = 0;
};

// Lazy reference: one pointer-sized word that is null, a pointer to the live object
// (lowest bit clear) or an instance ID not yet resolved (lowest bit set). Stored like a PPtr.
template<class T>
class LazyPPtr
{
public:
    LazyPPtr() = default;
    LazyPPtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    bool IsUnresolved() const { return (m_Word & 1) != 0; }
    int GetInstanceID() const
    {
        if (IsUnresolved())
            return int(intptr_t(m_Word & ~uintptr_t(1)));
        return m_Word ? reinterpret_cast<T*>(m_Word)->GetInstanceID() : 0;
    }
    void SetUnresolved(int instanceID) { m_Word = uintptr_t(intptr_t(instanceID)) | 1; }
    // Resolves an unresolved word once and keeps the pointer (or null).
    T* Resolve()
    {
        if (IsUnresolved())
            m_Word = reinterpret_cast<uintptr_t>(PPtr<T>(GetInstanceID()).Resolve());
        return reinterpret_cast<T*>(m_Word);
    }
    T* operator->() { return Resolve(); }
    uintptr_t GetWord() const { return m_Word; }

    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        int32_t instanceID = GetInstanceID();
        transfer.TransferPPtr(instanceID);
        if constexpr (TransferFunction::IsReading())
            SetUnresolved(instanceID);
        else if constexpr (TransferFunction::IsRemapping())
        {
            if (transfer.IsReadBack())
                SetUnresolved(instanceID);
        }
    }

private:
    uintptr_t m_Word = 0;
};
