#pragma once
// Which vertices a list of indices names, one byte per vertex: a sub-mesh's box is grown over the
// named vertices once each, in vertex order, instead of once per index (a triangle list names
// most vertices about six times); min and max do not depend on order or repeats, so the box is
// the same.
#include "Foundation/Math/AABB.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

class VertexData;

class VertexMarks
{
public:
    // Index vertexCount and above (a negative 32-bit index read unsigned too) share one spare
    // mark that is never read.
    explicit VertexMarks(uint32_t vertexCount) : m_Count(vertexCount), m_Marks(kMemTempAlloc)
    {
        m_Marks.resize_uninitialized(vertexCount + 1);
        std::memset(m_Marks.data(), 0, size_t(vertexCount) + 1);
    }
    void Mark(uint32_t index) { m_Marks[std::min(index, m_Count)] = 1; }
    // The marks, for a loop over indices already checked to lie below the vertex count.
    uint8_t* GetMarks() { return m_Marks.data(); }
    bool IsMarked(uint32_t vertex) const { return m_Marks[vertex] != 0; }
    uint32_t GetVertexCount() const { return m_Count; }

private:
    uint32_t m_Count;
    dynamic_array<uint8_t> m_Marks;
};

// The box of the marked vertices' positions (an empty box when none is marked or there are no
// positions).
AABB BoundsOfMarkedVertices(const VertexData& data, const VertexMarks& marks);
