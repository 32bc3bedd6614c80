#pragma once

// Editing keyframe curves: keys added with automatic tangents, moved and smoothed; a legacy clip
// built from a time range of another; float curves written into one component of a vector or
// quaternion curve; quaternion curves made continuous.

#include "Foundation/Animation/AnimationCurve.h"

class AnimationClip;

// Inserts (time, value) in time order and smooths it and its two neighbours with weight 0; the
// new index, or -1 (nothing changed) when a key has exactly that time.
int AddKeyAutoTangents(AnimationCurve& curve, float time, float value);
// Replaces key `index` (valid) by `key`. A new time within 0.00001 of a neighbour keeps the old
// time. -1 when another key has exactly the new time: the key then stays as it was.
int MoveKey(AnimationCurve& curve, int index, const Keyframe& key);
// Both slopes of key `index` (valid) from the slopes to its neighbours: weight 1 only the
// previous one, -1 only the next one, 0 their mean.
void SmoothTangents(AnimationCurve& curve, int index, float weight);
// Quaternion keys likewise, per component.
void SmoothTangentsQuaternion(AnimationCurveQuat& curve, int index, float weight);

// Appends to `destination` the keys of every rotation, position, scale and float curve of
// `source` between min(a, b) and max(a, b), shifted to start at that time; a loop key one frame
// after the range closes each copy when asked. Curves of fewer than two keys, ranges shorter
// than 0.001, compressed and object-reference curves are not copied.
void CopyClipRange(AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopKey);

// Writes `source` into component `component` of every key of `destination`, adding keys where the
// source has some (component 0 also takes the source's wrap modes).
void CombineFloatCurveIntoVector3Curve(const AnimationCurve& source, int component, AnimationCurveVec3& destination);
void CombineFloatCurveIntoQuaternionCurve(const AnimationCurve& source, int component, AnimationCurveQuat& destination);

// Negates keys whose rotation lies on the other side of the previous one, then re-smooths all.
void EnsureQuaternionContinuity(AnimationCurveQuat& curve);
