#include "Foundation/Memory/TLSAllocator.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StackAllocator.h"

#include <pthread.h>

namespace
{
pthread_key_t s_Key;
pthread_once_t s_KeyOnce = PTHREAD_ONCE_INIT;
std::atomic<int> s_InstanceCount{0};

void CreateKey()
{
    pthread_key_create(&s_Key, nullptr);
}

pthread_key_t Key()
{
    pthread_once(&s_KeyOnce, CreateKey);
    return s_Key;
}
} // namespace

template<class T>
TLSAllocator<T>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    if (s_InstanceCount.load() > 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
    s_InstanceCount.fetch_add(1);
    for (auto& entry : m_Allocators)
        entry.store(nullptr, std::memory_order_relaxed);
}

template<class T>
TLSAllocator<T>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

template<class T>
T* TLSAllocator<T>::GetCurrentAllocator()
{
    return static_cast<T*>(pthread_getspecific(Key()));
}

template<class T>
bool TLSAllocator<T>::Owns(T* allocator, const void* p)
{
    return allocator && (p == allocator->Top() || allocator->Contains(p));
}

template<class T>
void* TLSAllocator<T>::Allocate(size_t size, int alignment)
{
    T* allocator = GetCurrentAllocator();
    return allocator ? allocator->Allocate(size, alignment) : nullptr;
}

template<class T>
void* TLSAllocator<T>::Reallocate(void* p, size_t size, int alignment)
{
    T* allocator = GetCurrentAllocator();
    return Owns(allocator, p) ? allocator->Reallocate(p, size, alignment) : nullptr;
}

template<class T>
void TLSAllocator<T>::Deallocate(void* p)
{
    if (T* allocator = GetCurrentAllocator())
        allocator->Deallocate(p);
}

template<class T>
bool TLSAllocator<T>::TryDeallocate(void* p)
{
    T* allocator = GetCurrentAllocator();
    if (!Owns(allocator, p))
        return false;
    allocator->Deallocate(p);
    return true;
}

template<class T>
bool TLSAllocator<T>::Contains(const void* p)
{
    return Owns(GetCurrentAllocator(), p);
}

template<class T>
bool TLSAllocator<T>::IsActive()
{
    return GetCurrentAllocator() != nullptr;
}

// The sums read every thread's entry without a lock: approximate while threads start or stop.
template<class T>
size_t TLSAllocator<T>::SumOverThreads(size_t (T::*figure)())
{
    size_t total = 0;
    for (auto& entry : m_Allocators)
        if (T* allocator = entry.load(std::memory_order_acquire))
            total += (allocator->*figure)();
    return total;
}

template<class T>
size_t TLSAllocator<T>::AllocatedBytes()
{
    return SumOverThreads(&T::AllocatedBytes);
}

template<class T>
size_t TLSAllocator<T>::AllocatedBytesWithOverhead()
{
    return SumOverThreads(&T::AllocatedBytesWithOverhead);
}

template<class T>
size_t TLSAllocator<T>::ReservedBytes()
{
    return SumOverThreads(&T::ReservedBytes);
}

template<class T>
size_t TLSAllocator<T>::BlockSize(const void* p)
{
    T* allocator = GetCurrentAllocator();
    return allocator ? allocator->BlockSize(p) : 0;
}

template<class T>
void TLSAllocator<T>::ThreadInitialize(BaseAllocator* threadAllocator)
{
    T* allocator = static_cast<T*>(threadAllocator);
    pthread_setspecific(Key(), allocator);
    // Listed in the first free entry; with every entry taken it is bound but not listed.
    for (auto& entry : m_Allocators)
    {
        T* expected = nullptr;
        if (entry.compare_exchange_strong(expected, allocator, std::memory_order_acq_rel))
            return;
    }
}

template<class T>
void TLSAllocator<T>::ThreadCleanup()
{
    T* allocator = GetCurrentAllocator();
    if (!allocator)
        return;
    pthread_setspecific(Key(), nullptr);
    for (auto& entry : m_Allocators)
    {
        T* expected = allocator;
        if (entry.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            break;
    }
    allocator->~T();
    FreeWithLabel(allocator, kMemManager);
}

template class TLSAllocator<StackAllocator>;
