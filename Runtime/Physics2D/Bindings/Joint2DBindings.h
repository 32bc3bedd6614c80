#pragma once
// The glue of the edge, polygon and joint bindings (OrbelEngineJoint2D.bindings).

#include "Foundation/Math/Vector2.h"
#include "Foundation/Utilities/dynamic_array.h"

class AnchoredJoint2D;
class EdgeCollider2D;
class HingeJoint2D;
class PolygonCollider2D;
class SliderJoint2D;
class WheelJoint2D;

// OrbelEngine.EdgeCollider2D: the default points; refused points log "Invalid points assigned to
// 2D edge collider.".
void ScriptEdgeCollider2D_Reset(EdgeCollider2D* self);
void ScriptEdgeCollider2D_SetPoints(EdgeCollider2D* self, const dynamic_array<Vector2f>& points);

// OrbelEngine.PolygonCollider2D: paths by index (ArgumentException for paths that do not exist)
// and the regular primitive (refused with an error for fewer than three sides or a scale axis at
// or below zero); every change rebuilds the shapes.
dynamic_array<Vector2f> ScriptPolygonCollider2D_GetPoints(PolygonCollider2D* self);
void ScriptPolygonCollider2D_SetPoints(PolygonCollider2D* self, const dynamic_array<Vector2f>& points);
void ScriptPolygonCollider2D_SetPathCount(PolygonCollider2D* self, int count);
dynamic_array<Vector2f> ScriptPolygonCollider2D_GetPath(PolygonCollider2D* self, int index);
void ScriptPolygonCollider2D_SetPath(PolygonCollider2D* self, int index, const dynamic_array<Vector2f>& points);
int ScriptPolygonCollider2D_GetTotalPointCount(PolygonCollider2D* self);
void ScriptPolygonCollider2D_CreatePrimitive(PolygonCollider2D* self, int sides, const Vector2f* scale, const Vector2f* offset);

// The joints' reaction and motor queries for the caller's time step.
void ScriptAnchoredJoint2D_GetReactionForce(AnchoredJoint2D* joint, float timeStep, Vector2f* value);
float ScriptAnchoredJoint2D_GetReactionTorque(AnchoredJoint2D* self, float timeStep);
float ScriptHingeJoint2D_GetMotorTorque(HingeJoint2D* self, float timeStep);
float ScriptSliderJoint2D_GetMotorForce(SliderJoint2D* self, float timeStep);
float ScriptWheelJoint2D_GetMotorTorque(WheelJoint2D* self, float timeStep);
