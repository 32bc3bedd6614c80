#pragma once

#include <atomic>
#include <cstddef>

// Base of objects shared by reference count (property sheets, GPU program variants). The
// count starts at 1; Release destroys the object through its virtual destructor when the
// count reaches 0. The count changes atomically with a full barrier.
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) : ThreadSharedObject() {}
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;
    virtual ~ThreadSharedObject();

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            delete this;
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

    // Shared objects live under the shader memory label.
    static void* operator new(size_t size);
    static void operator delete(void* p);

private:
    std::atomic<int> m_RefCount{1};
};
