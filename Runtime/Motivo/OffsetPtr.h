#pragma once

#include <cstddef>
#include <cstdint>

namespace motivo
{
// A link inside a position-independent area: one signed 64-bit offset from the field's own
// address to the target (0 = null), in the 8 bytes that hold an offset and a cached address on
// the device. A block of such records can be moved whole without fixing up its links.
template<class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + intptr_t(m_Offset));
    }
    void Set(T* target)
    {
        m_Offset = target ? int64_t(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this)) : 0;
    }
    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

private:
    int64_t m_Offset = 0;
};
static_assert(sizeof(OffsetPtr<int>) == 8, "an offset pointer keeps the device's 8 bytes");
} // namespace motivo
