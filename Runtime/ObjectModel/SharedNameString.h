#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <cstdint>

// The name of game objects and named assets: one word that points either at an entry of
// the common-string table (shared, never freed by a name) or, with the lowest bit set, at
// the text of a private reference-counted block.
class SharedNameString
{
public:
    SharedNameString();
    ~SharedNameString() { Release(); }
    SharedNameString(const SharedNameString& other);
    SharedNameString& operator=(const SharedNameString& other);

    // Shares a common entry equal to `text`, else makes a private copy under `label`.
    void Assign(const char* text, MemoryLabel label);
    // Takes the other's value, adding a reference to a private block.
    void Set(const SharedNameString& other);
    void CopyFrom(const SharedNameString& other) { Set(other); }
    // Drops this value's reference; the word is null afterwards (its text reads as "").
    void Release();

    const char* c_str() const;
    bool IsPrivate() const { return (m_Value & 1u) != 0; }
    // References held on the private block; 0 for a shared or null value.
    uint64_t GetReferenceCount() const;

private:
    uintptr_t m_Value;
};

// The common-string table: texts every name with equal text shares ("" and "TextMesh").
void InitCommonStrings();
void CleanupCommonStrings();
// The entry whose text equals `text` (byte comparison, table order), or null.
const char* FindCommonString(const char* text);
void AddCommonString(const char* text);
int GetCommonStringCount();
const char* GetCommonString(int index);
