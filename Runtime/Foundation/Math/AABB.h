#pragma once

#include "Foundation/Math/Vector3.h"

struct Matrix4x4f;

// Axis-aligned box as a centre and a half-size per axis (never min/max corners).
struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    // Centre and extent 0.
    static const AABB zero;

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }
};

// Box of the transformed box: the centre through the affine matrix, the extent
// through the absolute values of its 3x3 block.
AABB TransformAABB(const AABB& box, const Matrix4x4f& m);

static_assert(sizeof(AABB) == 24, "AABB is shared with scripts as raw bytes");
