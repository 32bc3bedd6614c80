/*
 * Implements names as one tagged word: with bit 0 clear it points at shared text, with bit 0 set
 * at the text of a reference-counted block. Assign searches the common table first and allocates
 * on a miss, Set shares a block by adding a reference, and Release frees it with the last one.
 * Names do not keep table texts alive, so CleanupCommonStrings has to run after the last use of
 * names that share them.
 */
#include "ObjectModel/SharedNameString.h"

#include "Foundation/Memory/Allocation.h"

#include <atomic>
#include <cstring>

namespace
{
// Header of a private name block; the text follows it. The count is 64 bits wide so no
// number of copies can wrap it and free the block while names still point at it.
struct NameBlockHeader
{
    std::atomic<uint64_t> refCount;
    MemoryLabel label;
    int32_t padding;
};
static_assert(sizeof(NameBlockHeader) == 16, "name text stays 16-byte aligned");

NameBlockHeader* HeaderOfText(uintptr_t value)
{
    // Clears the flag bit and steps back over the header: the word 0x1011 means text at 0x1010 and
    // a header at 0x1000.
    return reinterpret_cast<NameBlockHeader*>((value & ~uintptr_t(1)) - sizeof(NameBlockHeader));
}

const char kEmptyName[] = "";

char** gCommonStrings = nullptr;
int gCommonStringCount = 0;

const char* EmptyCommonString()
{
    return gCommonStringCount > 0 ? gCommonStrings[0] : kEmptyName;
}
}

SharedNameString::SharedNameString() : m_Value(reinterpret_cast<uintptr_t>(EmptyCommonString()))
{
}

// The word starts at 0 because Set releases the old value, and an uninitialised word could look
// like a private block.
SharedNameString::SharedNameString(const SharedNameString& other) : m_Value(0)
{
    Set(other);
}

SharedNameString& SharedNameString::operator=(const SharedNameString& other)
{
    Set(other);
    return *this;
}

void SharedNameString::Assign(const char* text, MemoryLabel label)
{
    if (text == nullptr)
        text = "";
    Release();
    if (const char* common = FindCommonString(text))
    {
        m_Value = reinterpret_cast<uintptr_t>(common);
        return;
    }
    const size_t length = std::strlen(text);
    void* memory = MallocWithLabel(sizeof(NameBlockHeader) + length + 1, 16, label, 0, "", __LINE__);
    NameBlockHeader* header = new (memory) NameBlockHeader;
    // Relaxed order is enough here, as no other thread can see the block yet.
    header->refCount.store(1, std::memory_order_relaxed);
    header->label = label;
    header->padding = 0;
    char* textCopy = reinterpret_cast<char*>(header + 1);
    std::memcpy(textCopy, text, length + 1);
    // The 16-byte alignment leaves bit 0 of the text address clear, so it can carry the private
    // flag.
    m_Value = reinterpret_cast<uintptr_t>(textCopy) | 1u;
}

void SharedNameString::Set(const SharedNameString& other)
{
    // Reference first, then release: assigning a name to itself must not free its block.
    const uintptr_t value = other.m_Value;
    if (value & 1u)
        HeaderOfText(value)->refCount.fetch_add(1, std::memory_order_seq_cst);
    Release();
    m_Value = value;
}

void SharedNameString::Release()
{
    if (m_Value & 1u)
    {
        NameBlockHeader* header = HeaderOfText(m_Value);
        // fetch_sub returns the count before the subtraction, so 1 means this was the last
        // reference.
        if (header->refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        {
            // Copied out first, because the header's lifetime ends before the memory is freed.
            const MemoryLabel label = header->label;
            header->~NameBlockHeader();
            FreeWithLabel(header, label);
        }
    }
    // Makes a repeated Release harmless, such as the destructor's after an explicit call.
    m_Value = 0;
}

const char* SharedNameString::c_str() const
{
    const char* text = reinterpret_cast<const char*>(m_Value & ~uintptr_t(1));
    return text ? text : kEmptyName;
}

uint64_t SharedNameString::GetReferenceCount() const
{
    return IsPrivate() ? HeaderOfText(m_Value)->refCount.load() : 0;
}

// ---------------------------------------------------------------------------------------------
void AddCommonString(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MallocWithLabel(length + 1, 16, kMemDynamicArray, 0, "", __LINE__));
    std::memcpy(copy, text, length + 1);
    // Growing may move the pointer array, but each text has its own allocation, so names that
    // point at texts stay valid.
    gCommonStrings = static_cast<char**>(ReallocWithLabel(gCommonStrings, sizeof(char*) * (gCommonStringCount + 1), 16, kMemDynamicArray, 0, "", __LINE__));
    gCommonStrings[gCommonStringCount++] = copy;
}

void InitCommonStrings()
{
    if (gCommonStrings != nullptr)
        return;
    // Has to be added first: EmptyCommonString takes entry 0 as the empty text.
    AddCommonString("");
    AddCommonString("TextMesh");
}

void CleanupCommonStrings()
{
    for (int i = 0; i < gCommonStringCount; ++i)
        FreeWithLabel(gCommonStrings[i], kMemDynamicArray);
    FreeWithLabel(gCommonStrings, kMemDynamicArray);
    gCommonStrings = nullptr;
    gCommonStringCount = 0;
}

const char* FindCommonString(const char* text)
{
    for (int i = 0; i < gCommonStringCount; ++i)
    {
        if (std::strcmp(gCommonStrings[i], text) == 0)
            return gCommonStrings[i];
    }
    return nullptr;
}

int GetCommonStringCount()
{
    return gCommonStringCount;
}

const char* GetCommonString(int index)
{
    return index >= 0 && index < gCommonStringCount ? gCommonStrings[index] : nullptr;
}
