#pragma once

#include "Foundation/Utilities/dynamic_array.h"

// Hands out small identifiers (from 1; 0 is never used) and takes them back for reuse, last
// freed first. Entry i holds the next free identifier after i while i is free.
class IDPool
{
public:
    IDPool();
    int Allocate();
    // Identifiers this pool never handed out are ignored.
    void Free(int id);

private:
    dynamic_array<int> m_Entries;
    int m_FreeHead;
};
