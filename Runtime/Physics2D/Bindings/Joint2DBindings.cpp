#include "Physics2D/Bindings/Joint2DBindings.h"

#include "Physics2D/EdgeCollider2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/PolygonCollider2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptingExceptions.h"

void ScriptEdgeCollider2D_Reset(EdgeCollider2D* self)
{
    self->Reset();
}

void ScriptEdgeCollider2D_SetPoints(EdgeCollider2D* self, const dynamic_array<Vector2f>& points)
{
    if (!self->SetPoints(points.data(), int(points.size())))
        ErrorString("Invalid points assigned to 2D edge collider.");
}

dynamic_array<Vector2f> ScriptPolygonCollider2D_GetPoints(PolygonCollider2D* self)
{
    const Polygon2D& polygon = self->GetPolygon();
    return polygon.GetPathCount() != 0 ? polygon.GetPath(0) : dynamic_array<Vector2f>(kMemTempAlloc);
}

void ScriptPolygonCollider2D_SetPoints(PolygonCollider2D* self, const dynamic_array<Vector2f>& points)
{
    self->GetPolygon().SetPoints(points.data(), points.size());
    self->RefreshShape();
}

void ScriptPolygonCollider2D_SetPathCount(PolygonCollider2D* self, int count)
{
    SetPolygonPathCount(self->GetPolygon(), count);
    self->RefreshShape();
}

dynamic_array<Vector2f> ScriptPolygonCollider2D_GetPath(PolygonCollider2D* self, int index)
{
    const Polygon2D& polygon = self->GetPolygon();
    if (index < 0)
        RaiseArgumentException("Path %d does not exist; negative path index is invalid.", index);
    else if (uint32_t(index) >= polygon.GetPathCount())
        RaiseArgumentException("Path %d does not exist.", index);
    else
        return polygon.GetPath(uint32_t(index));
    return dynamic_array<Vector2f>(kMemTempAlloc);
}

void ScriptPolygonCollider2D_SetPath(PolygonCollider2D* self, int index, const dynamic_array<Vector2f>& points)
{
    if (index < 0)
    {
        RaiseArgumentException("Path %d does not exist; negative path index is invalid.", index);
        return;
    }
    Polygon2D::Path path(kMemDynamicArray);
    path.assign(points.data(), points.data() + points.size());
    if (SetPolygonPath(self->GetPolygon(), index, path))
        self->RefreshShape();
}

int ScriptPolygonCollider2D_GetTotalPointCount(PolygonCollider2D* self)
{
    return int(self->GetPolygon().GetTotalPointCount());
}

void ScriptPolygonCollider2D_CreatePrimitive(PolygonCollider2D* self, int sides, const Vector2f* scale, const Vector2f* offset)
{
    if (sides <= 2)
    {
        ErrorString("Cannot create a 2D polygon primitive collider with less than two sides.");
        return;
    }
    // NaN is no scale either.
    if (!(scale->x > 0.0f) || !(scale->y > 0.0f))
    {
        ErrorString("Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero.");
        return;
    }
    self->CreatePrimitive(sides, *scale, *offset);
}

void ScriptAnchoredJoint2D_GetReactionForce(AnchoredJoint2D* joint, float timeStep, Vector2f* value)
{
    *value = joint->GetReactionForce(timeStep);
}

float ScriptAnchoredJoint2D_GetReactionTorque(AnchoredJoint2D* self, float timeStep)
{
    return self->GetReactionTorque(timeStep);
}

float ScriptHingeJoint2D_GetMotorTorque(HingeJoint2D* self, float timeStep)
{
    return self->GetMotorTorque(timeStep);
}

float ScriptSliderJoint2D_GetMotorForce(SliderJoint2D* self, float timeStep)
{
    return self->GetMotorForce(timeStep);
}

float ScriptWheelJoint2D_GetMotorTorque(WheelJoint2D* self, float timeStep)
{
    return self->GetMotorTorque(timeStep);
}
