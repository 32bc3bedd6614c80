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
    // Marks every vertex a list of 16-bit indices (stored as bytes) names.
    void MarkIndices(const uint8_t* indexBytes, size_t count)
    {
        uint8_t* const marks = m_Marks.data();
        for (size_t i = 0; i < count; ++i)
        {
            uint16_t index;
            std::memcpy(&index, indexBytes + 2 * i, 2);
            marks[std::min<uint32_t>(index, m_Count)] = 1;
        }
    }
    // The first marked vertex and the count from it through the last marked one (0 and 0 when
    // none is marked): the vertex range of the indices marked.
    void GetMarkedRange(uint32_t& first, uint32_t& count) const
    {
        first = count = 0;
        const uint8_t* const marks = m_Marks.data();
        const void* lowest = std::memchr(marks, 1, m_Count);
        if (!lowest)
            return;
        uint32_t last = m_Count - 1;
        while (!marks[last])
            --last;
        first = uint32_t(static_cast<const uint8_t*>(lowest) - marks);
        count = last - first + 1;
    }
    const uint8_t* GetMarks() const { return m_Marks.data(); }
    uint32_t GetVertexCount() const { return m_Count; }

private:
    uint32_t m_Count;
    dynamic_array<uint8_t> m_Marks;
};

// The box of the marked vertices' positions (an empty box when none is marked or there are no
// positions).
AABB BoundsOfMarkedVertices(const VertexData& data, const VertexMarks& marks);
